/*
 * Gathers the existing profile, the store and the running game layer into one text, then folds its
 * bytes into a number; a part that is absent adds no lines.
 */
#include "shell/StateHash.h"

#include "common/SharedInstance.h"
#include "engine/backend/WindowPlacement.h"
#include "engine/core/Director.h"
#include "engine/core/Scene.h"
#include "engine/storage/UserDefaults.h"
#include "persistence/Player.h"
#include "shell/GameStateSaver.h"

std::string gameStateText() {
    std::string text;
    // Taken as it is: hashing must not load the profile earlier than the game would.
    if (const Player* player = SharedInstance<Player>::existing()) player->describe(text);
    for (const auto& [key, value] : engine::UserDefaults::shared().entries()) {
        if (engine::WindowPlacement::isPlacementKey(key)) continue;  // the window's, not the game's
        text += "store." + key + "=" + value + "\n";
    }
    engine::Scene* scene = engine::Director::shared()->runningScene();
    engine::Node* layer = scene ? scene->getChildByTag(kGameLayerTag) : nullptr;
    // The cast gives null for a missing layer as well as for one that is no GameStateSaver.
    if (auto* game = dynamic_cast<GameStateSaver*>(layer)) game->describeGameState(text);
    return text;
}

uint64_t gameStateHash() {
    uint64_t hash = 14695981039346656037ull;
    // Taken as unsigned char, a byte above 127 is not sign-extended into the upper hash bits.
    for (unsigned char c : gameStateText()) {
        hash ^= c;
        hash *= 1099511628211ull;
    }
    return hash;
}
