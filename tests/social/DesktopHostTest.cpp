/*
 * Runs the desktop host against real files: tests write JSON documents into a temporary social
 * folder, build a DesktopHost over it, and call it directly or, after setHost, through the bridge
 * functions the game uses. Fetches leave their answers in the host and raise shared loaded flags,
 * while a rating reward stays queued until applyHostRequests runs, called by hand or by a Director
 * frame after scheduleHostRequests. The installed host, clock, log, player and flags belong to the
 * whole process, so the fixture resets them around each test. Checks compare log lines as well as
 * answers, so where a test clears the log matters.
 */
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>
#include <thread>

#include <json/json.h>

#include "engine/core/Director.h"
#include "engine/core/Log.h"
#include "host/HostBridge.h"
#include "persistence/Achievement.h"
#include "persistence/GameClock.h"
#include "persistence/KoStorage.h"
#include "persistence/Player.h"
#include "persistence/StoreTest.h"
#include "platform/host/DesktopHost.h"

namespace {

// jsoncpp's stream operator throws on text that is not JSON, so a broken answer or outbox line
// fails the test with an exception instead of passing for an empty value.
Json::Value parse(const std::string& text) {
    Json::Value root;
    std::istringstream in(text);
    in >> root;
    return root;
}

// A file that cannot be opened reads as an empty string, so a missing file shows up as a failed
// comparison.
std::string slurp(const std::string& path) {
    std::ifstream in(path);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// Each line must be a complete JSON document by itself: a raw newline inside a record would split
// it in two and make parse throw.
std::vector<Json::Value> outboxLines(const std::string& path) {
    std::vector<Json::Value> lines;
    std::ifstream in(path);
    for (std::string line; std::getline(in, line);) lines.push_back(parse(line));
    return lines;
}

}  // namespace

// Gives each test an empty social folder below the store's temporary directory, with the
// process-wide state put back to a known start.
class DesktopHostTest : public StoreTest {
protected:
    // The base class goes first because the folder is made below its directory. The shared player
    // and achievement manager are dropped so that none of their state from an earlier test is
    // seen.
    void SetUp() override {
        StoreTest::SetUp();
        Player::purgeSharedPlayer();
        Achievement::purgeSharedManager();
        // A fixed time lets the outbox test compare the "time" member exactly.
        GameClock::set(1766448000);
        social = dir.path() + "/social";
        std::filesystem::create_directories(social);
        hostScoresLoaded = hostFriendListsLoaded = hostRequestsLoaded = 0;
        applyHostRequests();  // nothing left over from an earlier test
        // Cleared last, so lines logged by the steps above do not count towards a test's
        // expectations.
        engine::clearLog();
    }
    // The hosts are locals of the test bodies and are already destroyed here, so the pointer given
    // to setHost must be dropped before anything can reach the bridge again. The base class comes
    // last, mirroring SetUp.
    void TearDown() override {
        engine::Director::shared()->reset();
        setHost(nullptr);
        GameClock::useSystemTime();
        Player::purgeSharedPlayer();
        Achievement::purgeSharedManager();
        StoreTest::TearDown();
    }
    // Replaces the whole file, as the stream truncates it. The folder must already exist: a failed
    // open goes unreported here. The path is built from social at the time of the call, so
    // changing social redirects later writes.
    void write(const std::string& name, const std::string& text) {
        std::ofstream(social + "/" + name, std::ios::binary) << text;
    }
    // A complete, valid folder for user 100. Both requests come from user 200, so a test can tell
    // whether requests are matched by their own id or by their sender.
    void writeLoggedInFolder() {
        write("user.json", R"({"id": "100", "name": "Ada"})");
        write("scores.json",
              R"({"data": [{"user": {"name": "Ada", "id": "100"}, "score": 5000},
                           {"user": {"name": "Bo", "id": "200"}, "score": 70}]})");
        write("friends.json",
              R"({"data": [{"name": "Bo", "uid": 200}, {"name": "Cy", "uid": 300}]})");
        write("requests.json", R"({"data": [{"id": "r1", "from": {"id": "200", "name": "Bo"}},
                                            {"id": "r2", "from": {"id": "200", "name": "Bo"}}]})");
    }
    std::string outbox() const { return social + "/outbox.jsonl"; }

    // The folder the helpers write to. A host takes its folder from its own config, so the two
    // must be kept in step when a test changes this.
    std::string social;
};

