// The leaderboard on the headless rig: its stages and polls, the documents it lists, the rows
// and their gift buttons, gifts sent and accepted, the wall post, and its ways out.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>

#include "engine/controls/MenuItemImage.h"
#include "engine/core/Director.h"
#include "engine/core/Log.h"
#include "engine/files/FileUtils.h"
#include "engine/render/Sprite.h"
#include "game/ClassicGameScene.h"
#include "game/CoinsCounter.h"
#include "game/GameContinueDialog.h"
#include "host/Host.h"
#include "host/HostBridge.h"
#include "persistence/Achievement.h"
#include "persistence/KoStorage.h"
#include "persistence/Player.h"
#include "screens/ShopScene.h"
#include "shell/MainMenu.h"
#include "social/LeaderBoardFixture.h"
#include "support/TestJpeg.h"

namespace {

// A logged-in host that hands the documents over as the test wrote them, unfiltered.
class ScriptedHost : public Host {
public:
    // The documents start empty and are handed over exactly as assigned; the uid is the one the
    // tests give to the player's own entry.
    std::string scores, friendList, requests, uid = "100";

    bool isSessionValid() override { return true; }
    void login() override {}
    void postScore(int, int) override {}
    // Each show call reports its document as loaded before it returns, so there is no delay
    // between asking and having.
    void showFriendLists() override { hostLoadedFriendLists(); }
    void showScores() override { hostLoadedScores(); }
    void showRequests() override { hostLoadedRequests(); }
    std::string getScoresResponse() override { return scores; }
    std::string getFriendListsResponse() override { return friendList; }
    std::string getRequestsResponse() override { return requests; }
    std::string getCurrentUserUID() override { return uid; }
    // Gifts, deletions and wall posts are dropped here, so tests that check what was sent use the
    // desktop host and its outbox.
    void sendRequest(const std::string&, int) override {}
    void deleteRequest(const std::string&) override {}
    void postToWall(int, int) override {}
    void rateApp() override {}
    void openURL() override {}
};

// The name and id go into the JSON unescaped, so they must not hold quotes or backslashes.
std::string scoreEntry(const std::string& name, const std::string& id, int score) {
    return R"({"user": {"name": ")" + name + R"(", "id": ")" + id + R"("}, "score": )" +
           std::to_string(score) + "}";
}

// The uid is written as a number, unlike the quoted ids of scores and requests: friendEntries(2,
// 400) gives F0 with 400 and F1 with 401.
std::string friendEntries(int count, int firstUid) {
    std::string entries;
    for (int i = 0; i < count; ++i) {
        entries += (i ? ", " : "") + std::string(R"({"name": "F)") + std::to_string(i) +
                   R"(", "uid": )" + std::to_string(firstUid + i) + "}";
    }
    return entries;
}

// The sender is part of the request id, as in "q200-0" and "q200-1", so lists joined from several
// senders hold no repeated id.
std::string requestEntries(int count, const std::string& from) {
    std::string entries;
    for (int i = 0; i < count; ++i) {
        entries += (i ? ", " : "") + std::string(R"({"id": "q)") + from + "-" + std::to_string(i) +
                   R"(", "from": {"id": ")" + from + R"(", "name": "X"}})";
    }
    return entries;
}

// With no entries this is still valid JSON with an empty data array, which the board treats
// differently from text that does not parse.
std::string document(const std::string& entries) {
    return R"({"data": [)" + entries + "]}";
}

// How many children of `node` carry `tag`.
int childrenTagged(engine::Node* node, int tag) {
    // Counts instead of using getChildByTag, because the waiting caption and its clouds share one
    // tag.
    return static_cast<int>(std::count_if(node->children().begin(), node->children().end(),
                                          [tag](engine::Node* c) { return c->tag() == tag; }));
}

}  // namespace

class LeaderBoardTest : public LeaderBoardFixture {};

