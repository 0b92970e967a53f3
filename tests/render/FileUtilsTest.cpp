#include <gtest/gtest.h>
#include <pwd.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>

#include "engine/core/Log.h"
#include "engine/files/FileUtils.h"
#include "support/TempDir.h"

using engine::FileUtils;

class FileUtilsTest : public testing::Test {
protected:
    void SetUp() override {
        engine::setLogToStderr(false);
        engine::clearLog();
        first.write("a.txt", "first");
        second.write("a.txt", "second");
        second.write("sub/b.txt", "bee");
        files.setResourceDirectory(first.path());
        files.addSearchPath(second.path());
    }
    void TearDown() override { files.setResourceDirectory(saved.front()); }

    FileUtils& files = FileUtils::shared();
    std::vector<std::string> saved = FileUtils::shared().searchPaths();
    TempDir first, second;
};

TEST_F(FileUtilsTest, FindsResourcesAlongTheSearchPathInOrder) {
    EXPECT_EQ(files.fullPath("a.txt"), first.path() + "/a.txt");
    EXPECT_EQ(files.readText("a.txt"), "first");
    EXPECT_EQ(files.readText("sub/b.txt"), "bee");
    EXPECT_EQ(files.readText(second.path() + "/a.txt"), "second");  // absolute paths stand
    EXPECT_TRUE(files.exists("sub/b.txt"));
    EXPECT_FALSE(files.exists("sub"));  // a folder is no resource
    EXPECT_EQ(engine::logLines().size(), 0u);
}

TEST_F(FileUtilsTest, MissingOrEscapingNamesLogOnceAndReadEmpty) {
    const char* names[] = {"nothing.png", "../a.txt", "sub/../../a.txt", ""};
    for (const char* name : names) {
        SCOPED_TRACE(name);
        engine::clearLog();
        EXPECT_EQ(files.fullPath(name), name);  // unchanged when not found
        EXPECT_TRUE(files.readFile(name).empty());
        EXPECT_EQ(engine::logLines().size(), 1u);
        EXPECT_EQ(engine::logCount(std::string("missing resource: ") + name), 1);
    }
}

TEST_F(FileUtilsTest, EmptyFileReadsEmptyWithoutComplaint) {
    first.write("empty.csv", "");
    EXPECT_TRUE(files.readFile("empty.csv").empty());
    EXPECT_EQ(engine::logLines().size(), 0u);
}

// A picture in the pack linked to /etc/passwd used to be read; a link that stays inside the
// pack is still followed.
TEST_F(FileUtilsTest, SymlinksOutOfThePackAreRefusedAsClimbingNamesAre) {
    TempDir outside;
    const std::string secret = outside.write("secret.txt", "root:x:0:0");
    std::filesystem::create_symlink(secret, first.file("leak.png"));
    std::filesystem::create_symlink(outside.path(), first.file("up"));
    std::filesystem::create_symlink("a.txt", first.file("alias.txt"));
    for (const char* name : {"leak.png", "up/secret.txt"}) {
        SCOPED_TRACE(name);
        engine::clearLog();
        EXPECT_TRUE(files.readFile(name).empty());
        EXPECT_FALSE(files.exists(name));
        EXPECT_EQ(engine::logCount(std::string("missing resource: ") + name), 1);
    }
    EXPECT_EQ(files.readText("alias.txt"), "first");
}

