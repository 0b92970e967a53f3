// The host in a recording: every answer the game got and every callback the host made (inside a
// call or between frames) comes back from the replay's host at the same point.
#include <gtest/gtest.h>

#include <fstream>
#include <iterator>

#include "host/Host.h"
#include "host/HostBridge.h"
#include "platform/replay/ReplaySession.h"
#include "support/HeadlessRig.h"
#include "support/TempDir.h"

namespace {

// A host that answers from fields and reports the scores as loaded inside showScores().
class ScriptedHost : public Host {
public:
    bool isSessionValid() override { return true; }
    void login() override {}
    void postScore(int, int) override {}
    void showFriendLists() override {}
    void showScores() override { hostLoadedScores(); }
    void showRequests() override {}
    std::string getScoresResponse() override { return R"({"data":[{"score":42}]})"; }
    std::string getFriendListsResponse() override { return "{}"; }
    std::string getRequestsResponse() override { return "{}"; }
    std::string getCurrentUserUID() override { return "1001"; }
    void sendRequest(const std::string&, int) override {}
    void deleteRequest(const std::string&) override {}
    void postToWall(int, int) override {}
    void rateApp() override {}
    void openURL() override {}
};

// What the game's side sees of one round of calls.
struct Seen {
    bool session;
    std::string scores, uid;
    uint8_t scoresLoaded, requestsLoaded;
    bool operator==(const Seen&) const = default;
};

Seen playRound(HeadlessRig& rig) {
    Seen seen{};
    seen.session = facebook_IsSessionValidJNI();
    facebook_showScoresJNI();
    seen.scoresLoaded = hostScoresLoaded.exchange(0);  // set inside the call
    seen.scores = facebook_getScoresResponseJNI();
    rig.step();
    seen.uid = facebook_getCurrentUserUIDJNI();
    rig.step();
    seen.requestsLoaded = hostRequestsLoaded.exchange(0);
    return seen;
}

// Two rounds of calls over four frames, with a callback between the rounds outside any call.
std::vector<Seen> playRounds(HeadlessRig& rig, bool hostCallsBackBetween) {
    std::vector<Seen> seen{playRound(rig)};
    if (hostCallsBackBetween) hostLoadedRequests();
    seen.push_back(playRound(rig));
    return seen;
}

TEST(ReplayHost, AnswersAndCallbacksComeBackWhereTheyWere) {
    TempDir temp;
    const std::string path = temp.file("host.rec");
    std::vector<Seen> recorded;
    {
        HeadlessRig rig;
        ScriptedHost scripted;
        ReplayRecorder recorder;
        ASSERT_TRUE(recorder.open(path, ReplayHeader{}));
        RecordingHost recording(scripted, recorder);
        setHost(&recording);
        rig.backend().setFrameObserver(&recorder);
        recorded = playRounds(rig, true);
        rig.backend().setFrameObserver(nullptr);
        ASSERT_TRUE(recorder.finish());
    }
    ASSERT_EQ(recorded.size(), 2u);
    EXPECT_EQ(recorded[0], (Seen{true, R"({"data":[{"score":42}]})", "1001", 1, 0}));
    EXPECT_EQ(recorded[1].requestsLoaded, 1);

    std::ifstream in(path, std::ios::binary);
    const std::vector<uint8_t> bytes{std::istreambuf_iterator<char>(in), {}};
    Replay replay;
    ReplayError error;
    ASSERT_TRUE(parseReplay(bytes.data(), bytes.size(), replay, error)) << error.message;

    HeadlessRig rig;
    ReplayPlayer player(replay);
    ReplayHost host(player);
    setHost(&host);
    player.attach(rig.backend());
    rig.backend().setFrameObserver(&player);
    EXPECT_EQ(playRounds(rig, false), recorded);
    rig.backend().setFrameObserver(nullptr);
    EXPECT_EQ(player.divergence(), "");
    EXPECT_TRUE(player.finished());

    // A call the recording does not have is a divergence, answered with nothing.
    EXPECT_EQ(facebook_getFriendListsResponseJNI(), "");
    EXPECT_NE(player.divergence(), "");
}

}  // namespace
