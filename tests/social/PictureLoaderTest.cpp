// Picture downloads against a real HTTPS server on 127.0.0.1 that the test runs, trusting a CA
// made for the test: what is cached, what is refused, the caps, and the worker's lifetime.
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <optional>
#include <set>
#include <thread>

#include "engine/core/Log.h"
#include "shell/GameApplication.h"
#include "social/PictureLoader.h"
#include "support/HeadlessRig.h"
#include "support/HttpsTestServer.h"
#include "support/TempDir.h"
#include "support/TestJpeg.h"

namespace fs = std::filesystem;

namespace {

// An absent or unreadable file gives nullopt while an empty one gives an empty string, so the
// tests can use the result both as an existence check and as content.
std::optional<std::string> slurp(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return std::nullopt;
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// Every file below `root` with its content.
std::map<std::string, std::string> tree(const std::string& root) {
    std::map<std::string, std::string> files;
    for (const auto& entry : fs::recursive_directory_iterator(root)) {
        // Directories get a marker instead of content, so comparing two trees also shows a
        // directory that was created and left empty.
        files[entry.path().string()] = entry.is_regular_file() ? *slurp(entry.path()) : "<dir>";
    }
    return files;
}

}  // namespace

// Each test gets its own cache directory, server and log. The settings reach the loader through a
// static call, so a test that changes a field of `settings` must call setSettings again before it
// starts a load.
class PictureDownloadTest : public ::testing::Test {
protected:
    void SetUp() override {
        cacheDir = root.path() + "/cache";
        fs::create_directories(cacheDir);
        // The server's identity below comes from this same authority, which is what lets the
        // handshake succeed. The file lies beside the cache, not in it.
        settings.caFile = root.write("ca.pem", testAuthority().certificatePem());
        server = std::make_unique<HttpsTestServer>(testAuthority().issueServerIdentity());
        // The address holds the port, so it can be read only once the server exists.
        settings.endpoint = server->url();
        PictureLoader::setSettings(settings);
        engine::clearLog();
    }
    void TearDown() override {
        PictureLoader::shutDown();  // while the server still answers
    }