TEST_F(DesktopHostTest, AnswersFromTheFolderThroughTheBridge) {
    writeLoggedInFolder();
    // The config values are, in order, the social folder, the web page address, the rating address
    // and whether a browser is really started. An optional fifth value caps the size of a document
    // in bytes.
    DesktopHost host({social, "", "", false});
    setHost(&host);
    EXPECT_TRUE(facebook_IsSessionValidJNI());
    EXPECT_EQ(facebook_getCurrentUserUIDJNI(), "100");
    EXPECT_EQ(facebook_getScoresResponseJNI(), "");  // nothing before the fetch
    facebook_showFriendListsJNI();
    facebook_showScoresJNI();
    facebook_showRequestsJNI();
    EXPECT_EQ(hostScoresLoaded.load(), 1);
    EXPECT_EQ(hostFriendListsLoaded.load(), 1);
    EXPECT_EQ(hostRequestsLoaded.load(), 1);
    Json::Value scores = parse(facebook_getScoresResponseJNI());
    ASSERT_EQ(scores["data"].size(), 2u);
    EXPECT_EQ(scores["data"][1]["user"]["id"].asString(), "200");
    EXPECT_EQ(scores["data"][0]["score"].asInt(), 5000);
    // Friend ids are numbers under "uid", while scores and requests carry ids as strings.
    EXPECT_EQ(parse(facebook_getFriendListsResponseJNI())["data"][1]["uid"].asInt64(), 300);
    EXPECT_EQ(parse(facebook_getRequestsResponseJNI())["data"].size(), 2u);
    // Well-formed documents must leave no complaint in the log.
    EXPECT_FALSE(engine::logContains("social:"));
}

TEST_F(DesktopHostTest, WithoutAFolderThePlayerIsNotLoggedIn) {
    DesktopHost host({dir.path() + "/nowhere", "", "", false});
    setHost(&host);
    EXPECT_FALSE(facebook_IsSessionValidJNI());
    EXPECT_EQ(facebook_getCurrentUserUIDJNI(), "");
    facebook_showScoresJNI();
    // The fetch still reports itself finished, with an empty list as its answer, so a caller
    // waiting for the flag is not left hanging.
    EXPECT_EQ(hostScoresLoaded.load(), 1);
    EXPECT_EQ(parse(facebook_getScoresResponseJNI())["data"].size(), 0u);
    facebook_sendRequestJNI("200", 0);
    EXPECT_TRUE(engine::logContains("social: not logged in; sendRequest dropped"));
    // Neither the fetch nor the dropped request may create the folder as a side effect.
    EXPECT_FALSE(std::filesystem::exists(dir.path() + "/nowhere"));

    // The folder appears later: a login picks it up.
    social = dir.path() + "/nowhere";
    std::filesystem::create_directories(social);
    writeLoggedInFolder();
    // The same host object reads user.json again at login, so it need not be rebuilt once the
    // folder exists.
    facebook_loginJNI();
    EXPECT_TRUE(facebook_IsSessionValidJNI());
}

TEST_F(DesktopHostTest, UserSaidLoggedOutLogsInAtTheFirstLogin) {
    writeLoggedInFolder();
    write("user.json", R"({"id": "100", "name": "Ada", "loggedIn": false})");
    DesktopHost host({social, "", "", false});
    setHost(&host);
    EXPECT_FALSE(facebook_IsSessionValidJNI());
    EXPECT_EQ(facebook_getCurrentUserUIDJNI(), "");
    // The line is written while the host is built; asking for the session and user id afterwards
    // adds no second one.
    EXPECT_EQ(engine::logCount("social: user.json says logged out; the first login logs in"), 1);
    facebook_loginJNI();
    EXPECT_TRUE(facebook_IsSessionValidJNI());
    EXPECT_EQ(facebook_getCurrentUserUIDJNI(), "100");

    // A "loggedIn" that is not a boolean is reported and otherwise ignored: the valid id alone
    // makes the player logged in.
    write("user.json", R"({"id": "100", "loggedIn": "no"})");
    engine::clearLog();
    // user.json is read in the constructor, so the log has to be cleared before this line, not
    // after it.
    DesktopHost unsure({social, "", "", false});
    EXPECT_TRUE(unsure.isSessionValid());
    EXPECT_EQ(engine::logCount("social: user.json: \"loggedIn\" is not true or false"), 1);
}