// Follows one board through its stages in stepped frame time, so each wait can be checked against
// the interval of the poll that ends it.
TEST_F(LeaderBoardTest, GoesFromLoggedOutToWaitingToListedToRefreshedOnItsPolls) {
    writeSampleFolder(/*loggedIn=*/false);
    Player::sharedPlayer()->classicHighestScore = 4200;
    startHost();
    LeaderBoard* board = openLeaderBoard();
    ASSERT_TRUE(board);
    engine::Node* login = board->getChildByTag(LeaderBoard::kLoginTag);
    ASSERT_TRUE(login);
    EXPECT_EQ(childrenTagged(board, LeaderBoard::kWaitingTag), 0);

    rig.stepSeconds(3.0f);  // the login poll runs, finds no login, changes nothing
    // Comparing pointers shows that the login node is still the same one, not a new one made by a
    // poll.
    EXPECT_EQ(board->getChildByTag(LeaderBoard::kLoginTag), login);
    EXPECT_TRUE(outbox().empty());

    press(engine::findImageItem(login, "lb_btnLogin.png"));
    const float toWaiting =
        stepUntil([&] { return childrenTagged(board, LeaderBoard::kWaitingTag) > 0; }, 2.0f);
    // stepUntil answers -1 when the stage never comes, which the upper bound alone would accept.
    EXPECT_GE(toWaiting, 0.0f);
    EXPECT_LE(toWaiting, 1.0f);  // the next 1.0 s login poll
    EXPECT_FALSE(board->getChildByTag(LeaderBoard::kLoginTag));
    EXPECT_EQ(childrenTagged(board, LeaderBoard::kWaitingTag), 16);  // caption and 15 clouds
    const auto posts = sent("postScore");
    ASSERT_EQ(posts.size(), 1u);
    // Both score members of the post carry the best score set before the board was opened.
    EXPECT_EQ(posts[0]["score"].asInt(), 4200);
    EXPECT_EQ(posts[0]["scoreAgain"].asInt(), 4200);

    const float toListed = stepUntil([&] { return list(board) != nullptr; }, 2.0f);
    // The tolerance is one and a half frames, 0.025 s, so the poll may fall a frame early or late.
    EXPECT_NEAR(toListed, 1.0f, 1.5f / 60.0f);  // the first 1.0 s flags poll
    EXPECT_EQ(childrenTagged(board, LeaderBoard::kWaitingTag), 0);
    EXPECT_EQ(board->playerCount, 3);
    EXPECT_TRUE(engine::logContains("string from Java: {\"data\":"));
    EXPECT_EQ(engine::logCount("Request: r"), 3);

    // No endpoint on the desktop: the load is complete at once and the 0.5 s poll refreshes.
    ASSERT_TRUE(board->pictureLoader);
    const float toRefreshed = stepUntil([&] { return !board->pictureLoader; }, 1.0f);
    EXPECT_NEAR(toRefreshed, 0.5f, 1.5f / 60.0f);
    for (int i = 0; i < board->playerCount; ++i) {
        EXPECT_TRUE(showsPicture(rowPicture(board, i), "lb_unknown.png")) << i;
    }
    EXPECT_TRUE(resourceFaults().empty()) << ::testing::PrintToString(resourceFaults());
}

