// --record, --replay and --hash on the built game: a recorded run replays to the state it
// reached, a changed or damaged recording is caught, and one seed without input gives one hash.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>

#include "engine/storage/UserDefaults.h"
#include "persistence/Player.h"
#include "support/Command.h"
#include "support/HeadlessRig.h"
#include "support/TempDir.h"

namespace fs = std::filesystem;

namespace {

std::string fileBytes(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
}

class ReplayRunTest : public testing::Test {
protected:
    // A profile that has seen the help, so --start goes straight into the game.
    void SetUp() override {
        ASSERT_FALSE(temp.path().empty());
        HeadlessRig rig;  // puts the process back as it found it when it goes
        engine::UserDefaults& store = engine::UserDefaults::shared();
        ASSERT_TRUE(store.open(profile()));
        Player::sharedPlayer()->isHelpShown = true;
        Player::sharedPlayer()->coins = 321;
        Player::sharedPlayer()->savePlayer();
        store.close();
    }
    std::string profile() const { return temp.file("profile"); }
    // A copy of the prepared profile, for a run of its own.
    std::string profileCopy(const std::string& name) const {
        fs::copy(profile(), temp.file(name), fs::copy_options::recursive);
        return temp.file(name);
    }

    TempDir temp;
};

TEST_F(ReplayRunTest, OneSeedWithoutInputGivesOneHash) {
    const std::string run = "--headless --size 320x480 --frames 240 --start race,swap --hash ";
    const CommandOutcome first = runLumora(run + "--seed 11 --data-dir " + profileCopy("a"));
    const CommandOutcome second = runLumora(run + "--seed 11 --data-dir " + profileCopy("b"));
    const CommandOutcome other = runLumora(run + "--seed 12 --data-dir " + profileCopy("c"));
    ASSERT_EQ(first.exitCode, 0) << first.output;
    ASSERT_FALSE(printedHash(first).empty()) << first.output;
    EXPECT_EQ(printedHash(first), printedHash(second));
    EXPECT_NE(printedHash(first), printedHash(other)) << "another seed deals another board";
}

TEST_F(ReplayRunTest, ARecordingReplaysToItsStateOnACopyOfItsProfile) {
    const std::string recording = temp.file("race.rec");
    const CommandOutcome recorded = runLumora(
        "--headless --size 320x480 --frames 660 --start race,swap --hash "
        "--record " +
        recording + " --data-dir " + profile());
    ASSERT_EQ(recorded.exitCode, 0) << recorded.output;
    ASSERT_TRUE(fs::is_regular_file(recording + ".store")) << "the starting profile is kept";
    const std::string storeAfterRecording = fileBytes(temp.file("profile/UserDefault.sqlite"));

    const CommandOutcome replayed = runLumora("--hash --replay " + recording);
    EXPECT_EQ(replayed.exitCode, 0) << replayed.output;
    EXPECT_EQ(printedHash(replayed), printedHash(recorded));
    EXPECT_EQ(fileBytes(temp.file("profile/UserDefault.sqlite")), storeAfterRecording)
        << "a replay plays on a copy";

    // The same recording with its final hash changed is caught.
    std::string changed = fileBytes(recording);
    changed.back() ^= 1;
    std::ofstream(temp.file("changed.rec"), std::ios::binary) << changed;
    fs::copy_file(recording + ".store", temp.file("changed.rec.store"));
    const CommandOutcome caught = runLumora("--replay " + temp.file("changed.rec"));
    EXPECT_EQ(caught.exitCode, 3) << caught.output;
    EXPECT_NE(caught.output.find("reached another state: final state hash"), std::string::npos)
        << caught.output;
}

// A window's frames take the time they take: their dts, recorded, replay headless to the same
// state; and a recording played in a window (--watch) paces itself by its dts to the same state.
TEST_F(ReplayRunTest, AWindowRecordsItsOwnTimeAndAWindowReplaysAtItsPace) {
    const std::string windowed = temp.file("window.rec");
    const CommandOutcome recorded =
        runLumora("--size 320x480 --frames 90 --start zen,tap --hash --record " + windowed +
                  " --data-dir " + profileCopy("window"));
    ASSERT_EQ(recorded.exitCode, 0) << recorded.output;
    const CommandOutcome headless = runLumora("--hash --replay " + windowed);
    EXPECT_EQ(headless.exitCode, 0) << headless.output;
    EXPECT_EQ(printedHash(headless), printedHash(recorded));

    const CommandOutcome watched = runLumora("--watch --hash --replay " + windowed);
    EXPECT_EQ(watched.exitCode, 0) << watched.output;
    EXPECT_NE(watched.output.find("window 320 x 480"), std::string::npos) << watched.output;
    EXPECT_EQ(printedHash(watched), printedHash(recorded));
}

TEST_F(ReplayRunTest, ADamagedRecordingGivesOneLineWithTheOffsetAndExitTwo) {
    const std::string recording = temp.file("short.rec");
    ASSERT_EQ(runLumora("--headless --frames 30 --record " + recording + " --data-dir " +
                        profileCopy("short"))
                  .exitCode,
              0);
    const std::string whole = fileBytes(recording);
    std::ofstream(temp.file("cut.rec"), std::ios::binary) << whole.substr(0, whole.size() - 3);
    fs::copy_file(recording + ".store", temp.file("cut.rec.store"));

    struct Case {
        std::string file;
        std::string line;
    };
    const Case cases[] = {
        {temp.file("cut.rec"), "lumora: replay " + temp.file("cut.rec") +
                                   ": truncated end record at offset " +
                                   std::to_string(whole.size() - 3)},
        {temp.file("none.rec"),
         "lumora: replay " + temp.file("none.rec") + ": cannot read it: missing"},
        {temp.file("short.rec.store"),
         "lumora: replay " + temp.file("short.rec.store") + ": not a Lumora recording at offset 0"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file);
        const CommandOutcome run = runLumora("--replay " + c.file);
        EXPECT_EQ(run.exitCode, 2);
        EXPECT_EQ(run.output, c.line + "\n");
    }
}

}  // namespace