TEST_F(DesktopHostTest, NoHostInstalledAnswersNothing) {
    setHost(nullptr);
    EXPECT_FALSE(facebook_IsSessionValidJNI());
    EXPECT_EQ(facebook_getScoresResponseJNI(), "");
    EXPECT_EQ(facebook_getCurrentUserUIDJNI(), "");
    facebook_loginJNI();
    rateAppJNI();
    // If rateAppJNI had queued a reward without a host, this call would pay it and the check below
    // would fail.
    applyHostRequests();
    EXPECT_FALSE(Player::sharedPlayer()->isGameRated);
}

TEST_F(DesktopHostTest, MalformedDocumentsAreLoggedAndEmptied) {
    struct Case {
        const char* what;
        const char* scores;
        unsigned kept;
        const char* logLine;
    };
    // Must outlive the table, which keeps only a pointer to its characters.
    const std::string deep = std::string(5000, '[') + std::string(5000, ']');
    // In the last case six entries are listed: a bare number, a user that is a string, a score
    // that is text, a score of 1e12 that does not fit an int, a numeric user id, and one good
    // entry. Five are dropped and one is kept.
    const Case cases[] = {
        {"not JSON", "{\"data\": [", 0, "scores.json is not a document"},
        {"no data list", R"({"data": {"a": 1}})", 0, "scores.json is not a document"},
        {"a list at the top", R"([1, 2])", 0, "scores.json is not a document"},
        {"deep nesting", deep.c_str(), 0, "scores.json is not a document"},
        {"wrong entry shapes",
         R"({"data": [3, {"user": "Ada"}, {"score": "lots"}, {"score": 1e12},
                      {"user": {"id": 7}}, {"user": {"name": "Ok", "id": "9"}, "score": 4}]})",
         1, "scores.json: 5 malformed entries dropped"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        writeLoggedInFolder();
        write("scores.json", c.scores);
        DesktopHost host({social, "", "", false});
        // Cleared after the constructor, so only the lines of the fetch itself are counted.
        engine::clearLog();
        host.showScores();
        // Still 1 on each pass although nothing resets it in the loop, so the value marks a
        // finished load and does not count loads.
        EXPECT_EQ(hostScoresLoaded.load(), 1);
        Json::Value scores = parse(host.getScoresResponse());
        EXPECT_EQ(scores["data"].size(), c.kept);
        // One line per document, however many of its entries were dropped.
        EXPECT_EQ(engine::logCount(c.logLine), 1);
    }

    // The id must be a string. A number counts as no id, and so as not logged in.
    write("user.json", R"({"id": 42})");
    engine::clearLog();
    DesktopHost host({social, "", "", false});
    EXPECT_FALSE(host.isSessionValid());
    EXPECT_EQ(engine::logCount("social: user.json has no user id; not logged in"), 1);

    writeLoggedInFolder();
    // The first entry fails on a text uid and the second on a numeric name. The third stays,
    // although its uid needs more than 32 bits.
    write("friends.json", R"({"data": [{"name": "Big", "uid": "12"}, {"name": 5, "uid": 3},
                                       {"name": "Ok", "uid": 1234567890123}]})");
    std::filesystem::remove(social + "/requests.json");
    DesktopHost second({social, "", "", false});
    engine::clearLog();
    second.showFriendLists();
    second.showRequests();
    EXPECT_EQ(parse(second.getFriendListsResponse())["data"].size(), 1u);
    EXPECT_EQ(engine::logCount("friends.json: 2 malformed entries dropped"), 1);
    EXPECT_EQ(
        engine::logCount("social: no requests.json in " + social + "; answering an empty list"), 1);
}