// Feeds each set of documents straight to the board's parsing methods instead of waiting for its
// polls, then compares counts, rows and log.
TEST_F(LeaderBoardTest, DocumentsBecomeRowsWithWhatIsWrongLoggedAndDefaulted) {
    struct Case {
        const char* what;
        std::string scores, friendList, requests;
        std::vector<STRUCT_PLAYER_DETAIL> rows;  // empty: no list, still waiting
        // These count what is kept after repeats are dropped and the lists are cut at 15 friends
        // and 30 requests: 16 friends give 15, and three friends with one repeat give 2. A friend
        // counts even when the scores already list the same id, as Bo does in the first case.
        int friends, requests_;
        // Null means that no message is checked for the case; otherwise the text has to be logged
        // exactly once.
        const char* logged;
    };
    const std::string ada = scoreEntry("Ada", "100", 5000);
    // A missing or mistyped name becomes "unknown", an id "0" and a score 0, and the entry stays.
    // Friends without a score are added with 0 and sorted with the rest, so Cy lands between Low
    // with 1 and Neg with -4. An empty scores list gives no rows even when there is a friend. For
    // a repeated score id the first entry wins: Bo keeps 70, not 90.
    const Case cases[] = {
        {"well formed",
         document(ada + ", " + scoreEntry("Bo", "200", 70)),
         document(R"({"name": "Bo", "uid": 200}, {"name": "Cy", "uid": 300})"),
         document(requestEntries(2, "200")),
         {{"Ada", "100", 5000}, {"Bo", "200", 70}, {"Cy", "300", 0}},
         2,
         2,
         nullptr},
        {"members missing",
         document(ada + R"(, {"score": 3}, {"user": {"id": "7"}})"),
         document(R"({"uid": 8})"),
         document(R"({"from": {}})"),
         {{"Ada", "100", 5000}, {"unknown", "0", 3}, {"unknown", "7", 0}, {"unknown", "8", 0}},
         1,
         1,
         nullptr},
        {"wrong types",
         document(ada + R"(, {"user": {"name": ["B"], "id": 200}, "score": "70"})"),
         document(R"({"name": 5, "uid": "300"})"),
         document(R"({"id": 1, "from": 2})"),
         {{"Ada", "100", 5000}, {"unknown", "0", 0}},
         1,
         1,
         "scores entry 1: \"score\" is not a 32-bit integer; 0 used"},
        {"scores not JSON",
         "{\"data\": [",
         document(""),
         document(""),
         {},
         0,
         0,
         "scores document is not JSON"},
        {"empty data",
         document(""),
         document(R"({"name": "Bo", "uid": 200})"),
         document(""),
         {},
         1,
         0,
         nullptr},
        {"friend list and requests not JSON",
         document(ada),
         "<html>",
         "",
         {{"Ada", "100", 5000}},
         0,
         0,
         "friend list document is not JSON"},
        {"16 friends, 31 requests",
         document(ada),
         document(friendEntries(16, 400)),
         document(requestEntries(31, "400")),
         {{"Ada", "100", 5000},
          {"F0", "400", 0},
          {"F1", "401", 0},
          {"F2", "402", 0},
          {"F3", "403", 0},
          {"F4", "404", 0},
          {"F5", "405", 0},
          {"F6", "406", 0},
          {"F7", "407", 0},
          {"F8", "408", 0},
          {"F9", "409", 0},
          {"F10", "410", 0},
          {"F11", "411", 0},
          {"F12", "412", 0},
          {"F13", "413", 0},
          {"F14", "414", 0}},
         15,
         30,
         nullptr},
        {"a friend without a score goes below every positive score",
         document(scoreEntry("Low", "201", 1) + ", " + scoreEntry("Neg", "202", -4) + ", " + ada),
         document(R"({"name": "Cy", "uid": 300})"),
         document(""),
         {{"Ada", "100", 5000}, {"Low", "201", 1}, {"Cy", "300", 0}, {"Neg", "202", -4}},
         1,
         0,
         nullptr},
        {"duplicates",
         document(ada + ", " + scoreEntry("Bo", "200", 70) + ", " +
                  scoreEntry("Bo again", "200", 90)),
         document(R"({"name": "Bo", "uid": 200}, {"name": "Cy", "uid": 300},
                     {"name": "Cy", "uid": 300})"),
         document(R"({"id": "r1", "from": {"id": "200"}}, {"id": "r1", "from": {"id": "300"}})"),
         {{"Ada", "100", 5000}, {"Bo", "200", 70}, {"Cy", "300", 0}},
         2,
         1,
         "scores entry 2 repeats user id \"200\"; skipped"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ScriptedHost scripted;
        scripted.scores = c.scores;
        scripted.friendList = c.friendList;
        scripted.requests = c.requests;
        setHost(&scripted);
        LeaderBoard* board = openLeaderBoard();
        ASSERT_TRUE(board);
        // Drops what opening the board has logged, so the counts below cover only the four direct
        // calls.
        engine::clearLog();
        board->GenerateRandomFriendList();
        board->ProcessAppRequests();
        board->GetCurrentUserUID();
        // The scores come last because this call builds the rows, and it needs the friends,
        // requests and user id read before it.
        board->AnalysisFacebookResponse(c.scores);
        EXPECT_EQ(board->friendCount, c.friends);
        EXPECT_EQ(board->requestCount, c.requests_);
        EXPECT_EQ(board->players, c.rows);
        EXPECT_EQ(list(board) != nullptr, !c.rows.empty());
        if (c.logged) {
            EXPECT_EQ(engine::logCount(c.logged), 1) << c.logged;
        }
        // The scripted host dies at the end of this pass while the board still runs, so the
        // pointer is cleared first.
        setHost(nullptr);
    }
}

struct PlaceCase {
    const char* what;
    std::string scores;
    // Becomes the player's classicHighestScore, which is separate from the score listed for the
    // player in the document.
    long bestScore;
    std::vector<std::string> order;  // user ids from the top
    int achievement;                 // 13 first, 14 listed lower, 0 none
};

// GoogleTest finds this overload by argument type and prints the case's description in place of
// its raw bytes.
void PrintTo(const PlaceCase& c, std::ostream* out) {
    *out << c.what;
}

class LeaderBoardPlaceTest : public LeaderBoardFixture,
                             public testing::WithParamInterface<PlaceCase> {};

TEST_P(LeaderBoardPlaceTest, RowsAreSortedWithMedalsAndNoButtonsOnThePlayersOwnRow) {
    const PlaceCase& c = GetParam();
    ScriptedHost scripted;
    scripted.scores = c.scores;
    // Every listed user has sent a request, the player included, so a missing accept button on the
    // player's own row comes from whose row it is and not from a lack of requests.
    scripted.requests = document(requestEntries(1, "1") + ", " + requestEntries(1, "2") + ", " +
                                 requestEntries(1, "3") + ", " + requestEntries(1, "100"));
    setHost(&scripted);
    Player::sharedPlayer()->classicHighestScore = c.bestScore;
    LeaderBoard* board = openListed();
    ASSERT_TRUE(board);
    std::vector<std::string> order;
    for (const STRUCT_PLAYER_DETAIL& p : board->players) order.push_back(p.uid);
    EXPECT_EQ(order, c.order);
    for (int i = 0; i < board->playerCount; ++i) {
        SCOPED_TRACE(i);
        const std::string medal = "lb_medal" + std::to_string(i + 1) + ".png";
        // Rows 0 to 2 carry lb_medal1.png to lb_medal3.png; the four-row case also checks that row
        // 3 has none.
        EXPECT_EQ(hasPicture(row(board, i), medal), i < 3);
        const bool own = board->players[i].uid == "100";
        EXPECT_EQ(rowButton(board, i, "lb_btnSend.png") == nullptr, own);
        EXPECT_EQ(rowButton(board, i, "lb_btnAccept.png") == nullptr, own);
    }
    const Achievement* tracker = Achievement::sharedManager();
    // The two achievements exclude each other, so both flags are checked for each case.
    EXPECT_EQ(tracker->itemStatus[13], c.achievement == 13);
    EXPECT_EQ(tracker->itemStatus[14], c.achievement == 14);
}

// In the first case the scores 5, 5, 7, 2 belong to ids 1, 2, 3, 100. Exchanging the first entry
// with the 7 gives 3, 2, 1, 100, and the two fives then stay as they are; a stable sort would give
// 3, 1, 2, 100 and fail. In the last case the player is first with 9, yet a best score of 0 earns
// neither achievement.
INSTANTIATE_TEST_SUITE_P(
    Places, LeaderBoardPlaceTest,
    testing::Values(
        PlaceCase{"equal scores keep the exchange sort's order",
                  document(scoreEntry("A", "1", 5) + ", " + scoreEntry("B", "2", 5) + ", " +
                           scoreEntry("C", "3", 7) + ", " + scoreEntry("Me", "100", 2)),
                  300,
                  {"3", "2", "1", "100"},
                  14},
        PlaceCase{"the player first",
                  document(scoreEntry("A", "1", 5) + ", " + scoreEntry("Me", "100", 9)),
                  300,
                  {"100", "1"},
                  13},
        PlaceCase{"no best score yet", document(scoreEntry("Me", "100", 9)), 0, {"100"}, 0}));

struct WindowCase {
    const char* what;
    // The stored key is a prefix and the friend's id: FBS for the last gift sent, FBA for the last
    // one accepted.
    const char* key;
    long secondsAgo;
    const char* button;
    bool shown;
};

void PrintTo(const WindowCase& c, std::ostream* out) {
    *out << c.what;
}

class LeaderBoardGiftWindowTest : public LeaderBoardFixture,
                                  public testing::WithParamInterface<WindowCase> {};

TEST_P(LeaderBoardGiftWindowTest, GiftButtonsShowOnlyOnceTheirWindowsHavePassed) {
    const WindowCase& c = GetParam();
    writeSampleFolder();
    startHost();
    // The time is stored before the board opens, so the rows are built with it in place.
    KoStorage::sharedManager()->setDateForKey(kNow - c.secondsAgo, c.key);
    LeaderBoard* board = openListed();
    ASSERT_TRUE(board);
    ASSERT_EQ(board->players[1].uid, "200");
    EXPECT_EQ(shown(rowButton(board, 1, c.button)), c.shown);
    // The key under test names only user 200, so this row shows that one friend's window does not
    // hide another's button.
    EXPECT_TRUE(shown(rowButton(board, 2, c.button)));  // Cy: never sent to, never accepted
}

// The two windows treat their edge differently. Sending opens again at exactly 8 h, 28800 s, while
// accepting is still closed at exactly 3 h, 10800 s, and opens one second later.
INSTANTIATE_TEST_SUITE_P(
    Edges, LeaderBoardGiftWindowTest,
    testing::Values(WindowCase{"sent 7 h 59 min 59 s ago", "FBS200", 28799, "lb_btnSend.png",
                               false},
                    WindowCase{"sent 8 h ago", "FBS200", 28800, "lb_btnSend.png", true},
                    WindowCase{"accepted 3 h ago", "FBA200", 10800, "lb_btnAccept.png", false},
                    WindowCase{"accepted 3 h 1 s ago", "FBA200", 10801, "lb_btnAccept.png", true}));

// Presses both gift buttons of one row in turn and checks after each press the outbox, the stored
// time, the button and the coins in memory, on display and on disk.
TEST_F(LeaderBoardTest, SendingAndAcceptingStoreTheTimeAndTheCoinsAtOnce) {
    writeSampleFolder();
    startHost();
    // Starting from 0 lets the checks below use absolute sums: 200 after sending, then 2200 after
    // accepting.
    Player::sharedPlayer()->coins = 0;
    LeaderBoard* board = openListed();
    ASSERT_TRUE(board);
    ASSERT_EQ(board->players[1].uid, "200");  // Bo, with requests r1 and r2

    engine::MenuItemImage* send = rowButton(board, 1, "lb_btnSend.png");
    press(send);
    const auto gifts = sent("sendRequest");
    ASSERT_EQ(gifts.size(), 1u);
    EXPECT_EQ(gifts[0]["to"].asString(), "200");
    EXPECT_EQ(gifts[0]["kind"].asInt(), 0);
    // Times are stored as an int counted from a fixed base, here 1766448000 - 1325376000 =
    // 441072000.
    EXPECT_EQ(KoStorage::sharedManager()->getIntForKey("FBS200"), kNow - 1325376000);
    EXPECT_FALSE(shown(send));
    EXPECT_EQ(Player::sharedPlayer()->coins, 200);
    EXPECT_EQ(board->coinsCounter->getCoins(), 200);
    EXPECT_EQ(storedCoins(), 200);  // committed: a killed game keeps them
    EXPECT_TRUE(engine::logContains("Save UID 200 save_time " + std::to_string(kNow - 1325376000)));

    engine::MenuItemImage* accept = rowButton(board, 1, "lb_btnAccept.png");
    // Checked before the press, so that the achievement is known to come from accepting and not
    // from the gift just sent.
    EXPECT_FALSE(Achievement::sharedManager()->itemStatus[41]);
    press(accept);
    const auto deleted = sent("deleteRequest");
    ASSERT_EQ(deleted.size(), 2u);  // every request of Bo's, in list order; none of Cy's
    EXPECT_EQ(deleted[0]["id"].asString(), "r1");
    EXPECT_EQ(deleted[1]["id"].asString(), "r2");
    EXPECT_EQ(KoStorage::sharedManager()->getIntForKey("FBA200"), kNow - 1325376000);
    EXPECT_FALSE(shown(accept));
    // Accepting adds 2000 for Bo's two requests to the 200 already there.
    EXPECT_EQ(Player::sharedPlayer()->coins, 2200);
    EXPECT_EQ(board->coinsCounter->getCoins(), 2200);
    EXPECT_EQ(storedCoins(), 2200);
    EXPECT_TRUE(Achievement::sharedManager()->itemStatus[41]);
    EXPECT_TRUE(engine::logContains("Accept - Save UID 200 save_time"));
    // The list is still in place after both presses; only the used buttons have gone.
    EXPECT_TRUE(board->getChildByTag(LeaderBoard::kListTag));
}

class LeaderBoardWallPostTest : public LeaderBoardFixture,
                                public testing::WithParamInterface<bool> {};

TEST_P(LeaderBoardWallPostTest, WallPostGoesOutOnceTheLoginHasCome) {
    const bool loggedIn = GetParam();
    writeSampleFolder(loggedIn);
    startHost();
    // The last score is set above the best one, so a post that simply took the best score would
    // carry 800 and fail.
    Player::sharedPlayer()->classicScore = 900;
    Player::sharedPlayer()->classicHighestScore = 800;
    LeaderBoard* board = openLeaderBoard();
    ASSERT_TRUE(board);
    press(engine::findImageItem(board, "lb_btnAddFriends.png"));
    // The flag is set by the press itself, even when the post still has to wait for the login.
    EXPECT_TRUE(Player::sharedPlayer()->isFacebookPosted);
    // With a login the post goes out within the press; without one nothing is sent yet.
    EXPECT_EQ(sent("postToWall").size(), loggedIn ? 1u : 0u);
    // 4.5 s leaves room for two polls, so the single post expected below also shows that a later
    // poll does not send it again.
    rig.stepSeconds(4.5f);  // the 2.0 s poll finds the login the button asked for
    const auto posts = sent("postToWall");
    ASSERT_EQ(posts.size(), 1u);
    EXPECT_EQ(posts[0]["score"].asInt(), 900);  // the larger of the two
    EXPECT_EQ(posts[0]["type"].asInt(), 0);
}

INSTANTIATE_TEST_SUITE_P(LoggedInOrNot, LeaderBoardWallPostTest, testing::Bool());

TEST_F(LeaderBoardTest, BackByButtonOrByTheKeyLeadsToTheMainMenuOnce) {
    writeSampleFolder();
    startHost();
    LeaderBoard* board = openLeaderBoard();
    ASSERT_TRUE(board);
    press(engine::findImageItem(board, "lb_btnBack.png"));
    EXPECT_TRUE(runningScreen<MainMenu>());
    EXPECT_EQ(engine::logCount("Destructor LeaderBoard"), 1);

    // Two presses in one frame replace the scene once: the main menu's own making draws
    // random numbers, so one making leaves the generator where a single one would.
    for (int makings : {1, 2}) {
        SCOPED_TRACE(makings);
        board = openLeaderBoard();
        ASSERT_TRUE(board);
        srandom(7);
        // Makes one menu and drops it at once, only to move the generator as far as a real making
        // does. The pass with 2 makes none, so its expected number is the first one after the
        // seed; the key presses must then end on a different number, which proves that a making
        // does draw.
        if (makings == 1) {
            engine::RefPtr<engine::Scene> menu(MainMenu::scene());
        }
        const long expected = random();
        srandom(7);
        // No frame is stepped between the two presses, so the second arrives while the board is
        // still the running scene.
        board->keyBackClicked();
        board->keyBackClicked();
        const long drawn = random();
        EXPECT_EQ(drawn == expected, makings == 1);
        rig.step();
        EXPECT_TRUE(runningScreen<MainMenu>());
    }
}

TEST_F(LeaderBoardTest, PlayOpensTheShopOrAsksAboutTheSavedRaceGame) {
    writeSampleFolder();
    startHost();
    Player* player = Player::sharedPlayer();
    // Level 0 means that there is no saved Race game, so the play button goes to the shop without
    // asking.
    player->classicLevel = 0;
    player->isHelpShown = true;  // the Race game starts without the help over it
    LeaderBoard* board = openLeaderBoard();
    ASSERT_TRUE(board);
    press(engine::findImageItem(board, "lb_btnPlay.png"));
    EXPECT_TRUE(runningScreen<ShopScene>());

    // 102 takes the new game button and 101 the continue button.
    for (int choice : {102, 101}) {
        SCOPED_TRACE(choice);
        // Set again on each pass, because choosing a new game puts the level back to 0.
        player->classicLevel = 3;
        // Two item flags are set so that the new game can be seen to clear the first and keep the
        // second.
        KoStorage::sharedManager()->setBoolForKey(true, "SHItem02Status");
        KoStorage::sharedManager()->setBoolForKey(true, "SHItem10Status");
        board = openLeaderBoard();
        ASSERT_TRUE(board);
        press(engine::findImageItem(board, "lb_btnPlay.png"));
        auto* dialog = rig.findChild<GameContinueDialog>(board);
        ASSERT_TRUE(dialog);
        press(engine::findImageItem(dialog,
                                    choice == 101 ? "gp_btnContinue.png" : "gp_btnNewGame.png"));
        // Gives the chosen button a second of frames to bring in the next scene.
        rig.stepSeconds(1.0f);
        if (choice == 102) {
            EXPECT_TRUE(runningScreen<ShopScene>());
            EXPECT_EQ(player->classicLevel, 0);
            EXPECT_FALSE(KoStorage::sharedManager()->getBoolForKey("SHItem02Status"));
            EXPECT_TRUE(KoStorage::sharedManager()->getBoolForKey("SHItem10Status"));
        } else {
            EXPECT_TRUE(runningScreen<ClassicGameScene>());
        }
    }
}

TEST_F(LeaderBoardTest, ARowButtonOutsideTheListsWindowTakesNoTouch) {
    std::string scores = scoreEntry("Me", "100", 1);
    std::string requests;
    // Friends 300 to 311 score 1000 down to 989 and the player scores 1, so the friends fill rows
    // 0 to 11 in order and row 11 is friend 311. Each has sent a request, which gives each row an
    // accept button.
    for (int i = 0; i < 12; ++i) {
        const std::string id = std::to_string(300 + i);
        scores += ", " + scoreEntry("Friend " + id, id, 1000 - i);
        requests += std::string(i ? ", " : "") + R"({"id": "r)" + id + R"(", "from": {"id": ")" +
                    id + R"("}})";
    }
    // The sample folder supplies the user and friends documents; the two writes after it replace
    // its scores and requests, so they must come later.
    writeSampleFolder();
    writeSocial("scores.json", document(scores));
    writeSocial("requests.json", document(requests));
    startHost();
    LeaderBoard* board = openListed();
    ASSERT_TRUE(board);

    // The last friend's row lies below the window, over the coin display.
    engine::MenuItemImage* hidden = rowButton(board, 11, "lb_btnAccept.png");
    ASSERT_TRUE(hidden);
    const engine::Point centre = drawnCentre(hidden);
    // The board does accept touches at this point, so a tap without effect is not explained by the
    // board ignoring the place.
    ASSERT_TRUE(board->isTouchForMe(centre));
    rig.tap(centre);
    rig.stepSeconds(0.5f);
    EXPECT_TRUE(sent("deleteRequest").empty());
    // The button is visible by its flags and stays so; an accepted gift would have hidden it.
    EXPECT_TRUE(shown(hidden));

    // The screen's own buttons still answer after the ignored tap.
    press(engine::findImageItem(board, "lb_btnAddFriends.png"));
    EXPECT_EQ(sent("postToWall").size(), 1u);
    press(engine::findImageItem(board, "lb_btnPlay.png"));
    EXPECT_TRUE(runningScreen<ShopScene>());
}

