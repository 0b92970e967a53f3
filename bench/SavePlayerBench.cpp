// savePlayer(): the profile's 23 keys and the tracker's 47, one durable commit, on a real
// SQLite file in the system's temporary folder. The time column is milliseconds per save
// (goal: under 5 ms).
#include <benchmark/benchmark.h>

#include <string>

#include "engine/core/Log.h"
#include "engine/storage/UserDefaults.h"
#include "persistence/Achievement.h"
#include "persistence/Player.h"
#include "support/TempDir.h"

static void BM_SavePlayer(benchmark::State& state) {
    TempDir dir;
    if (dir.path().empty()) {
        state.SkipWithError("no temporary directory");
        return;
    }
    engine::UserDefaults::shared().open(dir.path());
    Player::purgeSharedPlayer();
    Achievement::purgeSharedManager();
    Player* player = Player::sharedPlayer();
    player->classicGameBoard = std::string(200, '3');  // a board save string's size
    for (auto _ : state) {
        ++player->coins;  // every save writes a changed profile
        player->classicScore += 40;
        player->savePlayer();
    }
    Player::purgeSharedPlayer();
    Achievement::purgeSharedManager();
    engine::UserDefaults::shared().close();
}
BENCHMARK(BM_SavePlayer)->Unit(benchmark::kMillisecond)->UseRealTime();
