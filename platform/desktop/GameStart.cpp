#include "GameStart.h"

#include "engine/controls/ItemLookup.h"
#include "engine/controls/MenuItemImage.h"
#include "engine/core/Director.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "game/ClassicGameScene.h"
#include "game/EndlessGameScene.h"

namespace {

// The control-type dialog's buttons by type (1 swap, 2 slide, 3 tap).
const char* const kTypeButtons[] = {"gp_btnSwap.png", "gp_btnSlide.png", "gp_btnTap.png"};

// Watches the game for its control-type question and presses one of its buttons once; gives up
// once the game is past the question (a resumed Race game never asks).
class ControlTypePress : public engine::Ref {
public:
    explicit ControlTypePress(int type) : type_(type) {}

    void start() {
        engine::Director::shared()->scheduler().schedule(this, &ControlTypePress::watch, 0.0f,
                                                         false);
    }

private:
    void watch(float) {
        engine::Scene* scene = engine::Director::shared()->runningScene();
        auto* game =
            scene ? dynamic_cast<GameScene*>(scene->getChildByTag(kGameLayerTag)) : nullptr;
        if (!game || game->state < gsAskGameType) return;
        if (game->state == gsAskGameType) {
            const char* picture = kTypeButtons[type_ - 1];
            if (engine::MenuItemImage* button = engine::findImageItem(game, picture)) {
                button->activate();
            } else {
                engine::log("--start: %s is not offered; choose another control type", picture);
            }
        }
        engine::Director::shared()->scheduler().unschedule(
            this, engine::Scheduler::selector(&ControlTypePress::watch));
    }

    int type_;
};

}  // namespace

GameApplication::SceneMaker gameStartScene(const Options& options) {
    if (options.start.empty()) return nullptr;
    const bool race = options.start == "race";
    const int type = options.startGameType;
    return [race, type] {
        if (type != 0) {
            static ControlTypePress press(type);  // lives for the run
            press.start();
        }
        return race ? ClassicGameScene::scene() : EndlessGameScene::scene();
    };
}