TEST_F(LeaderBoardTest, AnIdThatIsNotPlainKeepsItsRowButShowsThePlaceholder) {
    // The profile one folder down, so the climbing id would find a picture in the test's own.
    engine::FileUtils::shared().setWritableDirectory(rig.dataDir() + "/profile");
    // From the profile folder the id "../x" with ".jpg" added leads to this file, so a picture
    // does exist there and the placeholder expected below cannot be put down to a missing file.
    std::ofstream(rig.dataDir() + "/x.jpg", std::ios::binary) << solidJpeg(8, 8, {255, 0, 0});
    writeSampleFolder();
    writeSocial("scores.json",
                document(scoreEntry("Ada", "100", 5000) + ", " + scoreEntry("Eve", "../x", 90)));
    startHost();
    LeaderBoard* board = openListed();
    ASSERT_TRUE(board);
    // The id is kept in the row exactly as the document gave it; only the picture is withheld, and
    // the name and send button stay.
    ASSERT_EQ(board->players[1].uid, "../x");
    EXPECT_EQ(board->players[1].name, "Eve");
    EXPECT_TRUE(showsPicture(rowPicture(board, 1), "lb_unknown.png"));
    EXPECT_TRUE(shown(rowButton(board, 1, "lb_btnSend.png")));
    EXPECT_EQ(engine::logCount("is not a plain id; not fetched"), 1);
}
