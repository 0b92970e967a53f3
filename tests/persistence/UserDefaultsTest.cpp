#include <gtest/gtest.h>

#include <fcntl.h>
#include <signal.h>
#include <sqlite3.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <random>
#include <thread>

#include "engine/core/Log.h"
#include "engine/files/FileUtils.h"
#include "engine/storage/UserDefaults.h"
#include "support/TempDir.h"

namespace fs = std::filesystem;
using engine::UserDefaults;

namespace {

int asideFiles(const std::string& dir) {
    int count = 0;
    for (const auto& entry : fs::directory_iterator(dir)) {
        std::string name = entry.path().filename().string();
        if (name.rfind(std::string(UserDefaults::kFileName) + ".unreadable-", 0) == 0 &&
            name.find("-wal") == std::string::npos) {
            ++count;
        }
    }
    return count;
}

}  // namespace

TEST(UserDefaults, TypedValuesSurviveARestart) {
    TempDir dir;
    const std::string hostile = "k'); DROP TABLE defaults; --";
    {
        UserDefaults store;
        ASSERT_TRUE(store.open(dir.path()));
        store.setBool("flag", true);
        store.setInt("int", -2147483647 - 1);
        store.setFloat("float", 0.3f);
        store.setString("text", std::string("a\0b;\r\n\xc3\xa9", 7));
        store.setString("empty", "");
        store.setInt(hostile, 42);
        store.flush();
    }
    UserDefaults store;
    ASSERT_TRUE(store.open(dir.path()));
    EXPECT_TRUE(store.getBool("flag", false));
    EXPECT_EQ(store.getInt("int", 0), -2147483647 - 1);
    EXPECT_FLOAT_EQ(store.getFloat("float", 0.0f), 0.3f);
    EXPECT_EQ(store.getString("text", "x"), std::string("a\0b;\r\n\xc3\xa9", 7));
    EXPECT_EQ(store.getString("empty", "x"), "");  // present, though empty
    EXPECT_EQ(store.getInt(hostile, 0), 42);
    EXPECT_EQ(store.getInt("flag", 0), 1);
    EXPECT_EQ(store.getString("absent", "fallback"), "fallback");
    EXPECT_EQ(store.getInt("absent", 9), 9);
}

TEST(UserDefaults, UnflushedWritesAreVisibleAtOnceAndCommittedOnClose) {
    TempDir dir;
    {
        UserDefaults store;
        store.open(dir.path());
        store.setInt("coins", 5);
        EXPECT_EQ(store.getInt("coins", 0), 5);
        store.setInt("coins", 6);  // replaces, within the same open transaction
        EXPECT_EQ(store.getInt("coins", 0), 6);
    }
    UserDefaults store;
    store.open(dir.path());
    EXPECT_EQ(store.getInt("coins", 0), 6);
}

// Files SQLite opens happily but cannot use: each is moved aside and replaced, once.
TEST(UserDefaults, UnreadableFileIsMovedAsideAndReplaced) {
    struct Case {
        const char* what;
        std::string bytes;
    };
    std::string header16 = std::string("SQLite format 3\0", 16);
    const Case cases[] = {
        {"text file", "coins=999999\n"},
        {"random bytes", std::string(5000, '\xa7')},
        {"truncated header", header16 + std::string(84, '\0')},
        {"damaged pages", header16 + std::string("\x10\x00\x01\x01\x00\x40\x20\x20", 8) +
                              std::string(8192 - 24, '\x55')},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TempDir dir;
        dir.write(UserDefaults::kFileName, c.bytes);
        engine::clearLog();
        UserDefaults store;
        EXPECT_TRUE(store.open(dir.path()));
        EXPECT_TRUE(store.isPersistent());
        EXPECT_EQ(engine::logCount("store unreadable, moved aside: UserDefault.sqlite.unreadable-"),
                  1);
        EXPECT_EQ(asideFiles(dir.path()), 1);
        EXPECT_EQ(store.getInt("coins", -1), -1);
        store.setInt("coins", 3);
        store.flush();
        store.close();
        ASSERT_TRUE(store.open(dir.path()));
        EXPECT_EQ(store.getInt("coins", -1), 3);
        EXPECT_EQ(asideFiles(dir.path()), 1);  // the new store is healthy
    }
}

TEST(UserDefaults, ForeignDatabaseIsMovedAside) {
    TempDir dir;
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open(dir.file(UserDefaults::kFileName).c_str(), &db), SQLITE_OK);
    sqlite3_exec(db, "CREATE TABLE defaults (name TEXT)", nullptr, nullptr, nullptr);
    sqlite3_close(db);
    engine::clearLog();
    UserDefaults store;
    EXPECT_TRUE(store.open(dir.path()));
    EXPECT_TRUE(engine::logContains("store unreadable, moved aside:"));
    store.setString("k", "v");
    EXPECT_EQ(store.getString("k", ""), "v");
}