// Anything but a regular file of at most the cap is refused on the opened descriptor: a folder
// once aborted the game, a FIFO hung it, a link to /dev/zero ate its memory.
TEST(FileUtils, CappedReaderTakesOnlyRegularFilesUpToTheCap) {
    TempDir dir;
    dir.write("small.json", "{}");
    dir.write("ten.bin", std::string(10, 'x'));
    std::filesystem::create_directories(dir.file("folder.json"));
    ASSERT_EQ(mkfifo(dir.file("fifo.json").c_str(), 0600), 0);
    std::filesystem::create_symlink("/dev/zero", dir.file("zero.json"));
    std::filesystem::create_symlink(dir.file("small.json"), dir.file("link.json"));
    struct Case {
        const char* name;
        size_t cap;
        engine::FileRead result;
        const char* bytes;
    };
    const Case cases[] = {
        {"small.json", 1024, engine::FileRead::ok, "{}"},
        {"link.json", 1024, engine::FileRead::ok, "{}"},
        {"ten.bin", 10, engine::FileRead::ok, "xxxxxxxxxx"},
        {"ten.bin", 9, engine::FileRead::tooLarge, ""},
        {"folder.json", 1024, engine::FileRead::notRegularFile, ""},
        {"fifo.json", 1024, engine::FileRead::notRegularFile, ""},
        {"zero.json", 1024, engine::FileRead::notRegularFile, ""},
        {"none.json", 1024, engine::FileRead::missing, ""},
        {"small.json/x", 1024, engine::FileRead::missing, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::string bytes = "left over";
        EXPECT_EQ(FileUtils::readRegularFile(dir.file(c.name), c.cap, bytes), c.result);
        EXPECT_EQ(bytes, c.bytes);
    }
    EXPECT_EQ(FileUtils::describe(engine::FileRead::tooLarge, 9), "larger than 9 bytes");
    EXPECT_EQ(FileUtils::describe(engine::FileRead::notRegularFile, 9), "not a regular file");
}

TEST_F(FileUtilsTest, ResourcesAboveTheCapAreLoggedAndReadEmpty) {
    const size_t savedCap = files.maxFileBytes();
    first.write("big.png", std::string(100, 'x'));
    files.setMaxFileBytes(99);
    engine::FileRead outcome = engine::FileRead::ok;
    EXPECT_TRUE(files.readFile("big.png", &outcome).empty());
    EXPECT_EQ(outcome, engine::FileRead::tooLarge);
    EXPECT_EQ(engine::logCount("missing resource: big.png (larger than 99 bytes)"), 1);
    files.setMaxFileBytes(100);
    EXPECT_EQ(files.readFile("big.png", &outcome).size(), 100u);
    EXPECT_EQ(outcome, engine::FileRead::ok);
    files.setMaxFileBytes(savedCap);
}

// While alive, files this process writes are limited to `bytes` (EFBIG past it, SIGXFSZ
// ignored), as a full disk would stop them.
class FileSizeLimit {
public:
    explicit FileSizeLimit(rlim_t bytes) {
        getrlimit(RLIMIT_FSIZE, &saved_);
        previous_ = signal(SIGXFSZ, SIG_IGN);
        rlimit limited{bytes, saved_.rlim_max};
        setrlimit(RLIMIT_FSIZE, &limited);
    }
    ~FileSizeLimit() {
        setrlimit(RLIMIT_FSIZE, &saved_);
        signal(SIGXFSZ, previous_);
    }

private:
    rlimit saved_{};
    sighandler_t previous_ = SIG_DFL;
};

// A screenshot onto a full disk once left a 0-byte file and counted as saved: the writer now
// checks every step, and a failure leaves the old file and no partial one.
TEST(FileUtils, ReplacingAFileLeavesNoPartFileWhenAWriteFails) {
    TempDir dir;
    const std::string target = dir.write("shot.png", "the old picture");
    const std::string picture(4096, 'p');
    std::string error;
    {
        FileSizeLimit fullDisk(1000);
        EXPECT_FALSE(FileUtils::writeFileReplacing(target, picture, error));
    }
    EXPECT_EQ(error, "File too large");
    EXPECT_EQ(FileUtils::shared().readText(target), "the old picture");
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir.path()), {}), 1);

    EXPECT_FALSE(FileUtils::writeFileReplacing("/dev/full", picture, error));
    EXPECT_EQ(error, "not a regular file");
    struct stat device {};
    ASSERT_EQ(stat("/dev/full", &device), 0);
    EXPECT_TRUE(S_ISCHR(device.st_mode));  // not replaced by a file
    EXPECT_FALSE(FileUtils::writeFileReplacing(dir.file("none/shot.png"), picture, error));

    EXPECT_TRUE(FileUtils::writeFileReplacing(target, picture, error)) << error;
    EXPECT_EQ(FileUtils::shared().readText(target), picture);
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir.path()), {}), 1);
}