// A folder, a FIFO or a link to /dev/zero in place of a document once aborted the game, hung it
// or ate its memory; now each is one line and the answer for no document, as is a document above
// the size cap.
TEST_F(DesktopHostTest, DocumentsThatAreNotSmallRegularFilesAreRefused) {
    using Make = void (*)(const std::string& path);
    // The makers capture nothing, so the lambdas in the table convert to plain function pointers.
    struct Kind {
        const char* what;
        Make make;
        const char* logged;
    };
    const Kind kinds[] = {
        {"a folder", [](const std::string& p) { std::filesystem::create_directory(p); },
         "is not a regular file"},
        {"a FIFO", [](const std::string& p) { mkfifo(p.c_str(), 0600); }, "is not a regular file"},
        {"a link to /dev/zero",
         [](const std::string& p) { std::filesystem::create_symlink("/dev/zero", p); },
         "is not a regular file"},
        {"a document above the cap",
         [](const std::string& p) {
             // Valid JSON with a user id and a data list, so it would be accepted in any role here
             // if the 600 spaces did not take it past the 512 byte cap.
             std::ofstream(p) << R"({"id": "100", "data": [], "pad": ")" << std::string(600, ' ')
                              << "\"}";
         },
         "is larger than 512 bytes"},
    };
    for (const Kind& kind : kinds) {
        SCOPED_TRACE(kind.what);
        // The old entry must go first, since creating a folder, FIFO or link fails when the name
        // is taken. remove_all deletes a link itself and not its target, and does not mind that
        // the outbox is absent at first.
        auto replace = [&](const char* file) {
            std::filesystem::remove_all(social + "/" + file);
            kind.make(social + "/" + file);
        };
        auto freshFolder = [&] {
            std::filesystem::remove_all(social);
            std::filesystem::create_directories(social);
            writeLoggedInFolder();
        };
        // The cap is small enough for a short test file to exceed it, yet leaves room for the
        // ordinary documents of writeLoggedInFolder.
        DesktopHostConfig config{social, "", "", false, 512};

        freshFolder();
        replace(DesktopHost::kUserFile);
        engine::clearLog();
        DesktopHost loggedOut(config);
        EXPECT_FALSE(loggedOut.isSessionValid());
        EXPECT_EQ(
            engine::logCount(std::string("social: user.json ") + kind.logged + "; not logged in"),
            1);
        // The refusal is the only line: no second complaint about a missing user id follows it.
        EXPECT_EQ(engine::logLines().size(), 1u);

        // The previous step spoiled user.json; this one needs a valid login so that the later
        // documents are reached at all.
        freshFolder();
        replace(DesktopHost::kFriendsFile);
        replace(DesktopHost::kOutboxFile);
        DesktopHost host(config);
        ASSERT_TRUE(host.isSessionValid());
        engine::clearLog();
        host.showFriendLists();
        EXPECT_EQ(parse(host.getFriendListsResponse())["data"].size(), 0u);
        EXPECT_EQ(engine::logCount(std::string("social: friends.json ") + kind.logged +
                                   "; answering an empty list"),
                  1);
        // The outbox is read here to find the requests already answered. When it is refused, both
        // requests are offered instead of none.
        host.showRequests();
        EXPECT_EQ(parse(host.getRequestsResponse())["data"].size(), 2u);
        EXPECT_EQ(engine::logCount(std::string("social: outbox.jsonl ") + kind.logged +
                                   "; no request counts as answered"),
                  1);
        // One line for friends.json and one for the outbox.
        EXPECT_EQ(engine::logLines().size(), 2u);

        replace(DesktopHost::kRequestsFile);
        engine::clearLog();
        host.showRequests();
        EXPECT_EQ(parse(host.getRequestsResponse())["data"].size(), 0u);
        // The outbox is still refused at this point, so only the line about requests.json is
        // counted and no total is checked.
        EXPECT_EQ(engine::logCount(std::string("social: requests.json ") + kind.logged), 1);
    }
}

