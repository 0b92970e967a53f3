/*
 * Builds the Race summary from bitmap-font lines over a full-screen picture button and times their
 * entrance with action sequences. setupDialog compares the profile's last score with its best,
 * starts four dropping lines at staggered delays and raises the best in memory; GameScene saves
 * the profile afterwards. On a record the last line ends by calling newHighScore, which replaces
 * the old best on screen.
 */
#include "game/GameOverDialog.h"

#include <vector>

#include "common/KoString.h"
#include "engine/actions/Actions.h"
#include "engine/controls/MenuItem.h"
#include "engine/render/LabelBMFont.h"
#include "persistence/Player.h"
#include "presentation/KoMenu.h"
#include "presentation/KoMusicBox.h"
#include "presentation/KoParticleFirework.h"
#include "presentation/KoParticleRectStarTransition.h"

namespace {
constexpr engine::Color3B kRed{255, 80, 77};
constexpr engine::Color3B kGold{255, 200, 0};
constexpr float kDropScale = 0.45f;
constexpr float kNewRecordDelay = 1.0f;
constexpr float kFireworkSeconds = 10.0f;
constexpr float kStarsSeconds = 0.5f;
}  // namespace

GameOverDialog* GameOverDialog::initWithTarget(engine::Ref* target, Selector selector) {
    return create<GameOverDialog>(target, selector);
}

void GameOverDialog::setupDialog() {
    KoMenu* menu = KoMenu::node();
    addChild(menu, 1);
    menu->addMenuItemSpriteWithFile("gp_greyBg.png", {160.0f, 240.0f}, this,
                                    &GameOverDialog::screenTouched)
        ->setTag(1);

    addLine("Game Over", {160.0f, 380.0f}, kRed, 0.8f, 3);

    Player* player = Player::sharedPlayer();
    // Decided before the best score is raised below. An equal score is no record.
    const bool newRecord = player->classicHighestScore < player->classicScore;
    addDroppingLine("High Score", {160.0f, 320.0f}, 0.2f, false);
    highScoreLabel = addDroppingLine(KoString::localizedNumber(player->classicHighestScore),
                                     {160.0f, 294.0f}, 0.4f, false);
    addDroppingLine("Score", {160.0f, 242.0f}, 0.6f, false);
    addDroppingLine(KoString::localizedNumber(player->classicScore), {160.0f, 216.0f}, 0.8f,
                    newRecord);
    // Raised now and not in newHighScore, so the record is kept even when a touch closes the
    // summary before the animation gets that far.
    if (newRecord) player->classicHighestScore = player->classicScore;
}

engine::LabelBMFont* GameOverDialog::addLine(const char* text, engine::Point position,
                                             engine::Color3B color, float scale, int zOrder) {
    engine::LabelBMFont* line = engine::LabelBMFont::create(text, "caption.fnt");
    line->setPosition(position);
    line->setColor(color);
    line->setScale(scale);
    addChild(line, zOrder);
    return line;
}

engine::LabelBMFont* GameOverDialog::addDroppingLine(const char* text, engine::Point position,
                                                     float delay, bool thenNewHighScore) {
    // Three times the font's size at first, shrinking to kDropScale in 0.2 s, which looks like a
    // drop. Hidden until Show, or the big line would stand there during its delay.
    engine::LabelBMFont* line = addLine(text, position, kGold, 3.0f, 4);
    line->setVisible(false);
    std::vector<engine::FiniteTimeAction*> steps = {
        engine::DelayTime::create(delay),
        engine::CallFunc::create(this, &GameOverDialog::playFadeInSfx),
        engine::Show::create(),
        engine::ScaleTo::create(0.2f, kDropScale),
    };
    // For the final score this means 0.8 s of delay, 0.2 s of drop and 1 s of pause: newHighScore
    // runs about 2 s after the line is made.
    if (thenNewHighScore) {
        steps.push_back(engine::DelayTime::create(kNewRecordDelay));
        steps.push_back(engine::CallFunc::create(this, &GameOverDialog::newHighScore));
    }
    line->runAction(engine::Sequence::createWithList(steps));
    return line;
}

void GameOverDialog::playFadeInSfx() {
    KoMusicBox::sharedEngine()->playEffect("gemClear5.mp3");
}

void GameOverDialog::newHighScore() {
    struct Line {
        const char* text;
        float y, scale;
    };
    const Line lines[] = {
        {"Congratulations!", 164.0f, 0.5f},
        {"You have achieved", 138.0f, 0.4f},
        {"a new record.", 112.0f, 0.4f},
    };
    for (const Line& l : lines) {
        engine::LabelBMFont* line = addLine(l.text, {160.0f, l.y}, kRed, l.scale, 4);
        // A blink of one second: the zero-length fade-in snaps the line back to full, it holds for
        // 0.7 s and fades for 0.3 s.
        line->runAction(engine::RepeatForever::create(
            engine::Sequence::create(engine::FadeIn::create(0.0f), engine::DelayTime::create(0.7f),
                                     engine::FadeOut::create(0.3f))));
    }

    KoParticleFirework* firework = KoParticleFirework::node();
    addChild(firework, 2);
    firework->setDuration(kFireworkSeconds);
    firework->startEffect();

    highScoreLabel->setString(KoString::localizedNumber(Player::sharedPlayer()->classicScore));
    // The box is taken after the new text is set, so the stars cover the new number and not the
    // old one.
    KoParticleRectStarTransition* stars =
        KoParticleRectStarTransition::initWithType(1, highScoreLabel->boundingBox());
    addChild(stars, 5);
    stars->setDuration(kStarsSeconds);
    stars->startEffect();
}

void GameOverDialog::screenTouched(engine::MenuItem* item) {
    result = item->tag();
    closeDialog();
}
