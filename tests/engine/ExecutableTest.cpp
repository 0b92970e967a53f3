// Runs the built lumora binary the way a player or a script does.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <string>

#include "engine/storage/UserDefaults.h"
#include "support/Command.h"
#include "support/TempDir.h"

namespace {

using Outcome = CommandOutcome;

class ExecutableTest : public testing::Test {
protected:
    // A fatal failure here skips the test body. With an empty path, names such as dir + "/data"
    // would point at the root of the file system.
    void SetUp() override { ASSERT_FALSE(temp.path().empty()); }
    TempDir temp;
    // Bound to the path held by temp, so it must stay declared below it: members are built in
    // declaration order.
    const std::string& dir = temp.path();
};

TEST_F(ExecutableTest, HeadlessRunOfNFramesRunsThemAndSavesTheProfile) {
    // The run is a separate process, so the test learns about it through the exit code, the output
    // and what it leaves on disk.
    const Outcome run = runLumora("--headless --frames 120 --seed 7 --data-dir " + dir + "/data");
    EXPECT_EQ(run.exitCode, 0) << run.output;
    EXPECT_NE(run.output.find("headless run ended after 120 frames"), std::string::npos)
        << run.output;
    // Closing sent the game to the background, which saved the profile into the store.
    engine::UserDefaults& store = engine::UserDefaults::shared();
    // The run has exited by now, so this process can read the same store. Reading goes through a
    // shared instance, hence the close at the end.
    ASSERT_TRUE(store.open(dir + "/data"));
    // The fallbacks differ from the expected values, so a key that was not saved fails the check:
    // missing coins would read -1, not 0.
    EXPECT_EQ(store.getInt("coins", -1), 0);
    EXPECT_TRUE(store.getBool("isHintOn", false));
    store.close();
}

TEST_F(ExecutableTest, WritableDirectoryComesFromTheOptionOrTheEnvironment) {
    struct Case {
        const char* environment;  // %s: the test's directory
        const char* arguments;
        const char* created;
    };
    // With D as the test's directory, the first row sets XDG_DATA_HOME to D/xdg and expects
    // D/xdg/lumora. A relative XDG_DATA_HOME is passed over in favour of HOME, and the option
    // names the directory itself, with no lumora below it. The rows share D, so their created
    // paths must differ, or an earlier row could satisfy a later one.
    const Case cases[] = {
        {"HOME=%s/home XDG_DATA_HOME=%s/xdg", "", "/xdg/lumora"},
        {"HOME=%s/home XDG_DATA_HOME=relative", "", "/home/.local/share/lumora"},
        {"HOME=%s/home", "--data-dir %s/chosen", "/chosen"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.created);
        auto fill = [this](std::string text) {
            // Each search starts again from the front, which ends only because dir itself does not
            // contain "%s".
            for (auto at = text.find("%s"); at != std::string::npos; at = text.find("%s"))
                text.replace(at, 2, dir);
            return text;
        };
        // The -u drops a value inherited from the caller's shell. It comes before the assignments,
        // so a row can still set its own.
        const Outcome run = runLumora("--headless --frames 2 " + fill(c.arguments),
                                      "env -u XDG_DATA_HOME " + fill(c.environment) + " ");
        EXPECT_EQ(run.exitCode, 0) << run.output;
        EXPECT_TRUE(std::filesystem::is_directory(dir + c.created));
    }
}

TEST_F(ExecutableTest, TerminationSignalEndsAHeadlessRunAsClosingTheWindowDoes) {
    for (int signal : {SIGTERM, SIGINT, SIGHUP}) {
        SCOPED_TRACE(signal);
        // A separate name for each signal: the wait below takes the directory's existence as a
        // sign of life, so it must not be left over from an earlier round.
        const std::string data = dir + "/run" + std::to_string(signal);
        std::string binary = LUMORA_BINARY_DIR "/lumora";
        std::string dataOption = "--data-dir", headless = "--headless";
        // The argument list needs writable strings, which is why the options are std::string
        // objects. No frame count is passed, so the signal is what has to end the run.
        char* argv[] = {binary.data(), headless.data(), dataOption.data(),
                        const_cast<char*>(data.c_str()), nullptr};
        posix_spawn_file_actions_t quiet;
        posix_spawn_file_actions_init(&quiet);
        // Descriptors 1 and 2 are opened on /dev/null in the child only; the test's own output is
        // untouched.
        posix_spawn_file_actions_addopen(&quiet, 1, "/dev/null", O_WRONLY, 0);
        posix_spawn_file_actions_addopen(&quiet, 2, "/dev/null", O_WRONLY, 0);
        // The run starts with the default action for each signal, even when this test runs
        // under nohup (an ignored SIGHUP is kept ignored by the game, as it should be).
        posix_spawnattr_t defaults;
        posix_spawnattr_init(&defaults);
        sigset_t signals;
        sigemptyset(&signals);
        for (int s : {SIGTERM, SIGINT, SIGHUP}) sigaddset(&signals, s);
        posix_spawnattr_setsigdefault(&defaults, &signals);
        // The signal set above is ignored unless this flag is set as well.
        posix_spawnattr_setflags(&defaults, POSIX_SPAWN_SETSIGDEF);
        pid_t pid = 0;
        // Spawned directly because the test needs the process id to send the signal to.
        // posix_spawn returns an error number, so 0 means success.
        ASSERT_EQ(posix_spawn(&pid, binary.c_str(), &quiet, &defaults, argv, environ), 0);
        posix_spawn_file_actions_destroy(&quiet);
        posix_spawnattr_destroy(&defaults);
        // The writable directory appears after the handlers are in place: then it runs frames.
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
        // Polls every 10 ms for at most 20 s. On a timeout the test goes on, and the checks after
        // the signal decide.
        while (!std::filesystem::exists(data) && std::chrono::steady_clock::now() < deadline) {
            usleep(10000);
        }
        // Leaves the run another 100 ms to get from creating its directory into its frames.
        usleep(100000);
        kill(pid, signal);
        int status = 0;
        const auto stopBy = std::chrono::steady_clock::now() + std::chrono::seconds(30);
        pid_t ended = 0;
        // With WNOHANG, waitpid returns 0 while the child runs, its id once it has ended and -1 on
        // an error, so both an end and an error leave the loop.
        while ((ended = waitpid(pid, &status, WNOHANG)) == 0 &&
               std::chrono::steady_clock::now() < stopBy) {
            usleep(10000);
        }
        // Still running after 30 s: kill it and collect its status so that no process outlives the
        // test. FAIL returns from the test, so the remaining signals are not tried.
        if (ended == 0) {
            kill(pid, SIGKILL);
            waitpid(pid, &status, 0);
            FAIL() << "the run went on 30 s after the signal";
        }
        ASSERT_EQ(ended, pid);
        // False when the signal's default action killed the process, which is how a run without a
        // working handler would end.
        EXPECT_TRUE(WIFEXITED(status));
        // WEXITSTATUS has a meaning only after a normal exit; -1 stands for the other case, since
        // it cannot be an exit status.
        EXPECT_EQ(WIFEXITED(status) ? WEXITSTATUS(status) : -1, 0);
    }
}

// A run whose last save kept nothing (here the store's name is a FIFO, so the values live in
// memory only) exits 1 with one line; a screenshot that cannot be written exits 1 too.
TEST_F(ExecutableTest, ARunThatKeptNothingExitsOne) {
    std::filesystem::create_directories(dir + "/fifo");
    ASSERT_EQ(mkfifo((dir + "/fifo/UserDefault.sqlite").c_str(), 0600), 0);
    const Outcome unsaved = runLumora("--headless --frames 2 --data-dir " + dir + "/fifo");
    EXPECT_EQ(unsaved.exitCode, 1) << unsaved.output;
    EXPECT_NE(unsaved.output.find("the final save failed; the profile was not kept"),
              std::string::npos);

    // This run gets an ordinary data directory, so the failure to save the profile seen above
    // cannot be the cause of its exit code.
    const Outcome shot =
        runLumora("--headless --frames 2 --data-dir " + dir + "/data --screenshot /dev/full");
    EXPECT_EQ(shot.exitCode, 1) << shot.output;
    EXPECT_NE(shot.output.find("cannot save screenshot /dev/full: not a regular file"),
              std::string::npos);
}

TEST_F(ExecutableTest, HelpAndVersionExitZero) {
    const Outcome help = runLumora("--help");
    EXPECT_EQ(help.exitCode, 0);
    EXPECT_NE(help.output.find("--headless"), std::string::npos);
    EXPECT_NE(help.output.find("--data-dir DIR"), std::string::npos);
    const Outcome version = runLumora("--version");
    EXPECT_EQ(version.exitCode, 0);
    // Searching backwards from position 0 can match only there, so this tests that the output
    // starts with the word.
    EXPECT_EQ(version.output.rfind("lumora ", 0), 0u);
}

TEST_F(ExecutableTest, BadOptionsPrintOneLineAndUsageAndExitTwo) {
    struct Case {
        const char* arguments;
        const char* line;
    };
    // Besides plain nonsense, the rows cover a missing half (640), a zero width (0x960), trailing
    // characters (12abc), an option at the end without its value, and an empty type after the
    // comma (zen,).
    const Case cases[] = {
        {"--bogus", "lumora: unknown option '--bogus'"},
        {"--headless --size 640", "lumora: malformed value '640' for --size (WxH)"},
        {"--size 0x960", "lumora: malformed value '0x960' for --size (WxH)"},
        {"--frames -3", "lumora: malformed value '-3' for --frames (N)"},
        {"--frames 12abc", "lumora: malformed value '12abc' for --frames (N)"},
        {"--seed", "lumora: --seed needs a value (N)"},
        {"--start classic", "lumora: malformed value 'classic' for --start (MODE[,TYPE])"},
        {"--start race,drag", "lumora: malformed value 'race,drag' for --start (MODE[,TYPE])"},
        {"--start zen,", "lumora: malformed value 'zen,' for --start (MODE[,TYPE])"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.arguments);
        const Outcome run = runLumora(c.arguments);
        EXPECT_EQ(run.exitCode, 2);
        // Compares the whole first line, so extra text in it fails too. Without a line break the
        // whole output is compared.
        EXPECT_EQ(run.output.substr(0, run.output.find('\n')), c.line);
        EXPECT_NE(run.output.find("usage: lumora"), std::string::npos);
    }
}

}  // namespace

TEST_F(ExecutableTest, LibcurlIsLoadedOnlyWhenPicturesCanBeDownloaded) {
    // The dynamic loader names every library it maps, dlopen()ed ones too.
    for (const bool endpoint : {false, true}) {
        SCOPED_TRACE(endpoint ? "with a picture endpoint" : "without");
        const Outcome run =
            runLumora("--headless --frames 2 --data-dir " + dir + "/data" +
                          (endpoint ? " --picture-endpoint https://127.0.0.1:9/pictures" : ""),
                      "LD_DEBUG=files ");
        EXPECT_EQ(run.exitCode, 0) << run.output;
        // Guards the round without an endpoint: if the loader printed no trace, libcurl would be
        // absent from the output and that round would pass for nothing.
        EXPECT_NE(run.output.find("libSDL2"), std::string::npos);  // the trace is there
        // One comparison for both rounds: the library must be absent without an endpoint and
        // present with one.
        EXPECT_EQ(run.output.find("libcurl.so") != std::string::npos, endpoint);
    }
}
