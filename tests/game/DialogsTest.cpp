// The in-game dialogs on a headless screen, pressed as a player presses them: at a button's
// drawn centre, then through KoMenu's hold. Each closes with the tag of its button, calls its
// owner back and leaves the frame after; nothing behind a dialog hears a touch.
#include <algorithm>
#include <cmath>
#include <functional>
#include <limits>
#include <string>
#include <vector>

#include "HudFixture.h"
#include "board/GameBoardFactory.h"
#include "common/KoString.h"
#include "engine/controls/MenuItem.h"
#include "engine/controls/Slider.h"
#include "engine/controls/Switch.h"
#include "engine/render/LabelBMFont.h"
#include "engine/render/Sprite.h"
#include "game/ChooseGameType.h"
#include "game/GameContinueDialog.h"
#include "game/GameMenuDialog.h"
#include "game/GameOverDialog.h"
#include "game/GameSettingsDialog.h"
#include "presentation/KoMenu.h"
#include "presentation/KoParticleFirework.h"
#include "presentation/KoParticleRectStarTransition.h"

namespace {

using engine::Point;

// The owner of a dialog: records every callback.
struct DialogOwner : engine::Ref {
    // The result and the parent are noted during the call, because the dialog leaves the screen on
    // the next frame.
    void closed(KoDialog* dialog) {
        results.push_back(dialog->result);
        attached.push_back(dialog->parent() != nullptr);
    }
    std::vector<int> results;
    std::vector<bool> attached;  // whether the dialog was still in the screen during the call
};

// What lies behind a dialog on the game screen: the board's handler at 0, swallowing.
struct BoardStandIn : engine::Layer {
    bool init() override {
        if (!engine::Layer::init()) return false;
        // A layer hears no touches until they are enabled; without this the count would stay 0
        // whatever the dialog let through.
        setTouchEnabled(true);
        return true;
    }
    bool touchBegan(engine::Touch*) override {
        ++touches;
        // Answering true claims the touch, as a real board would.
        return true;
    }
    int touches = 0;
};

// The first node below `root` of type T with `tag`, or null.
template <class T>
T* findTagged(engine::Node* root, int tag) {
    // The search goes depth first and tests a child before its own children. Type and tag must
    // both match, so a node of another type with the same tag is passed over, though its children
    // are still searched.
    for (engine::Node* child : root->children()) {
        if (auto* found = dynamic_cast<T*>(child); found && child->tag() == tag) return found;
        if (T* found = findTagged<T>(child, tag)) return found;
    }
    return nullptr;
}

using MakeDialog = std::function<KoDialog*(DialogOwner*)>;

template <class D>
MakeDialog maker() {
    // Each dialog class has its own static maker; wrapping it gives them all one type, so that one
    // table can hold them. No dialog exists until the function is called with an owner.
    return [](DialogOwner* owner) {
        return D::initWithTarget(owner, KoDialog::selectorOf(&DialogOwner::closed));
    };
}

class DialogsTest : public HudFixture {
protected:
    // Gives up the reference that came from new, after the test body has made its last use of the
    // owner.
    void TearDown() override { owner->release(); }

    // Opens a dialog over the screen at the game screen's z-order and lets it finish opening.
    template <class D>
    D* open() {
        D* dialog = D::initWithTarget(owner, KoDialog::selectorOf(&DialogOwner::closed));
        screen->addChild(dialog, 99);
        // Half a second lets the opening finish, so that buttons are pressed at their final
        // places.
        rig.step(30);
        return dialog;
    }
    static engine::MenuItem* button(KoDialog* dialog, int tag) {
        return findTagged<engine::MenuItem>(dialog, tag);
    }
    // Steps until the owner has been called, at most `limit` frames; answers the frames.
    int framesUntilClosed(int limit = 120) {
        // Any result already recorded ends the wait at 0 frames, so a test that closes several
        // dialogs must clear the results first. On a timeout the answer is the limit itself.
        int frames = 0;
        while (owner->results.empty() && frames < limit) {
            rig.step();
            ++frames;
        }
        return frames;
    }