TEST(UserDefaults, UnusableDirectoryKeepsValuesInMemory) {
    TempDir dir;
    dir.write("notadir", "x");
    engine::clearLog();
    UserDefaults store;
    EXPECT_FALSE(store.open(dir.file("notadir")));
    EXPECT_FALSE(store.isPersistent());
    EXPECT_TRUE(engine::logContains("values will not persist"));
    store.setInt("coins", 12);
    store.flush();
    EXPECT_EQ(store.getInt("coins", 0), 12);
    EXPECT_EQ(asideFiles(dir.path()), 0);
}

// The shared store touches no file until it is used, so open() can point it elsewhere first
// (tests and --data-dir); used without open(), it opens in the writable directory.
TEST(UserDefaults, SharedStoreOpensWhereItIsFirstPointed) {
    TempDir writable, elsewhere;
    engine::FileUtils::shared().setWritableDirectory(writable.path());
    UserDefaults& store = UserDefaults::shared();
    ASSERT_TRUE(store.open(elsewhere.path()));
    store.setInt("coins", 8);
    store.close();
    EXPECT_TRUE(fs::exists(elsewhere.file(UserDefaults::kFileName)));
    EXPECT_FALSE(fs::exists(writable.file(UserDefaults::kFileName)));

    engine::clearLog();
    EXPECT_EQ(store.getInt("coins", -1), -1);
    EXPECT_TRUE(store.isPersistent());
    EXPECT_TRUE(fs::exists(writable.file(UserDefaults::kFileName)));
    EXPECT_FALSE(engine::logContains("store used before it was opened"));
    store.close();
    engine::FileUtils::shared().setWritableDirectory("");
}

TEST(UserDefaults, UseBeforeOpenIsLoggedAndHarmless) {
    engine::clearLog();
    UserDefaults store;
    EXPECT_EQ(store.getInt("coins", 4), 4);
    EXPECT_TRUE(engine::logContains("store used before it was opened"));
    store.setInt("coins", 5);
    EXPECT_EQ(store.getInt("coins", 4), 5);
}

// A child process writes and commits in a loop and reports each completed flush through a
// pipe; it is killed with SIGKILL at random moments. After every kill the store must open
// cleanly and hold a whole committed state no older than the last reported flush.
TEST(UserDefaults, SurvivesBeingKilledMidWrite) {
    TempDir dir;
    constexpr int kKeys = 40;
    std::mt19937 random(12345);
    int lastReported = -1;
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(3);
    int rounds = 0;
    while (std::chrono::steady_clock::now() < deadline && rounds < 40) {
        ++rounds;
        int fds[2];
        ASSERT_EQ(pipe(fds), 0);
        int start = lastReported + 1;
        pid_t child = fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            close(fds[0]);
            engine::setLogToStderr(false);
            UserDefaults store;
            store.open(dir.path());
            for (int i = start;; ++i) {
                for (int k = 0; k < kKeys; ++k) {
                    if (i % kKeys == k) store.setInt("key" + std::to_string(k), i);
                }
                store.setString("text", std::string(static_cast<std::size_t>(i % 300), 'x'));
                store.setInt("counter", i);
                store.flush();
                if (write(fds[1], &i, sizeof i) != sizeof i) _exit(1);
            }
        }
        close(fds[1]);
        std::this_thread::sleep_for(std::chrono::microseconds(2000 + random() % 30000));
        kill(child, SIGKILL);
        int status = 0;
        waitpid(child, &status, 0);
        ASSERT_TRUE(WIFSIGNALED(status));
        int value = 0;
        while (read(fds[0], &value, sizeof value) == sizeof value) lastReported = value;
        close(fds[0]);

        engine::clearLog();
        UserDefaults store;
        ASSERT_TRUE(store.open(dir.path()));
        ASSERT_FALSE(engine::logContains("unreadable"));
        int counter = store.getInt("counter", -1);
        ASSERT_GE(counter, lastReported);
        if (counter < 0) continue;  // killed before its first commit
        EXPECT_EQ(store.getString("text", "?"), std::string(counter % 300, 'x'));
        for (int k = 0; k < kKeys && k <= counter; ++k) {
            int expected = counter - ((counter - k) % kKeys);  // the last i <= counter with i%K==k
            ASSERT_EQ(store.getInt("key" + std::to_string(k), -1), expected) << "key" << k;
        }
        lastReported = counter;
    }
    EXPECT_GT(lastReported, 0);
    EXPECT_GE(rounds, 5);
}