    /// Starts a load of `ids` into the cache; the test holds the only reference.
    engine::RefPtr<PictureLoader> start(const std::vector<std::string>& ids) {
        std::vector<STRUCT_PLAYER_DETAIL> rows;
        // The id is the second field; the text before it only gives the row a different name. The
        // array is destroyed when this function returns, perhaps with the load still running, so
        // the tests rely on the loader not reading it after the call.
        for (const std::string& id : ids) rows.push_back({"Friend " + id, id, 0});
        engine::RefPtr<PictureLoader> loader(PictureLoader::loadFacebookPicture(
            cacheDir, rows.data(), static_cast<int>(rows.size())));
        // Draining drops what the pool holds. Otherwise a test that lets its RefPtr go would not
        // really release the loader.
        engine::AutoreleasePool::shared().drain();
        return loader;
    }
    /// Waits for the worker (the network is real; frames are not involved here).
    static bool finished(const PictureLoader* loader) {
        // Gives up after 3000 waits of 10 ms, about 30 seconds. The flag is read once more at the
        // end, so a load that completes during the last wait still counts.
        for (int i = 0; i < 3000 && !loader->completed(); ++i) {
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
        return loader->completed();
    }
    void load(const std::vector<std::string>& ids) {
        engine::RefPtr<PictureLoader> loader = start(ids);
        // A failed ASSERT leaves only this helper; the calling test goes on to its own
        // expectations.
        ASSERT_TRUE(loader);
        ASSERT_TRUE(finished(loader.get()));
    }
    std::optional<std::string> cached(const std::string& id) const {
        return slurp(cacheDir + "/" + id + ".jpg");
    }
    std::optional<std::string> temporary(const std::string& id) const {
        return slurp(cacheDir + "/" + id + ".tmp");
    }
    void cacheOld(const std::string& id) const {
        // The text names its id, so a file written under the wrong id would show. The stream is a
        // temporary and closes at the end of the statement, so the bytes are in the file before a
        // load starts.
        std::ofstream(cacheDir + "/" + id + ".jpg", std::ios::binary) << "old " << id;
    }
    std::string picturePath(const std::string& id) const { return "/" + id + "/picture"; }
    bool requested(const std::string& path) const {
        const auto paths = server->requests();
        return std::find(paths.begin(), paths.end(), path) != paths.end();
    }

    // Declared first and so destroyed last: the directory outlives the server and the settings
    // that point into it.
    TempDir root;
    std::string cacheDir;
    PictureSettings settings;
    std::unique_ptr<HttpsTestServer> server;
};

// All eleven cases run in a single load, so the test also shows that a refused picture does not
// stop the ones after it. A reply lands in the ".tmp" file, and only a success puts it in place of
// the ".jpg".
TEST_F(PictureDownloadTest, OnlyASuccessfulReplyAtAJpegAddressReplacesTheCachedPicture) {
    const std::string green = solidJpeg(16, 16, {0, 200, 0});
    ASSERT_FALSE(green.empty());
    struct Case {
        const char* what;
        const char* id;
        std::vector<std::pair<std::string, TestReply>> routes;
        bool replaced;  // else the old picture stays and the ".tmp" is left
        const char* logged;
    };
    TestReply cut = bodyReply(std::string(4000, 'c'));
    // The reply stops 3000 bytes short of its 4000-byte body.
    cut.sentBytes = 1000;
    // One byte more than the cap of 64 * 1024 set below, so the limit is tested at its edge.
    TestReply large = bodyReply(std::string(64 * 1024 + 1, 'L'));
    TestReply largeUnannounced = large;
    // With no length announced, the cap has to be applied to the bytes as they arrive.
    largeUnannounced.announceLength = false;
    TestReply silent = bodyReply(green);
    silent.held = true;  // never sent during the load: below 1 byte/s
    TestReply failing = bodyReply("oops");
    failing.status = 500;
    const std::string plainHttp =
        "http://127.0.0.1:" + std::to_string(server->port()) + "/img/1008.jpg";
    // The two redirect chains sit on either side of the limit. For 1010 the hops are s1, s2, s3,
    // s4 and the picture, five in all; 1009 has r1 to r5 before the picture, which makes six. 1003
    // gets its 404 because nothing is routed at its picture address. Where `logged` ends after the
    // id, the reason that follows is not checked.
    const Case cases[] = {
        {"redirect to the picture",
         "1001",
         {{"/1001/picture", redirectReply("/img/1001.jpg")}, {"/img/1001.jpg", bodyReply(green)}},
         true,
         nullptr},
        {"200 at an address without .jpg",
         "1002",
         {{"/1002/picture", bodyReply("default")}},
         false,
         "1002: no picture at https://127.0.0.1"},
        {"404 at .jpg",
         "1003",
         {{"/1003/picture", redirectReply("/img/1003.jpg")}},
         false,
         "1003: HTTP status 404"},
        {"500 at .jpg",
         "1004",
         {{"/1004/picture", redirectReply("/img/1004.jpg")}, {"/img/1004.jpg", failing}},
         false,
         "1004: HTTP status 500"},
        {"body cut short",
         "1005",
         {{"/1005/picture", redirectReply("/img/1005.jpg")}, {"/img/1005.jpg", cut}},
         false,
         "PictureLoader: 1005: "},
        {"above the cap, announced",
         "1006",
         {{"/1006/picture", redirectReply("/img/1006.jpg")}, {"/img/1006.jpg", large}},
         false,
         "1006: reply above the size cap"},
        {"above the cap, unannounced",
         "1007",
         {{"/1007/picture", redirectReply("/img/1007.jpg")}, {"/img/1007.jpg", largeUnannounced}},
         false,
         "1007: reply above the size cap"},
        {"redirect to http://",
         "1008",
         {{"/1008/picture", redirectReply(plainHttp)}},
         false,
         "PictureLoader: 1008: "},
        {"six redirects",
         "1009",
         {{"/1009/picture", redirectReply("/r1")},
          {"/r1", redirectReply("/r2")},
          {"/r2", redirectReply("/r3")},
          {"/r3", redirectReply("/r4")},
          {"/r4", redirectReply("/r5")},
          {"/r5", redirectReply("/img/1009.jpg")},
          {"/img/1009.jpg", bodyReply(green)}},
         false,
         "PictureLoader: 1009: "},
        {"five redirects",
         "1010",
         {{"/1010/picture", redirectReply("/s1")},
          {"/s1", redirectReply("/s2")},
          {"/s2", redirectReply("/s3")},
          {"/s3", redirectReply("/s4")},
          {"/s4", redirectReply("/img/1010.jpg")},
          {"/img/1010.jpg", bodyReply(green)}},
         true,
         nullptr},
        {"slower than 1 byte/s",
         "1011",
         {{"/1011/picture", redirectReply("/img/1011.jpg")}, {"/img/1011.jpg", silent}},
         false,
         "PictureLoader: 1011: "},
    };
    // A small cap and a one-second limit let the oversized and stalled cases end quickly. They
    // must be set before the load starts.
    settings.maxReplyBytes = 64 * 1024;
    settings.lowSpeedSeconds = 1;
    PictureLoader::setSettings(settings);
    std::vector<std::string> ids;
    for (const Case& c : cases) {
        for (const auto& [path, reply] : c.routes) server->route(path, reply);
        // Every id starts with an old picture, so a refusal has to leave that file as it was and
        // not merely write nothing new.
        cacheOld(c.id);
        ids.push_back(c.id);
    }
    load(ids);

    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_TRUE(requested(picturePath(c.id)));
        if (c.replaced) {
            EXPECT_EQ(cached(c.id), green);
            EXPECT_FALSE(temporary(c.id));
        } else {
            EXPECT_EQ(cached(c.id), "old " + std::string(c.id));
            // This holds for refused redirects too, where no picture body was ever received.
            EXPECT_TRUE(temporary(c.id));
        }
        if (c.logged) {
            EXPECT_EQ(engine::logCount(c.logged), 1) << c.logged;
        }
    }
    EXPECT_EQ(temporary("1002"), "default");   // the non-picture reply stays where it landed
    EXPECT_FALSE(requested("/img/1008.jpg"));  // never fetched over plain http
    EXPECT_FALSE(requested("/img/1009.jpg"));  // the sixth hop is not taken
    EXPECT_TRUE(engine::logContains("PictureLoader: 2 of 11 pictures downloaded"));
}

TEST_F(PictureDownloadTest, ServerCertifiedByAnotherAuthorityIsRefused) {
    TestCertificateAuthority stranger("Someone else's CA");
    HttpsTestServer impostor(stranger.issueServerIdentity());
    impostor.route("/2001/picture", bodyReply(solidJpeg(8, 8, {255, 0, 0})));
    // Only the endpoint changes: caFile still names the fixture's authority, which did not sign
    // this server's certificate.
    settings.endpoint = impostor.url();
    PictureLoader::setSettings(settings);
    load({"2001"});
    EXPECT_FALSE(cached("2001"));
    // No recorded request means the connection ended before the id was sent, not that a reply was
    // thrown away.
    EXPECT_TRUE(impostor.requests().empty());
    EXPECT_EQ(engine::logCount("PictureLoader: 2001: "), 1);
}

TEST_F(PictureDownloadTest, IdsThatAreNotPlainAreNeitherRequestedNorWritten) {
    const std::vector<std::string> ids = {
        "../x", "1/2", "1?a", "", "123456789012345678901", "-5", "\xef\xbc\x91\xef\xbc\x92"};
    // The snapshot covers the whole root and not just the cache, because "../x" would lead to
    // "cache/../x.jpg", a file beside the cache. A slash or a question mark would likewise change
    // the address that is requested.
    const auto before = tree(root.path());
    engine::RefPtr<PictureLoader> loader = start(ids);
    ASSERT_TRUE(loader);
    EXPECT_TRUE(loader->completed());  // nothing to fetch: done at once
    EXPECT_EQ(tree(root.path()), before);
    EXPECT_TRUE(server->requests().empty());
    // One line for each of the seven ids.
    EXPECT_EQ(engine::logCount("is not a plain id; not fetched"), 7);
    // The log shows bytes outside ASCII as escapes, so the doubled backslashes here match literal
    // backslashes in the message.
    EXPECT_TRUE(engine::logContains("user id \"\\xef\\xbc\\x91\\xef\\xbc\\x92\" is not a plain"));

    // Mixed with a plain id, only the plain one is fetched.
    load({"1?a", "3001"});
    EXPECT_EQ(server->requests(), std::vector<std::string>{"/3001/picture"});
}

TEST_F(PictureDownloadTest, WithoutAnHttpsEndpointNothingIsRequested) {
    const std::string plainHttp = "http://127.0.0.1:" + std::to_string(server->port());
    for (const std::string& endpoint : {std::string(), plainHttp}) {
        SCOPED_TRACE(endpoint);
        // Cleared on each pass, so the counts below belong to one endpoint. Two rows still give a
        // single line: the message comes once per load, not once per row.
        engine::clearLog();
        settings.endpoint = endpoint;
        PictureLoader::setSettings(settings);
        engine::RefPtr<PictureLoader> loader = start({"4001", "4002"});
        ASSERT_TRUE(loader);
        EXPECT_TRUE(loader->completed());
        EXPECT_EQ(engine::logLines().size(), 1u);
        EXPECT_EQ(engine::logCount("pictures are not downloaded"), 1);
    }
    EXPECT_TRUE(server->requests().empty());
}

TEST_F(PictureDownloadTest, FetchesTheFirstHundredRowsAndNothingForNoRows) {
    std::vector<std::string> ids;
    std::vector<std::string> expected;
    for (int i = 0; i < 120; ++i) {
        // The ids run from 5000 to 5119. The bad row uses up one of the hundred places, so row 100
        // does not move up to fill it.
        ids.push_back(i == 10 ? "not/plain" : std::to_string(5000 + i));  // still counts a row
        if (i < PictureLoader::kMaxPictures && i != 10) expected.push_back(picturePath(ids.back()));
    }
    load(ids);
    // Comparing whole vectors also checks that the rows are asked for in order and none twice.
    EXPECT_EQ(server->requests(), expected);  // 99 requests: rows 0 to 99 but the bad one

    // An empty vector passes a count of 0 and a data pointer that may be null.
    engine::RefPtr<PictureLoader> none = start({});
    ASSERT_TRUE(none);
    EXPECT_TRUE(none->completed());
    EXPECT_EQ(server->requests().size(), expected.size());
}

TEST_F(PictureDownloadTest, OverlappingLoadsCompleteEachOnItsOwn) {
    const std::string first = solidJpeg(8, 8, {10, 10, 200});
    const std::string second = solidJpeg(8, 8, {200, 10, 10});
    server->route("/6001/picture", redirectReply("/img/6001.jpg"));
    server->route("/img/6001.jpg", bodyReply(first));
    server->route("/6002/picture", redirectReply("/img/6002.jpg"));
    TestReply held = bodyReply(second);
    held.held = true;
    server->route("/img/6002.jpg", held);

    engine::RefPtr<PictureLoader> older = start({"6001"});
    ASSERT_TRUE(finished(older.get()));
    // The held picture comes first, so this load cannot get past 6002 until the server releases
    // it.
    engine::RefPtr<PictureLoader> newer = start({"6002", "6001"});
    // The older load made two requests, the redirect and the picture, so the third shows that the
    // newer load has begun.
    ASSERT_TRUE(server->waitForRequests(3, 10000));
    engine::RefPtr<PictureLoader> newest = start({"6001"});  // waits for the one in flight
    // Starting further loads must not reset a loader that is already done.
    EXPECT_TRUE(older->completed());
    EXPECT_FALSE(newer->completed());
    EXPECT_FALSE(newest->completed());
    server->release();
    ASSERT_TRUE(finished(newer.get()));
    ASSERT_TRUE(finished(newest.get()));
    EXPECT_EQ(cached("6001"), first);
    EXPECT_EQ(cached("6002"), second);
}

TEST_F(PictureDownloadTest, ReleasedLoaderLeavesItsWorkerToFinish) {
    const std::string blue = solidJpeg(8, 8, {0, 0, 255});
    server->route("/7001/picture", redirectReply("/img/7001.jpg"));
    TestReply held = bodyReply(blue);
    held.held = true;
    server->route("/img/7001.jpg", held);
    {
        engine::RefPtr<PictureLoader> loader = start({"7001"});
        // The second request is the one for the held picture, so the worker is waiting on that
        // reply when the block ends.
        ASSERT_TRUE(server->waitForRequests(2, 10000));
    }  // the only reference goes while the worker waits for its reply
    server->release();
    // No loader is left to ask, so the cache file is the only sign of the end. The loop stops as
    // soon as the file exists, so the comparison below also needs the picture to appear whole.
    for (int i = 0; i < 3000 && !cached("7001"); ++i) {
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    EXPECT_EQ(cached("7001"), blue);
}

TEST_F(PictureDownloadTest, QuittingStopsAWorkerWaitingOnTheServer) {
    HeadlessRig rig;  // a fresh process state: the settings go in again
    PictureLoader::setSettings(settings);
    GameApplication application;
    ASSERT_TRUE(rig.launch(application));
    cacheOld("8001");
    // Holding starts before the load, so the very first request is left without an answer.
    server->hold();
    engine::RefPtr<PictureLoader> loader = start({"8001", "8002"});
    ASSERT_TRUE(server->waitForRequests(1, 10000));
    rig.backend().close();  // returns once the worker has stopped: the reply is still held
    // A load that was stopped also counts as completed, so nothing waits for it for ever.
    EXPECT_TRUE(loader->completed());
    EXPECT_TRUE(engine::logContains("PictureLoader: 8001: "));
    EXPECT_TRUE(engine::logContains("PictureLoader: stopped"));
    EXPECT_EQ(server->requests().size(), 1u);  // the second id was never asked for
    EXPECT_EQ(cached("8001"), "old 8001");
}