// The outbox is written only when it is a regular file: a FIFO in its place is not waited on.
TEST_F(DesktopHostTest, AnOutboxThatIsNotARegularFileIsNotWritten) {
    writeLoggedInFolder();
    // Opening a FIFO for writing normally blocks until a reader appears, and this test has none,
    // so a host that simply opened it would hang.
    ASSERT_EQ(mkfifo(outbox().c_str(), 0600), 0);
    DesktopHost host({social, "", "", false});
    engine::clearLog();
    const std::string refused = "social: cannot write " + outbox() + ": not a regular file";
    host.sendRequest("200", 0);
    EXPECT_EQ(engine::logCount(refused), 1);
    std::filesystem::remove(outbox());
    // The link leads to a device that opens for writing but fails each write as if the disk were
    // full. The message must still be about the file type, which shows the refusal comes before
    // any write.
    std::filesystem::create_symlink("/dev/full", outbox());
    host.sendRequest("200", 0);
    // The refusal is logged for each send, not just once per host.
    EXPECT_EQ(engine::logCount(refused), 2);
}

// A request id that is not UTF-8 came back from the game re-encoded, so the outbox never
// matched it and the gift was offered on every run. Such ids are dropped; every other id
// answered once stays answered.
TEST_F(DesktopHostTest, ARequestAnsweredOnceIsNeverOfferedAgain) {
    writeLoggedInFolder();
    // The first id holds a raw 0xff byte and the second a lone low surrogate, so neither is valid
    // text and both are dropped. The third holds an accented letter, a NUL and a newline, the
    // fourth a proper surrogate pair; both must survive the trip to the game and back unchanged.
    write("requests.json",
          "{\"data\": [{\"id\": \"r\xff\x01\", \"from\": {\"id\": \"200\"}},"
          " {\"id\": \"r\\udc00\", \"from\": {\"id\": \"200\"}},"
          " {\"id\": \"r\xc3\xa9\\u0000\\n\", \"from\": {\"id\": \"200\"}},"
          " {\"id\": \"r\\ud83d\\ude00\", \"from\": {\"id\": \"200\"}}]}");
    {
        DesktopHost host({social, "", "", false});
        engine::clearLog();
        host.showRequests();
        EXPECT_EQ(engine::logCount("social: requests.json: 2 malformed entries dropped"), 1);
        Json::Value offered = parse(host.getRequestsResponse())["data"];
        ASSERT_EQ(offered.size(), 2u);
        // asString keeps the embedded NUL, so the id handed back is the full one. Each deletion is
        // recorded in the outbox that the next fetch consults.
        for (const Json::Value& request : offered) host.deleteRequest(request["id"].asString());
        host.showRequests();
        EXPECT_EQ(parse(host.getRequestsResponse())["data"].size(), 0u);
    }
    // The first host is gone by now, so this one can know the answered ids only from the outbox
    // file.
    DesktopHost nextRun({social, "", "", false});
    nextRun.showRequests();
    EXPECT_EQ(parse(nextRun.getRequestsResponse())["data"].size(), 0u);
}

TEST_F(DesktopHostTest, WhatTheGameSendsGoesToTheOutbox) {
    writeLoggedInFolder();
    DesktopHost host({social, "", "", false});
    setHost(&host);
    // Pasted into a record without escaping, this would close the string, add a second "call"
    // member and break the line.
    const std::string hostile = "200\",\"call\":\"x\n";
    facebook_postScoreJNI(5000, 5000);
    facebook_sendRequestJNI(hostile, 0);
    facebook_deleteRequestJNI("r1");
    facebook_postToWallJNI(5000, 0);
    std::vector<Json::Value> lines = outboxLines(outbox());
    // Four calls give exactly four lines, so the newline in the hostile id was escaped.
    ASSERT_EQ(lines.size(), 4u);
    EXPECT_EQ(lines[0]["call"].asString(), "postScore");
    EXPECT_EQ(lines[0]["score"].asInt(), 5000);
    EXPECT_EQ(lines[0]["scoreAgain"].asInt(), 5000);
    EXPECT_EQ(lines[0]["time"].asInt64(), 1766448000);
    EXPECT_EQ(lines[1]["call"].asString(), "sendRequest");
    EXPECT_EQ(lines[1]["to"].asString(), hostile);
    EXPECT_EQ(lines[1]["kind"].asInt(), 0);
    EXPECT_EQ(lines[2]["id"].asString(), "r1");
    EXPECT_EQ(lines[3]["call"].asString(), "postToWall");
    EXPECT_EQ(lines[3]["type"].asInt(), 0);

    // A deleted request stays deleted, in this run and the next.
    facebook_showRequestsJNI();
    Json::Value requests = parse(facebook_getRequestsResponseJNI());
    ASSERT_EQ(requests["data"].size(), 1u);
    // Only the deleted id is gone; the other request from the same sender stays.
    EXPECT_EQ(requests["data"][0]["id"].asString(), "r2");
    DesktopHost next({social, "", "", false});
    next.showRequests();
    EXPECT_EQ(parse(next.getRequestsResponse())["data"].size(), 1u);
}