// Each line lands on a line of its own, even after a line cut short (the fuzzer found the next
// outbox entry swallowed by such a line), and only in a regular file.
TEST(FileUtils, AppendedLinesStayWholeInARegularFile) {
    TempDir dir;
    std::string error;
    const std::string log = dir.file("log.jsonl");
    EXPECT_TRUE(FileUtils::appendLineToRegularFile(log, "a", error));
    EXPECT_TRUE(FileUtils::appendLineToRegularFile(log, "b", error));
    EXPECT_EQ(FileUtils::shared().readText(log), "a\nb\n");
    dir.write("cut.jsonl", "{\"call\":\"del");
    EXPECT_TRUE(FileUtils::appendLineToRegularFile(dir.file("cut.jsonl"), "{}", error));
    EXPECT_EQ(FileUtils::shared().readText(dir.file("cut.jsonl")), "{\"call\":\"del\n{}\n");
    ASSERT_EQ(mkfifo(dir.file("fifo").c_str(), 0600), 0);
    EXPECT_FALSE(FileUtils::appendLineToRegularFile(dir.file("fifo"), "x", error));
    EXPECT_FALSE(FileUtils::appendLineToRegularFile("/dev/null", "x", error));
    EXPECT_EQ(error, "not a regular file");
    {
        FileSizeLimit fullDisk(5);
        EXPECT_FALSE(FileUtils::appendLineToRegularFile(log, "more", error));
    }
}

TEST(FileUtils, SiblingNamesStayBesideTheirFile) {
    EXPECT_EQ(FileUtils::siblingName("sheets/tiles.plist", "tiles.png"), "sheets/tiles.png");
    EXPECT_EQ(FileUtils::siblingName("tiles.plist", "tiles.png"), "tiles.png");
    EXPECT_EQ(FileUtils::siblingName("/abs/font.fnt", "page.png"), "/abs/page.png");
    EXPECT_EQ(FileUtils::siblingName("a.plist", "../secret.png"), "");
    EXPECT_EQ(FileUtils::siblingName("a.plist", "/etc/passwd"), "");
    EXPECT_EQ(FileUtils::siblingName("a.plist", ""), "");
}

TEST(FileUtils, WritableDirectoryIsCreatedWhenFirstAskedFor) {
    TempDir temp;
    std::string dir = temp.path() + "/data/lumora";
    FileUtils::shared().setWritableDirectory(dir + "/");
    EXPECT_EQ(FileUtils::shared().writableDirectory(), dir);
    EXPECT_TRUE(std::filesystem::is_directory(dir));
}

// The default writable directory is always absolute: XDG_DATA_HOME when it is absolute, else the
// home from HOME or, when HOME is unset or relative, from the password database.
TEST(FileUtils, DefaultWritableDirectoryIsAbsoluteWhateverTheEnvironment) {
    struct Case {
        const char* home;  // null: unset
        const char* dataHome;
        const char* expected;  // %h: the password database's home
    };
    const std::string passwordHome = getpwuid(getuid())->pw_dir;
    const Case cases[] = {
        {"/h", "/x", "/x/game"},
        {"/h", "relative", "/h/.local/share/game"},
        {nullptr, nullptr, "%h/.local/share/game"},
        {"relative", "", "%h/.local/share/game"},
    };
    const char* savedHome = getenv("HOME");
    const std::string home = savedHome ? savedHome : "";
    const char* savedData = getenv("XDG_DATA_HOME");
    const std::string data = savedData ? savedData : "";
    FileUtils::shared().setApplicationName("game");
    for (const Case& c : cases) {
        std::string expected = c.expected;
        if (expected.rfind("%h", 0) == 0) expected.replace(0, 2, passwordHome);
        SCOPED_TRACE(expected);
        c.home ? setenv("HOME", c.home, 1) : unsetenv("HOME");
        c.dataHome ? setenv("XDG_DATA_HOME", c.dataHome, 1) : unsetenv("XDG_DATA_HOME");
        EXPECT_EQ(FileUtils::shared().defaultWritableDirectory(), expected);
    }
    savedHome ? setenv("HOME", home.c_str(), 1) : unsetenv("HOME");
    savedData ? setenv("XDG_DATA_HOME", data.c_str(), 1) : unsetenv("XDG_DATA_HOME");
    FileUtils::shared().restoreDefaults();
}
