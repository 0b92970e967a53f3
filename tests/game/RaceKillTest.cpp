// A finished Race game stays finished when the process is killed right after its game over:
// the real executable plays a saved game's last second headless and is killed with SIGKILL as
// soon as it logs the game over; the store then has no game to resume.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <string>
#include <vector>

#include "GameSceneFixture.h"
#include "engine/storage/UserDefaults.h"

namespace {

// Runs lumora with `arguments`, reading its log (stderr), until a line holds `text`, then
// kills it with SIGKILL; answers that line ("" when it never came within a minute).
std::string killAfterLine(const std::vector<std::string>& arguments, const std::string& text) {
    int pipeEnds[2];
    if (pipe(pipeEnds) != 0) return "";
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, pipeEnds[1], 2);
    posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addclose(&actions, pipeEnds[0]);
    std::string binary = LUMORA_BINARY_DIR "/lumora";
    std::vector<char*> argv{binary.data()};
    std::vector<std::string> copies = arguments;
    for (std::string& argument : copies) argv.push_back(argument.data());
    argv.push_back(nullptr);
    pid_t pid = 0;
    const bool spawned =
        posix_spawn(&pid, binary.c_str(), &actions, nullptr, argv.data(), environ) == 0;
    posix_spawn_file_actions_destroy(&actions);
    close(pipeEnds[1]);
    std::string found;
    if (spawned) {
        FILE* log = fdopen(pipeEnds[0], "r");
        char line[4096];
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::minutes(1);
        while (std::chrono::steady_clock::now() < deadline && fgets(line, sizeof line, log)) {
            if (std::string(line).find(text) != std::string::npos) {
                found = line;
                break;
            }
        }
        kill(pid, SIGKILL);
        int status = 0;
        waitpid(pid, &status, 0);
        fclose(log);
    } else {
        close(pipeEnds[0]);
    }
    return found;
}

class RaceKillTest : public GameSceneFixture {};

TEST_F(RaceKillTest, AGameKilledRightAfterItsGameOverDoesNotComeBack) {
    saveRace(2, 2600, 40, 1, egSwap, "");  // one second left
    engine::UserDefaults::shared().close();
    setenv("SDL_VIDEODRIVER", "dummy", 0);
    const std::string line =
        killAfterLine({"--headless", "--start", "race", "--seed", "3", "--data-dir", rig.dataDir()},
                      "ClassicGameScene: game over with");
    ASSERT_FALSE(line.empty());
    long score = -1;
    ASSERT_EQ(std::sscanf(line.c_str(), "ClassicGameScene: game over with %ld", &score), 1);

    forgetSingletons();  // what the store holds now
    EXPECT_EQ(profile()->classicLevel, 0);
    EXPECT_EQ(profile()->classicScore, score);
    EXPECT_GE(score, 2600);
    ASSERT_NE(start(ClassicGameScene::scene()), nullptr);
    EXPECT_EQ(game()->state, gsAskGameType);  // a new game
    EXPECT_EQ(game()->level, 1);
    EXPECT_EQ(game()->score, 0);
}

}  // namespace