TEST_F(DesktopHostTest, RatingPaysOnceOnTheNextFrame) {
    DesktopHost host({social, "", "https://example.com/rate", false});
    setHost(&host);
    // Ties applyHostRequests to the Director, so drawing a frame pays queued rewards.
    scheduleHostRequests();
    auto frame = [] { engine::Director::shared()->drawScene(1.0f / 60); };
    rateAppJNI();
    // With the browser switched off the address is only recorded, and the rating still counts.
    EXPECT_EQ(host.requestedPages(), std::vector<std::string>{"https://example.com/rate"});
    Player* player = Player::sharedPlayer();
    EXPECT_FALSE(player->isGameRated);  // paid by the frame, not by the callback
    frame();
    EXPECT_TRUE(player->isGameRated);
    EXPECT_EQ(player->coins, 10000);
    // The payment reaches storage in the same frame, so it does not depend on a later save.
    EXPECT_TRUE(KoStorage::sharedManager()->getBoolForKey("isGameRated"));
    EXPECT_EQ(KoStorage::sharedManager()->getIntForKey("coins"), 10000);

    rateAppJNI();
    frame();
    // The second frame would expose a reward that was queued again or left in the queue.
    frame();
    EXPECT_EQ(player->coins, 10000);
    EXPECT_TRUE(engine::logContains("appRated: the game was already rated, no reward"));
}

TEST_F(DesktopHostTest, RatingFromAnotherThreadIsPaidOnTheMainThread) {
    // The callbacks only leave a note for the main thread. The join makes sure both reports are in
    // before anything is applied.
    std::thread hostThread([] {
        hostAppRated();
        hostAppRated();  // a host that reports twice pays once
        hostLoadedRequests();
    });
    hostThread.join();
    EXPECT_EQ(hostRequestsLoaded.load(), 1);
    // Starting from 5 shows that the reward is added to the balance and does not replace it: 5 +
    // 10000 = 10005.
    Player::sharedPlayer()->coins = 5;
    applyHostRequests();
    EXPECT_EQ(Player::sharedPlayer()->coins, 10005);
    applyHostRequests();
    EXPECT_EQ(Player::sharedPlayer()->coins, 10005);
}

TEST_F(DesktopHostTest, WebPageUsesTheBuildDefaultUnlessOverridden) {
    DesktopHost byDefault({social, "", "", false});
    byDefault.openURL();
    EXPECT_EQ(byDefault.requestedPages(),
              std::vector<std::string>{DesktopHost::defaultWebPageUrl()});
    // A value starting with a dash would be read by the opener as an option, so it is refused
    // before being recorded as a requested page.
    DesktopHost overridden({social, "-e; rm -rf /", "", false});
    overridden.openURL();
    EXPECT_TRUE(overridden.requestedPages().empty());
    EXPECT_TRUE(engine::logContains("not a web address, not opened: -e; rm -rf /"));
}

