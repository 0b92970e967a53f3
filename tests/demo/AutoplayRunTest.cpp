// --autoplay on the built game: a demo game of each mode and control type, recorded, replays
// to every checkpoint of its recording without the demo player; and a demo leaves the player's
// store exactly as it was.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>

#include "engine/storage/UserDefaults.h"
#include "persistence/KoStorage.h"
#include "persistence/Player.h"
#include "platform/replay/ReplayFile.h"
#include "support/Command.h"
#include "support/HeadlessRig.h"
#include "support/TempDir.h"

namespace fs = std::filesystem;

namespace {

Replay readReplay(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    const std::vector<uint8_t> bytes{std::istreambuf_iterator<char>(in), {}};
    Replay replay;
    ReplayError error;
    EXPECT_TRUE(parseReplay(bytes.data(), bytes.size(), replay, error)) << error.message;
    return replay;
}

// Every value of the store in `dir` but the window's own.
std::vector<std::pair<std::string, std::string>> storeValues(const std::string& dir) {
    engine::UserDefaults store;
    EXPECT_TRUE(store.open(dir));
    auto entries = store.entries();
    store.close();
    std::erase_if(entries, [](const auto& e) { return e.first.rfind("window.", 0) == 0; });
    return entries;
}

class AutoplayRunTest : public testing::TestWithParam<const char*> {
protected:
    TempDir temp;
};

TEST_P(AutoplayRunTest, ARecordedDemoGameReplaysToEveryCheckpointWithoutTheDemoPlayer) {
    const std::string recording = temp.file("demo.rec");
    // Three simulated minutes.
    const CommandOutcome recorded =
        runLumora(std::string("--headless --autoplay --start ") + GetParam() +
                  " --seed 21 --frames 10800 --hash "
                  "--record " +
                  recording);
    ASSERT_EQ(recorded.exitCode, 0) << recorded.output;
    const Replay replay = readReplay(recording);
    EXPECT_EQ(replay.checkpoints.size(), 18u);
    const auto demoTouches = std::count_if(
        replay.inputs.begin(), replay.inputs.end(),
        [](const RecordedInput& i) { return i.event.origin == engine::InputOrigin::Demo; });
    EXPECT_GT(demoTouches, 20) << "the demo played its moves by touch";

    const CommandOutcome replayed = runLumora("--hash --replay " + recording);
    EXPECT_EQ(replayed.exitCode, 0) << replayed.output;
    EXPECT_FALSE(printedHash(replayed).empty());
    EXPECT_EQ(printedHash(replayed), printedHash(recorded));
}

INSTANTIATE_TEST_SUITE_P(ModesAndControls, AutoplayRunTest,
                         testing::Values("race,swap", "race,slide", "race,tap", "zen,swap",
                                         "zen,slide", "zen,tap"),
                         [](const auto& info) {
                             std::string name = info.param;
                             name[name.find(',')] = '_';
                             return name;
                         });

// A player's store with a profile, achievements, shop items and gift times.
void writePlayersStore(const std::string& dir) {
    HeadlessRig rig;  // puts the process back as it found it when it goes
    engine::UserDefaults& store = engine::UserDefaults::shared();
    ASSERT_TRUE(store.open(dir));
    Player* player = Player::sharedPlayer();
    player->isHelpShown = true;
    player->coins = 4321;
    player->classicHighestScore = 98765;
    player->gamePlayed = 12;
    KoStorage* storage = KoStorage::sharedManager();
    storage->setBoolForKey(true, "ACItem03Status");
    storage->setBoolForKey(true, "SHItem09Status");
    storage->setIntForKey(1766400000, "FBS1001");
    storage->setIntForKey(1766300000, "FBA1002");
    player->savePlayer();
    store.close();
}

TEST(AutoplayDemo, LeavesThePlayersStoreAsItWas) {
    TempDir home;
    const std::string players = home.file("lumora");
    writePlayersStore(players);
    const auto before = storeValues(players);
    ASSERT_GT(before.size(), 20u);
    // The player's own store is the default one here; the demo plays elsewhere.
    const CommandOutcome run = runLumora("--headless --autoplay --start race,tap --frames 3600",
                                         "HOME=" + home.path() + " XDG_DATA_HOME=" + home.path());
    ASSERT_EQ(run.exitCode, 0) << run.output;
    EXPECT_EQ(storeValues(players), before);
}

}  // namespace
