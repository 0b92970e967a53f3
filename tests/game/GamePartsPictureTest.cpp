// The game screen's parts drawn headless over a level background, as a player sees them: each
// dialog's buttons and the HUD's numbers, bars and gems are on screen where they are placed.
// Run with LUMORA_PICTURE_DIR set to keep one picture of each (dialog_*.png, hud_parts.png).
#include <cstdlib>
#include <functional>
#include <string>

#include "HudFixture.h"
#include "engine/controls/MenuItem.h"
#include "engine/render/LabelBMFont.h"
#include "engine/render/Renderer.h"
#include "engine/render/Sprite.h"
#include "game/ChooseGameType.h"
#include "game/CoinsCounter.h"
#include "game/GameContinueDialog.h"
#include "game/GameMenuDialog.h"
#include "game/GameOverDialog.h"
#include "game/GameSettingsDialog.h"
#include "game/ProgressBar.h"
#include "game/ScoreCounter.h"
#include "presentation/KoMenu.h"

namespace {

class GamePartsPicture : public HudFixture {
protected:
    GamePartsPicture() {
        engine::Sprite* background = engine::Sprite::create("gp_bg02.png");
        background->setAnchorPoint({0, 0});
        background->setScale(0.5f);
        screen->addChild(background, 0);
        rig.step();
        bare = rig.backend().screenshot();
    }

    // The window pixel of a design point (two pixels per point).
    static engine::Color4B pixelAt(const engine::Pixels& pixels, engine::Point design) {
        return pixels.at(static_cast<int>(design.x * 2), static_cast<int>(design.y * 2));
    }
    static bool differs(engine::Color4B a, engine::Color4B b) {
        return std::abs(a.r - b.r) + std::abs(a.g - b.g) + std::abs(a.b - b.b) > 30;
    }
    void keep(const engine::Pixels& pixels, const std::string& name) {
        if (const char* dir = std::getenv("LUMORA_PICTURE_DIR")) {
            EXPECT_TRUE(pixels.savePng(std::string(dir) + "/" + name + ".png"));
        }
    }

    engine::Pixels bare;  // the background alone
};

TEST_F(GamePartsPicture, EveryDialogShowsItsButtons) {
    Player::sharedPlayer()->classicHighestScore = 18250;
    Player::sharedPlayer()->classicScore = 23470;
    struct Case {
        const char* name;
        std::function<KoDialog*()> make;
        float seconds;  // until the picture is taken
    };
    const Case cases[] = {
        {"dialog_control_type", [] { return ChooseGameType::initWithTarget(nullptr, nullptr); },
         0.5f},
        {"dialog_game_menu", [] { return GameMenuDialog::initWithTarget(nullptr, nullptr); }, 0.5f},
        {"dialog_settings", [] { return GameSettingsDialog::initWithTarget(nullptr, nullptr); },
         0.5f},
        {"dialog_continue", [] { return GameContinueDialog::initWithTarget(nullptr, nullptr); },
         0.5f},
        {"dialog_game_over_record", [] { return GameOverDialog::initWithTarget(nullptr, nullptr); },
         4.5f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        KoDialog* dialog = c.make();
        screen->addChild(dialog, 99);
        rig.stepSeconds(c.seconds);
        const engine::Pixels pixels = rig.backend().screenshot();
        keep(pixels, c.name);

        KoMenu* menu = HeadlessRig::findChild<KoMenu>(dialog);
        ASSERT_NE(menu, nullptr);
        for (int i = 0; i < menu->itemCount; ++i) {
            const engine::MenuItem* item = menu->items[i];
            const engine::Size size = item->contentSize();
            // A little off the centre, where a picture's caption does not happen to match.
            const engine::Point inside =
                item->convertToWorldSpace({size.width * 0.5f, size.height * 0.3f});
            EXPECT_TRUE(differs(pixelAt(pixels, inside), pixelAt(bare, inside)))
                << "button " << item->tag() << " at " << inside.x << "," << inside.y;
        }
        dialog->removeFromParent();
        rig.step();
    }
}

TEST_F(GamePartsPicture, TheHudShowsScoreTilesCoinsAndProgress) {
    // Placed as the game screen places them.
    engine::Sprite* frame = engine::Sprite::create("gp_board.png");
    frame->setPosition(160, 252);
    frame->setScale(0.5f);
    screen->addChild(frame, 3);
    ScoreCounter* score = ScoreCounter::node();
    score->setScale(0.5f);
    score->setPosition(160, 417);
    screen->addChild(score, 10);
    for (const char* name : {"gp_lblLevel.png", "gp_lblCoins.png"}) {
        engine::Sprite* label = engine::Sprite::createWithSpriteFrameName(name);
        label->setScale(0.5f);
        label->setAnchorPoint({0, 0.5f});
        label->setPosition(name[6] == 'L' ? engine::Point(0, 470) : engine::Point(1, 448));
        screen->addChild(label, 10);
    }
    CoinsCounter* coins = CoinsCounter::node();
    coins->setScale(0.5f);
    coins->setPosition(-10, 448);
    screen->addChild(coins, 10);
    ProgressBar* progress = ProgressBar::node();
    progress->setPosition(0, 417);
    screen->addChild(progress, 2);

    coins->setCoins(1250);
    score->setScore(48210);
    progress->setPercentage(0.6f);
    rig.stepSeconds(4.0f);  // counted and slid
    for (int type : {0, 3, 3, 5, 1}) score->addTileWithType(type);
    rig.stepSeconds(1.0f);  // the bar not yet paying
    const engine::Pixels pixels = rig.backend().screenshot();
    keep(pixels, "hud_parts");

    EXPECT_EQ(score->scoreLabel->string(), "48,210");
    const engine::Point firstTiles[] = {
        score->leftBar->convertToWorldSpace(ScoreCounter::positionOfTileOnLeft(0)),
        score->rightBar->convertToWorldSpace(ScoreCounter::positionOfTileOnRight(0)),
    };
    for (engine::Point p : firstTiles) {
        EXPECT_TRUE(differs(pixelAt(pixels, p), pixelAt(bare, p))) << p.x << "," << p.y;
    }
    // The green bar covers 60 % of its full width (half the picture's), and nothing beyond.
    const float full = progress->bar->contentSize().width * 0.5f;
    auto green = [](engine::Color4B c) { return c.g > c.r + 40 && c.g > c.b + 40; };
    EXPECT_TRUE(green(pixelAt(pixels, {full * 0.55f, 417})));
    EXPECT_FALSE(green(pixelAt(pixels, {full * 0.65f, 417})));
}

}  // namespace