// A stand-in xdg-open on PATH records its arguments and where its standard input points.
TEST_F(DesktopHostTest, BrowserStartsDetachedWithTheAddressAsOneArgument) {
    std::string bin = dir.path() + "/bin";
    std::filesystem::create_directories(bin);
    std::string record = dir.path() + "/opened.txt";
    // The script sets its own PATH because it inherits one holding only this folder, where mv and
    // readlink are not found. It writes to a temporary name and renames it, so the wait below
    // cannot see a half-written record.
    std::ofstream(bin + "/xdg-open")
        << "#!/bin/sh\nPATH=/usr/bin:/bin\n"
           "{ echo \"$#\"; echo \"$1\"; readlink /proc/self/fd/0; } > "
        << record << ".tmp && mv " << record << ".tmp " << record << "\n";
    chmod((bin + "/xdg-open").c_str(), 0755);
    std::string savedPath = std::getenv("PATH") ? std::getenv("PATH") : "";
    setenv("PATH", bin.c_str(), 1);
    // A shell would split this at the space and the semicolon and run the command in brackets. It
    // must arrive as one untouched argument.
    const std::string url = "https://example.com/a b;$(touch x)&c=1";
    DesktopHost host({social, url, "", true});
    host.openURL();
    // Put back at once, so the opener has to be looked up during the call itself.
    setenv("PATH", savedPath.c_str(), 1);
    // openURL does not wait for the opener, so the record is polled for up to 5 seconds (500 waits
    // of 10 ms).
    for (int i = 0; i < 500 && !std::filesystem::exists(record); ++i) {
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    EXPECT_EQ(slurp(record), "1\n" + url + "\n/dev/null\n");

    setenv("PATH", (dir.path() + "/empty").c_str(), 1);
    engine::clearLog();
    host.openURL();
    setenv("PATH", savedPath.c_str(), 1);
    EXPECT_EQ(engine::logCount("xdg-open not found; cannot open https://example.com/a b"), 1);
    // A page is recorded as requested even when no opener was found.
    EXPECT_EQ(host.requestedPages().size(), 2u);
}

// In a window the rating pays only when the opener started: not with xdg-open missing, nor
// with an address the system refuses to pass (longer than one argument may be).
TEST_F(DesktopHostTest, RatingInAWindowPaysOnlyWhenThePageOpens) {
    std::string bin = dir.path() + "/bin";
    std::filesystem::create_directories(bin);
    std::ofstream(bin + "/xdg-open") << "#!/bin/sh\nexit 0\n";
    chmod((bin + "/xdg-open").c_str(), 0755);
    const std::string savedPath = std::getenv("PATH") ? std::getenv("PATH") : "";
    // 200,020 characters, above the 131,072 bytes Linux usually allows for a single argument, so
    // starting the program fails although xdg-open exists.
    const std::string tooLong = "https://example.com/" + std::string(200000, 'a');
    struct Case {
        const char* what;
        std::string path, url;
        int coins;
        const char* logged;
    };
    // The paying case comes last, so the two that must leave 0 coins run before anything has been
    // paid.
    const Case cases[] = {
        {"xdg-open missing", dir.path() + "/empty", "https://example.com/rate", 0,
         "xdg-open not found; no reward; cannot open https://example.com/rate"},
        {"an address too long to pass", bin, tooLong, 0,
         "(Argument list too long); no reward: https://example.com/aaa"},
        {"the page opens", bin, "https://example.com/rate", 10000, nullptr},
    };
    scheduleHostRequests();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Player::purgeSharedPlayer();
        DesktopHost host({social, "", c.url, true});
        setHost(&host);
        setenv("PATH", c.path.c_str(), 1);
        engine::clearLog();
        rateAppJNI();
        setenv("PATH", savedPath.c_str(), 1);
        // PATH is already restored here: whether to pay was settled inside rateAppJNI, and the
        // frame only carries it out.
        engine::Director::shared()->drawScene(1.0f / 60);
        EXPECT_EQ(Player::sharedPlayer()->coins, c.coins);
        if (c.logged) {
            EXPECT_EQ(engine::logCount(c.logged), 1);
            EXPECT_EQ(engine::logLines().size(), 1u);
        }
        // The host dies at the end of this pass, so the bridge must let go of it first.
        setHost(nullptr);
    }
}
