#include <gtest/gtest.h>

#include <fcntl.h>
#include <linux/capability.h>
#include <signal.h>
#include <sqlite3.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <random>
#include <set>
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

std::string slurp(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// While alive, this thread is bound by file permissions even as root (the effective
// CAP_DAC_OVERRIDE is dropped and then put back), so a read-only file is read-only here too.
class BoundByFilePermissions {
public:
    BoundByFilePermissions() {
        if (syscall(SYS_capget, &header_, saved_) != 0) return;
        __user_cap_data_struct reduced[2] = {saved_[0], saved_[1]};
        reduced[0].effective &= ~(1u << CAP_DAC_OVERRIDE);
        syscall(SYS_capset, &header_, reduced);
    }
    ~BoundByFilePermissions() { syscall(SYS_capset, &header_, saved_); }

private:
    __user_cap_header_struct header_{_LINUX_CAPABILITY_VERSION_3, 0};
    __user_cap_data_struct saved_[2] = {};
};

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
        store.setInt("coins", 6);  // replaces the value held for the next flush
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

// A database of another program (our table's name with other columns, or other tables beside
// none of ours) was adopted, and the store added its table beside them; it is moved aside,
// untouched.
TEST(UserDefaults, ForeignDatabaseIsMovedAside) {
    const char* ourTableAndAView =
        "CREATE TABLE defaults (key TEXT PRIMARY KEY NOT NULL, value) WITHOUT ROWID;"
        "CREATE VIEW everything AS SELECT * FROM defaults";
    const char* schemas[] = {"CREATE TABLE defaults (name TEXT)",
                             "CREATE TABLE notes (body TEXT); INSERT INTO notes VALUES ('mine')",
                             ourTableAndAView};
    for (const char* schema : schemas) {
        SCOPED_TRACE(schema);
        TempDir dir;
        sqlite3* db = nullptr;
        ASSERT_EQ(sqlite3_open(dir.file(UserDefaults::kFileName).c_str(), &db), SQLITE_OK);
        ASSERT_EQ(sqlite3_exec(db, schema, nullptr, nullptr, nullptr), SQLITE_OK);
        sqlite3_close(db);
        const std::string before = slurp(dir.file(UserDefaults::kFileName));
        engine::clearLog();
        UserDefaults store;
        EXPECT_TRUE(store.open(dir.path()));
        EXPECT_TRUE(engine::logContains("store unreadable, moved aside:"));
        store.setString("k", "v");
        EXPECT_EQ(store.getString("k", ""), "v");
        ASSERT_EQ(asideFiles(dir.path()), 1);
        for (const auto& entry : fs::directory_iterator(dir.path())) {
            const std::string name = entry.path().filename().string();
            if (name.find(".unreadable-") != std::string::npos && name.find("-wal") == name.npos) {
                EXPECT_TRUE(slurp(entry.path()) == before) << name << " was changed";
            }
        }
    }
}

// Within one UTC second the 101st copy moved aside overwrote the 100th; a copy now takes a
// name of its own however many are there. The fixture fills this second's and the next's first
// 101 names.
TEST(UserDefaults, MovedAsideCopiesNeverOverwriteEachOther) {
    TempDir dir;
    std::vector<std::string> earlier;
    const std::time_t now = std::time(nullptr);
    for (std::time_t second : {now, now + 1}) {
        std::tm utc{};
        gmtime_r(&second, &utc);
        char stamp[32];
        std::strftime(stamp, sizeof stamp, "%Y%m%d-%H%M%SZ", &utc);
        const std::string base = std::string(UserDefaults::kFileName) + ".unreadable-" + stamp;
        for (int n = 0; n <= 100; ++n) {
            earlier.push_back(n == 0 ? base : base + "-" + std::to_string(n));
            dir.write(earlier.back(), "copy " + earlier.back());
        }
    }
    dir.write(UserDefaults::kFileName, "the newest unreadable store");
    engine::clearLog();
    UserDefaults store;
    ASSERT_TRUE(store.open(dir.path()));
    for (const std::string& name : earlier) {
        ASSERT_EQ(slurp(dir.file(name)), "copy " + name);
    }
    EXPECT_EQ(asideFiles(dir.path()), static_cast<int>(earlier.size()) + 1);
    EXPECT_EQ(engine::logCount("store unreadable, moved aside:"), 1);
}

// A store locked by another process froze the exit save for the busy timeout once per key, and
// saved nothing. Now a save waits at most once, its values stay readable in memory, and the
// next save (the lock gone) writes them all.
TEST(UserDefaults, ALockedStoreWaitsOncePerSaveAndKeepsItsValues) {
    using Clock = std::chrono::steady_clock;
    constexpr int kTimeoutMs = 200;
    constexpr int kKeys = 70;
    TempDir dir;
    UserDefaults store;
    ASSERT_TRUE(store.open(dir.path()));
    store.setBusyTimeout(kTimeoutMs);
    store.setInt("coins", 1);
    ASSERT_TRUE(store.flush());

    sqlite3* other = nullptr;
    ASSERT_EQ(sqlite3_open(dir.file(UserDefaults::kFileName).c_str(), &other), SQLITE_OK);
    ASSERT_EQ(sqlite3_exec(other, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr), SQLITE_OK);
    engine::clearLog();
    const auto start = Clock::now();
    for (int k = 0; k < kKeys; ++k) store.setInt("key" + std::to_string(k), k);
    EXPECT_FALSE(store.flush());
    EXPECT_LT(Clock::now() - start, std::chrono::milliseconds(3 * kTimeoutMs));
    EXPECT_EQ(engine::logLines().size(), 1u);
    EXPECT_EQ(engine::logCount("store save failed: database is locked"), 1);
    EXPECT_TRUE(store.hasUnsavedValues());
    EXPECT_EQ(store.getInt("key69", -1), 69);
    EXPECT_FALSE(store.flush());  // nothing new: no second wait, no second line
    EXPECT_EQ(engine::logLines().size(), 1u);
    store.setInt("coins", 2);  // the next save tries again, still locked
    EXPECT_FALSE(store.flush());
    EXPECT_EQ(engine::logCount("store save failed"), 2);

    sqlite3_exec(other, "ROLLBACK", nullptr, nullptr, nullptr);
    sqlite3_close(other);
    store.setInt("coins", 3);
    EXPECT_TRUE(store.flush());
    EXPECT_FALSE(store.hasUnsavedValues());
    UserDefaults reader;
    ASSERT_TRUE(reader.open(dir.path()));
    EXPECT_EQ(reader.getInt("coins", -1), 3);
    for (int k = 0; k < kKeys; ++k) EXPECT_EQ(reader.getInt("key" + std::to_string(k), -1), k);
}

// A read-only store file once opened read-only and logged a write failure per key; it is found
// at open now, as a locked or unusable location is: one line, values kept in memory.
TEST(UserDefaults, AStoreThatCannotBeWrittenOpensInMemory) {
    TempDir readOnly, fifo, zero;
    {
        UserDefaults store;
        ASSERT_TRUE(store.open(readOnly.path()));
        store.setInt("coins", 40);
    }
    chmod(readOnly.file(UserDefaults::kFileName).c_str(), 0444);
    ASSERT_EQ(mkfifo(fifo.file(UserDefaults::kFileName).c_str(), 0600), 0);
    fs::create_symlink("/dev/null", zero.file(UserDefaults::kFileName));
    struct Case {
        const char* what;
        const TempDir& dir;
    };
    const Case cases[] = {
        {"a read-only file", readOnly}, {"a FIFO", fifo}, {"a link to /dev/null", zero}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        BoundByFilePermissions asAnyUser;
        engine::clearLog();
        UserDefaults store;
        EXPECT_FALSE(store.open(c.dir.path()));
        EXPECT_FALSE(store.isPersistent());
        for (int k = 0; k < 70; ++k) store.setInt("key" + std::to_string(k), k);
        EXPECT_FALSE(store.flush());
        EXPECT_TRUE(store.hasUnsavedValues());
        EXPECT_EQ(store.getInt("key69", -1), 69);
        EXPECT_EQ(engine::logLines().size(), 1u);
        EXPECT_EQ(engine::logCount("values will not persist"), 1);
        EXPECT_EQ(asideFiles(c.dir.path()), 0);
    }
    chmod(readOnly.file(UserDefaults::kFileName).c_str(), 0644);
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