    DialogOwner* owner = new DialogOwner();
};

TEST_F(DialogsTest, PanelDialogsCloseWithTheTagOfTheButtonPressed) {
    struct Case {
        const char* name;
        MakeDialog make;
        std::vector<int> tags;
    };
    const Case cases[] = {
        {"game menu", maker<GameMenuDialog>(), {101, 102, 103}},
        {"continue", maker<GameContinueDialog>(), {101, 102}},
        {"settings", maker<GameSettingsDialog>(), {101}},
        {"control type", maker<ChooseGameType>(), {101}},
    };
    for (const Case& c : cases) {
        for (int tag : c.tags) {
            SCOPED_TRACE(testing::Message() << c.name << " " << tag);
            // Without this, framesUntilClosed would return at once from the second button on.
            owner->results.clear();
            KoDialog* dialog = c.make(owner);
            ASSERT_NE(dialog, nullptr);
            // -1 means that no button has been pressed yet.
            EXPECT_EQ(dialog->result, -1);
            // Keeps the dialog alive past its removal, so that its panel and parent can still be
            // read.
            engine::RefPtr<KoDialog> kept(dialog);
            screen->addChild(dialog, 99);
            engine::Node* panel = dialog->getChildByTag(100);
            ASSERT_NE(panel, nullptr);
            EXPECT_EQ(panel->zOrder(), 100);
            rig.step(30);  // the panel has grown in
            // 0.5 is the panel's full size, not a stage of its growth.
            EXPECT_FLOAT_EQ(panel->scaleX(), 0.5f);
            EXPECT_EQ(panel->position(), Point(160, 240));

            engine::MenuItem* item = button(dialog, tag);
            ASSERT_NE(item, nullptr);
            rig.tapNode(item);
            // KoMenu's hold (0.35 s), then the panel shrinks (0.3 s) and waits (0.2 s).
            const int frames = framesUntilClosed();
            // 0.35 + 0.3 + 0.2 s make 0.85 s, or 51 frames; the bounds allow four fewer and two
            // more.
            EXPECT_GE(frames, 47);
            EXPECT_LE(frames, 53);
            EXPECT_EQ(owner->results, std::vector<int>{tag});
            // Exactly one call is expected, made while the dialog was still in the screen, so an
            // owner may use the dialog inside its callback.
            EXPECT_EQ(owner->attached, std::vector<bool>(owner->results.size(), true));
            EXPECT_EQ(panel->scaleX(), 0.0f);
            rig.step();
            EXPECT_EQ(dialog->parent(), nullptr) << "removed the frame after the callback";
            owner->attached.clear();
        }
    }
}

TEST_F(DialogsTest, NothingBehindADialogHearsATouch) {
    auto* board = engine::create<BoardStandIn>();
    // The board at 4 and the pause menu at 12 both lie below the dialog's 99, as two different
    // kinds of touch handler.
    screen->addChild(board, 4);
    KoMenu* pause = KoMenu::node();
    screen->addChild(pause, 12);
    int paused = 0;
    struct PauseTarget : engine::Ref {
        // A local struct cannot use the test's local variables, so the count is reached through a
        // pointer.
        void pressed(engine::MenuItem*) { ++*count; }
        int* count = nullptr;
    };
    engine::RefPtr<PauseTarget> target(new PauseTarget());
    // The RefPtr took a reference of its own; giving up the one from new leaves it the only owner,
    // and the target goes when the test ends.
    target->release();
    target->count = &paused;
    pause->addMenuItemSpriteWithFile("gp_btnPause.png", {303, 462}, target.get(),
                                     &PauseTarget::pressed);
    rig.step();

    GameMenuDialog* dialog = open<GameMenuDialog>();
    // The first point is the pause button's centre; the others would reach the board.
    const Point outside[] = {{303, 462}, {20, 20}, {160, 30}, {30, 240}};
    for (Point p : outside) {
        rig.tap(p);
        // 0.4 s outlasts KoMenu's hold of 0.35 s, so a press that got through to the pause button
        // would be counted by now.
        rig.stepSeconds(0.4f);
    }
    // The point (30, 360) lies on the panel itself, which must neither let a touch through nor
    // close the dialog.
    rig.tap({160 - 130, 240 + 120});  // on the panel, beside the buttons
    rig.stepSeconds(1.0f);
    EXPECT_EQ(paused, 0);
    EXPECT_EQ(board->touches, 0);
    EXPECT_TRUE(owner->results.empty());
    EXPECT_EQ(dialog->result, -1);
    rig.pressBack();
    EXPECT_EQ(engine::logCount("KoDialog::keyBackClicked"), 0) << "dialogs leave the back key";

    // Once the dialog has gone, the same touches reach the screen again.
    rig.tapNode(button(dialog, 103));
    framesUntilClosed();
    // The dialog leaves only on the frame after its callback; until then it would still take the
    // touches.
    rig.step();
    rig.tap({20, 20});
    rig.tap({303, 462});
    rig.stepSeconds(0.4f);
    // Of the two taps the board hears only the first, since the pause menu takes the one on its
    // button.
    EXPECT_EQ(board->touches, 1);
    EXPECT_EQ(paused, 1);
}

TEST_F(DialogsTest, AClosedDialogWithoutOwnerOnlyLeaves) {
    // With neither target nor selector the dialog has nobody to call, but it must still record its
    // result and leave.
    GameContinueDialog* dialog = GameContinueDialog::initWithTarget(nullptr, nullptr);
    engine::RefPtr<GameContinueDialog> kept(dialog);
    screen->addChild(dialog, 99);
    rig.step(30);
    rig.tapNode(button(dialog, 102));
    // 0.9 s covers the 0.85 s from press to callback and the frame of removal.
    rig.stepSeconds(0.9f);
    EXPECT_EQ(dialog->result, 102);
    EXPECT_EQ(dialog->parent(), nullptr);
}

TEST_F(DialogsTest, TheControlTypeDialogOffersOnlyTheBoardsThatCanBeMade) {
    for (int type = 0; type <= 4; ++type) {
        SCOPED_TRACE(type);
        const auto kind = static_cast<egGameType>(type);
        GameBoardFactory* board = GameBoardFactory::createGameBoardType(kind);
        // The question and the factory itself must agree for every type, because the dialog's
        // offer is checked against the question below.
        EXPECT_EQ(GameBoardFactory::canCreateGameBoardType(kind), board != nullptr);
        // The board made here belongs to the caller, who has to release it.
        if (board) board->release();
    }
    ChooseGameType* dialog = open<ChooseGameType>();
    KoMenu* menu = HeadlessRig::findChild<KoMenu>(dialog);
    ASSERT_NE(menu, nullptr);
    std::vector<int> offered;
    // A button's tag is 100 plus its game type, so the tags show both which boards are offered and
    // in what order.
    for (int i = 0; i < menu->itemCount; ++i) offered.push_back(menu->items[i]->tag());
    std::vector<int> expected;
    for (egGameType type : {egSwap, egSlide, egTap}) {
        if (GameBoardFactory::canCreateGameBoardType(type)) expected.push_back(100 + type);
    }
    EXPECT_EQ(offered, expected);
    EXPECT_NE(findTagged<engine::MenuItem>(dialog, 101), nullptr) << "swap is always offered";
}

TEST_F(DialogsTest, SettingsFollowTheProfileAndSoundTheSampleOnlyAfterSetUp) {
    // The profile is filled before the dialog opens, because the controls take their starting
    // values from it.
    Player* player = Player::sharedPlayer();
    player->musicVolume = std::numeric_limits<float>::quiet_NaN();  // a bad stored value
    player->sfxVolume = 0.5f;
    player->isPowerSaving = true;
    player->isHintOn = false;

    GameSettingsDialog* dialog = open<GameSettingsDialog>();
    EXPECT_TRUE(dialog->isSetUp);
    EXPECT_EQ(sounds("effect tileClear01.mp3"), 0) << "opening makes no sample sound";
    auto* music = findTagged<engine::Slider>(dialog, GameSettingsDialog::kMusicSliderTag);
    auto* effects = findTagged<engine::Slider>(dialog, GameSettingsDialog::kEffectsSliderTag);
    ASSERT_NE(music, nullptr);
    ASSERT_NE(effects, nullptr);
    EXPECT_EQ(music->value(), 0.0f);
    // The bad value is replaced in the profile as well as on the slider, so NaN does not live on
    // there.
    EXPECT_EQ(player->musicVolume, 0.0f);
    EXPECT_EQ(effects->value(), 0.5f);
    // The switches are told apart by their order on the panel: power saving first, then hints.
    std::vector<engine::Switch*> switches;
    for (engine::Node* child : dialog->getChildByTag(100)->children()) {
        if (auto* control = dynamic_cast<engine::Switch*>(child)) switches.push_back(control);
    }
    ASSERT_EQ(switches.size(), 2u);
    EXPECT_TRUE(switches[0]->isOn());
    EXPECT_FALSE(switches[1]->isOn());

    // A drag along the effects slider: every change of value plays the sample.
    const engine::Size track = effects->contentSize();
    // The touch alone moves the slider from 0.5 to 0.2 and plays the first sample; the moves to
    // 0.4, 0.6 and 0.8 play three more. Lifting the finger at 0.8 changes nothing, which makes 4.
    rig.touchDown(effects->convertToWorldSpace({track.width * 0.2f, track.height * 0.5f}));
    for (float share : {0.4f, 0.6f, 0.8f}) {
        rig.touchMove(effects->convertToWorldSpace({track.width * share, track.height * 0.5f}));
    }
    rig.touchUp(effects->convertToWorldSpace({track.width * 0.8f, track.height * 0.5f}));
    EXPECT_EQ(sounds("effect tileClear01.mp3"), 4);
    EXPECT_NEAR(player->sfxVolume, 0.8f, 0.02f);
    // The profile holds exactly the slider's value; the tolerance above is only for where the
    // touch lands on the track.
    EXPECT_EQ(player->sfxVolume, effects->value());

    rig.touchDown(music->convertToWorldSpace({track.width, track.height * 0.5f}));
    rig.touchUp(music->convertToWorldSpace({track.width, track.height * 0.5f}));
    // The right end of the track gives exactly 1, and the new volume reaches the sound engine
    // once, although the finger goes down and up.
    EXPECT_EQ(player->musicVolume, 1.0f);
    EXPECT_EQ(sounds("music volume 1.00"), 1);
    EXPECT_EQ(sounds("effect tileClear01.mp3"), 4) << "the music slider plays no sample";

    // One tap flips each switch, and the profile follows at once, before the dialog is closed.
    rig.tapNode(switches[0]);
    rig.tapNode(switches[1]);
    EXPECT_FALSE(player->isPowerSaving);
    EXPECT_TRUE(player->isHintOn);

    rig.tapNode(button(dialog, 101));
    framesUntilClosed();
    EXPECT_EQ(owner->results, std::vector<int>{101});
}

class GameOverTest : public DialogsTest {
protected:
    // The scores go into the profile before the dialog is made, because it reads them while it is
    // built. Unlike open, this steps no frames, so a test can watch the lines from the very start.
    GameOverDialog* openSummary(long best, long score) {
        Player* player = Player::sharedPlayer();
        player->classicHighestScore = best;
        player->classicScore = score;
        auto* dialog =
            GameOverDialog::initWithTarget(owner, KoDialog::selectorOf(&DialogOwner::closed));
        screen->addChild(dialog, 99);
        return dialog;
    }
    static std::vector<std::string> texts(engine::Node* dialog) {
        std::vector<std::string> all;
        // Only direct children are read, in child order, so callers can rely on the title coming
        // first and each caption before its number.
        for (engine::Node* child : dialog->children()) {
            if (auto* label = dynamic_cast<engine::LabelBMFont*>(child)) {
                all.push_back(label->string());
            }
        }
        return all;
    }
};

TEST_F(GameOverTest, ATouchAnywhereClosesTheSummaryAtOnce) {
    GameOverDialog* dialog = openSummary(5000, 1200);
    engine::RefPtr<GameOverDialog> kept(dialog);
    rig.step(6);  // 0.1 s: the lines are still dropping in
    ASSERT_FALSE(dialog->highScoreLabel->isVisible());
    rig.tap({40, 60});
    // The full-screen button answers after KoMenu's hold, with no closing animation.
    const int frames = framesUntilClosed();
    // 21 frames are the 0.35 s hold alone; a shrinking panel like the other dialogs' would add
    // about 30.
    EXPECT_LE(frames, 21);
    EXPECT_EQ(owner->results, std::vector<int>{1});
    rig.step();
    EXPECT_EQ(dialog->parent(), nullptr);
}

TEST_F(GameOverTest, TheLinesDropInOneByOne) {
    GameOverDialog* dialog = openSummary(5000, 1200);
    EXPECT_EQ(texts(dialog),
              (std::vector<std::string>{"Game Over", "High Score", "5,000", "Score", "1,200"}));
    std::vector<engine::LabelBMFont*> lines;
    for (engine::Node* child : dialog->children()) {
        if (auto* label = dynamic_cast<engine::LabelBMFont*>(child)) lines.push_back(label);
    }
    EXPECT_EQ(lines[0]->color(), (engine::Color3B{255, 80, 77}));
    EXPECT_EQ(lines[0]->position(), Point(160, 380));
    // Each number stands 26 below its caption, and the second pair starts 52 below the first
    // number.
    const float ys[] = {320, 294, 242, 216};
    for (int i = 1; i <= 4; ++i) {
        SCOPED_TRACE(i);
        EXPECT_FALSE(lines[i]->isVisible());
        EXPECT_EQ(lines[i]->position(), Point(160, ys[i - 1]));
        EXPECT_EQ(lines[i]->color(), (engine::Color3B{255, 200, 0}));
    }
    EXPECT_EQ(dialog->highScoreLabel, lines[2]);
    for (int i = 1; i <= 4; ++i) {
        SCOPED_TRACE(i);
        // The lines are due 0.2 s apart, and the extra frame carries each check just past its
        // line. The drift stays small: the third check is at 39 frames, while the fourth line
        // comes at 48.
        rig.stepSeconds(0.2f);
        rig.step();
        EXPECT_TRUE(lines[i]->isVisible());
        // Every line plays its sound once as it appears, so the count equals the number of lines
        // shown.
        EXPECT_EQ(sounds("effect gemClear5.mp3"), i);
        if (i < 4) {
            EXPECT_FALSE(lines[i + 1]->isVisible());
        }
    }
    rig.stepSeconds(0.2f);
    // The last line needs a moment more to settle at its final scale.
    EXPECT_FLOAT_EQ(lines[4]->scaleX(), 0.45f);
}

TEST_F(GameOverTest, OnlyABetterScoreIsANewRecord) {
    struct Case {
        long best, score;
        bool record;
    };
    // Equalling the best score is not a record; it has to be beaten.
    const Case cases[] = {{5000, 5000, false}, {5000, 4999, false}, {5000, 12345, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.best << " " << c.score);
        // Log and sounds are counted from the start of a run, so without clearing them a case
        // would see those of the case before.
        engine::clearLog();
        engine::SoundEngine::shared()->clearRecord();
        GameOverDialog* dialog = openSummary(c.best, c.score);
        // The profile takes the new best as soon as the dialog is made, while the label still
        // shows the old one until the celebration.
        EXPECT_EQ(Player::sharedPlayer()->classicHighestScore, c.record ? c.score : c.best);
        EXPECT_EQ(dialog->highScoreLabel->string(), KoString::localizedNumber(c.best));

        rig.stepSeconds(1.95f);  // the last line drops in at 0.8 s; a record is due at 2.0 s
        EXPECT_EQ(HeadlessRig::findChild<KoParticleFirework>(dialog), nullptr);
        // The two waits enclose the due time: nothing at 1.95 s, everything by 2.05 s.
        rig.stepSeconds(0.1f);
        const std::vector<std::string> all = texts(dialog);
        const bool congratulated =
            std::find(all.begin(), all.end(), "Congratulations!") != all.end();
        EXPECT_EQ(congratulated, c.record);
        auto* firework = HeadlessRig::findChild<KoParticleFirework>(dialog);
        auto* stars = HeadlessRig::findChild<KoParticleRectStarTransition>(dialog);
        EXPECT_EQ(firework != nullptr, c.record);
        EXPECT_EQ(stars != nullptr, c.record);
        EXPECT_EQ(sounds("effect firework.mp3"), c.record ? 1 : 0);
        if (c.record) {
            // The label now shows the new best, 12,345 in place of 5,000.
            EXPECT_EQ(dialog->highScoreLabel->string(), "12,345");
            EXPECT_EQ(firework->getDuration(), 10.0f);
            EXPECT_EQ(firework->zOrder(), 2);
            EXPECT_EQ(stars->type, 1);
            EXPECT_EQ(stars->getDuration(), 0.5f);
            // The stars run around the label's box as it is after the change, so they fit the
            // longer number.
            EXPECT_EQ(stars->rect, dialog->highScoreLabel->boundingBox());
            // The celebration adds three labels to the five of the plain summary,
            // "Congratulations!" among them.
            EXPECT_EQ(all.size(), 8u);
        } else {
            EXPECT_EQ(all.size(), 5u);
        }
        dialog->removeFromParent();
    }
}

}  // namespace
