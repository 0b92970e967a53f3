// GameSceneFixture: a Race or Zen game on the headless rig, in the 320 x 480 design frame of a
// 640 x 960 window, with the gem sheet loaded, the clock pinned, the random generator seeded and
// a fresh profile that has seen the help. Buttons are pressed where they are drawn; the scene
// player makes the moves.
#pragma once

#include <cstdlib>
#include <initializer_list>
#include <string>
#include <vector>

#include "board/GameBoardFactory.h"
#include "engine/controls/ItemLookup.h"
#include "engine/controls/MenuItemImage.h"
#include "engine/core/Log.h"
#include "engine/render/LabelBMFont.h"
#include "engine/render/SpriteFrameCache.h"
#include "engine/sound/SoundEngine.h"
#include "game/ClassicGameScene.h"
#include "game/CountDownTimer.h"
#include "game/EndlessGameScene.h"
#include "game/GameScene.h"
#include "persistence/GameClock.h"
#include "persistence/Player.h"
#include "persistence/ShopItemStatus.h"
#include "support/ScenePlayer.h"
#include "support/ScreenTest.h"

/// A full board with no match and no move: type (col + 2 row) mod 6 in every slot.
inline std::string boardWithoutMoves() {
    std::string text;
    for (int row = 0; row < 8; ++row) {
        for (int col = 0; col < 8; ++col) {
            text += '~';
            text += char('0' + (col + 2 * row) % 6);
            text += ",1,0,0";
        }
    }
    return text;
}

class GameSceneFixture : public ScreenTest {
protected:
    void SetUp() override {
        ScreenTest::SetUp();
        rig.setDesignResolution(320, 480, engine::ResolutionPolicy::FixedWidth);
        engine::SpriteFrameCache::shared().addSpriteFramesWithFile("tiles_default.plist");
        GameClock::set(1766448000);
        srandom(7);
        profile()->isHelpShown = true;
    }

    static Player* profile() { return Player::sharedPlayer(); }
    GameScene* game() const { return player.scene(); }
    ClassicGameScene* race() const { return dynamic_cast<ClassicGameScene*>(game()); }
    static int sounds(const char* text) { return engine::SoundEngine::shared()->recordCount(text); }

    /// Runs `scene` and steps until the game has left its start-up (state 4 or later).
    GameScene* start(engine::Scene* scene) {
        rig.runScene(scene);
        untilState([this] { return game() && game()->state >= gsAskGameType; }, 1.0f);
        return game();
    }
    /// Presses the control-type button showing `picture` and steps into the level's "Ready".
    void choose(const char* picture = "gp_btnSwap.png") {
        engine::MenuItemImage* button = engine::findImageItem(game(), picture);
        ASSERT_NE(button, nullptr) << picture;
        rig.stepSeconds(0.3f);  // the dialog opens
        press(button);
        untilState([this] { return game()->state == gsStart; }, 1.0f);
    }
    /// A new Race game on the swap board, played up to its first rest (touch on, clock running).
    bool raceAtRest() {
        if (!start(ClassicGameScene::scene())) return false;
        choose("gp_btnSwap.png");
        return untilPlaying() && untilResting();
    }
    /// Presses the button showing `picture` on the running screen (after an opening dialog's
    /// 0.3 s); false when there is none.
    bool pressButton(const char* picture) {
        rig.stepSeconds(0.3f);
        engine::MenuItemImage* button = engine::findImageItem(rig.runningScene(), picture);
        if (!button) return false;
        press(button);
        return true;
    }
    /// The board reports a group worth `points` (chain 1, gem type 0), as a board would.
    void reportPoints(int points) { game()->addGroupScore({160, 160}, 0, 1, 0.0f, points); }
    /// Steps until play (the end of "Ready"); false when it does not come in `seconds`.
    bool untilPlaying(float seconds = 3.0f) {
        return untilState([this] { return game() && game()->state == gsPlaying; }, seconds);
    }
    /// Steps frames until `done()` holds; false when it did not within `seconds`.
    template <class Done>
    bool untilState(Done done, float seconds) {
        for (float passed = 0.0f; !done(); passed += rig.backend().frameSeconds()) {
            if (passed > seconds) return false;
            rig.step();
        }
        return true;
    }
    /// Steps until the board rests in play (its hint state); false when it does not.
    bool untilResting(float seconds = 10.0f) {
        return untilState(
            [this] {
                GameBoardFactory* board = game()->gameBoard;
                return board && board->currentState == board->states.hint;
            },
            seconds);
    }
    /// A saved Race game at `level` with `score`, `progress`, `secondsLeft`, `type`, `board`.
    static void saveRace(int level, long score, long progress, int secondsLeft, int type,
                         const std::string& board) {
        Player* p = profile();
        p->classicLevel = level;
        p->classicScore = score;
        p->classicLevelScore = progress;
        p->classicTimeLeft = secondsLeft;
        p->classicGameType = type;
        p->classicGameBoard = board;
        p->savePlayer();
    }
    /// Turns every shop item off, then `items` on.
    static void holdItems(std::initializer_list<int> items) {
        for (int item = 1; item <= ShopItemStatus::kCount; ++item) ShopItemStatus::set(item, false);
        for (int item : items) ShopItemStatus::set(item, true);
    }
    /// The number of nodes of type T below `root`.
    template <class T>
    static int countOf(engine::Node* root) {
        int count = dynamic_cast<T*>(root) ? 1 : 0;
        for (engine::Node* child : root->children()) count += countOf<T>(child);
        return count;
    }
    /// The gem type of every slot of the board, row by row (one digit each; read without
    /// the save string's log line).
    std::string boardTypes() const {
        std::string types;
        for (int row = 0; row < 8; ++row) {
            for (int col = 0; col < 8; ++col) {
                types += char('0' + game()->gameBoard->getTileTypeAtXY(col, row));
            }
        }
        return types;
    }
    /// The texts of the captions on screen now, oldest first.
    std::vector<std::string> captions() const {
        std::vector<std::string> texts;
        for (engine::Node* child : game()->children()) {
            auto* label = dynamic_cast<engine::LabelBMFont*>(child);
            if (label && child->zOrder() == GameScene::kCaptionZOrder)
                texts.push_back(label->string());
        }
        return texts;
    }

    ScenePlayer player{rig};
};
