// The three host documents read into rows: well formed, members missing or of the wrong type,
// not JSON, elements that are not objects, repeated ids, and the 15 / 30 caps.
#include <gtest/gtest.h>

#include <array>
#include <string>
#include <vector>

#include "engine/core/Log.h"
#include "social/HostDocuments.h"

// GoogleTest finds this by argument-dependent lookup, so it has to stay outside the unnamed
// namespace, next to the type. Without it a failed comparison would print raw bytes.
void PrintTo(const STRUCT_PLAYER_DETAIL& p, std::ostream* out) {
    *out << "{" << p.name << ", " << p.uid << ", " << p.score << "}";
}

void PrintTo(const STRUCT_REQUEST_DETAIL& r, std::ostream* out) {
    *out << "{" << r.requestId << ", " << r.fromId << ", " << r.fromName << "}";
}

namespace {

// The log lines written while `read` runs.
template <class Read>
std::vector<std::string> loggedBy(Read read) {
    // Clears what earlier steps logged. The lines stay in the shared log after the return, so
    // callers can still query them with logCount until the next clear.
    engine::clearLog();
    read();
    return engine::logLines();
}

// Names and ids both count up, F0 with 200, F1 with 201 and so on. With no repeats and no
// malformed entries, only the cap can drop a friend.
std::string manyFriends(int count) {
    std::string text = "{\"data\": [";
    for (int i = 0; i < count; ++i) {
        // The std::string in the middle is needed because two character pointers cannot be added.
        text += (i ? ", " : "") + std::string("{\"name\": \"F") + std::to_string(i) +
                "\", \"uid\": " + std::to_string(200 + i) + "}";
    }
    return text + "]}";
}

// The request ids differ but the sender is the same throughout, so keeping them all shows that
// repeats are judged by request id.
std::string manyRequests(int count) {
    std::string text = "{\"data\": [";
    for (int i = 0; i < count; ++i) {
        text += (i ? ", " : "") + std::string("{\"id\": \"r") + std::to_string(i) +
                "\", \"from\": {\"id\": \"7\", \"name\": \"Bo\"}}";
    }
    return text + "]}";
}

// listed is the expected return value and rows the full expected result. A document that yields no
// list expects false and no rows.
struct ScoresCase {
    const char* what;
    std::string text;
    bool listed;
    std::vector<STRUCT_PLAYER_DETAIL> rows;
    std::vector<std::string> logged;  // one entry per expected line, a part of it
};

}  // namespace

// Members that are absent take their defaults silently, while members of the wrong type take the
// same defaults with a log line each. A document that cannot be used gives one line, and an empty
// data array gives none.
TEST(HostDocuments, ScoresDocumentGivesRowsWithDefaultsForWhatIsWrong) {
    // Defaulted ids take part in the check for repeats: {} and {"user": {}} both get id "0", so
    // the second is skipped. The overlong name is 99 letters, a two-byte character and a z, 102
    // bytes in all. A cut at 100 would split that character, so 99 bytes remain. The 80 brackets
    // inside a string exceed the 64 level limit in number, but do not count as nesting.
    const ScoresCase cases[] = {
        {"well formed",
         R"({"data": [{"user": {"name": "Ada", "id": "1"}, "score": 5},
                      {"user": {"name": "Bo", "id": "2"}, "score": 7}]})",
         true,
         {{"Ada", "1", 5}, {"Bo", "2", 7}},
         {}},
        {"members missing",
         R"({"data": [{}, {"user": {}}]})",
         true,
         {{"unknown", "0", 0}},
         {"scores entry 1 repeats user id \"0\"; skipped"}},
        {"wrong types",
         R"({"data": [{"user": {"name": 5, "id": {}}, "score": "7"}]})",
         true,
         {{"unknown", "0", 0}},
         {"scores entry 0: \"name\" is not a string; unknown used",
          "scores entry 0: \"id\" is not a string; 0 used",
          "scores entry 0: \"score\" is not a 32-bit integer; 0 used"}},
        {"user not an object",
         R"({"data": [{"user": [1], "score": 3}]})",
         true,
         {{"unknown", "0", 3}},
         {"scores entry 0: \"user\" is not an object"}},
        {"score beyond 32 bits",
         R"({"data": [{"user": {"id": "1"}, "score": 3000000000}]})",
         true,
         {{"unknown", "1", 0}},
         {"\"score\" is not a 32-bit integer"}},
        {"fractional score",
         R"({"data": [{"user": {"id": "1"}, "score": 2.5}]})",
         true,
         {{"unknown", "1", 0}},
         {"\"score\" is not a 32-bit integer"}},
        {"not JSON", "{\"data\": [", false, {}, {"scores document is not JSON"}},
        {"empty text", "", false, {}, {"scores document is not JSON"}},
        {"nested past the parser's limit",
         std::string(5000, '[') + std::string(5000, ']'),
         false,
         {},
         {"scores document is nested deeper than 64 levels"}},
        {"brackets inside strings do not nest",
         R"({"data": [{"user": {"name": ")" + std::string(80, '[') + R"(\"{", "id": "1"}}]})",
         true,
         {{std::string(80, '[') + "\"{", "1", 0}},
         {}},
        {"empty data", R"({"data": []})", false, {}, {}},
        {"data not an array",
         R"({"data": {"0": 1}})",
         false,
         {},
         {"scores document has no \"data\" array"}},
        {"no data", R"({"paging": {}})", false, {}, {"scores document has no \"data\" array"}},
        {"not an object",
         R"([{"data": []}])",
         false,
         {},
         {"scores document has no \"data\" array"}},
        {"element not an object",
         R"({"data": [1, "x", {"user": {"id": "2"}, "score": 1}]})",
         true,
         {{"unknown", "2", 1}},
         {"scores entry 0 is not an object; skipped", "scores entry 1 is not an object"}},
        {"repeated id keeps the first",
         R"({"data": [{"user": {"name": "A", "id": "1"}, "score": 5},
                      {"user": {"name": "B", "id": "1"}, "score": 9}]})",
         true,
         {{"A", "1", 5}},
         {"scores entry 1 repeats user id \"1\"; skipped"}},
        {"overlong name cut at a character boundary",
         "{\"data\": [{\"user\": {\"name\": \"" + std::string(99, 'a') +
             "\u00e9z\", \"id\": \"1\"}}]}",
         true,
         {{std::string(99, 'a'), "1", 0}},
         {"scores entry 0: \"name\" is longer than 100 bytes; cut"}},
        {"host text is escaped in the log",
         "{\"data\": [{\"user\": {\"id\": \"x\\u001b\"}}, {\"user\": {\"id\": \"x\\u001b\"}}]}",
         true,
         {{"unknown", "x\x1b", 0}},
         {"repeats user id \"x\\x1b\""}},
    };
    for (const ScoresCase& c : cases) {
        SCOPED_TRACE(c.what);
        // Starts with an old row, so a read that appends, or returns early without emptying the
        // list, fails the comparison.
        std::vector<STRUCT_PLAYER_DETAIL> rows = {{"stale", "9", 1}};
        bool listed = false;
        const auto logged = loggedBy([&] { listed = HostDocuments::readScores(c.text, rows); });
        EXPECT_EQ(listed, c.listed);
        EXPECT_EQ(rows, c.rows);
        // Must stop the test on a mismatch, because the loop below indexes both lists with the
        // same counter.
        ASSERT_EQ(logged.size(), c.logged.size()) << ::testing::PrintToString(logged);
        for (std::size_t i = 0; i < logged.size(); ++i) {
            // Lines are matched by position, so their order is checked too, but each needs to
            // contain only the expected part.
            EXPECT_NE(logged[i].find(c.logged[i]), std::string::npos) << logged[i];
        }
    }
}

TEST(HostDocuments, FriendListKeepsFifteenFriendsWithTheirIdsAsDecimalText) {
    std::array<STRUCT_PLAYER_DETAIL, 15> friends;
    // The sixteenth friend is dropped without a log line, since a full list is not an error.
    auto logged =
        loggedBy([&] { EXPECT_EQ(HostDocuments::readFriendList(manyFriends(16), friends), 15); });
    EXPECT_TRUE(logged.empty());
    EXPECT_EQ(friends[0], (STRUCT_PLAYER_DETAIL{"F0", "200", 0}));
    // Index 14 holds the last of the fifteen, with uid 200 + 14. The friend list carries no
    // scores, so score stays 0.
    EXPECT_EQ(friends[14], (STRUCT_PLAYER_DETAIL{"F14", "214", 0}));

    // 9007199254740993 is 2^53 + 1, which a double cannot hold, so it survives only if read as an
    // integer. The text "300" becomes "0". The fifth entry's uid is beyond the signed 64-bit range
    // and becomes "0" as well, so it is skipped as a repeat of the text entry. With the bare 7 and
    // the repeated first id gone too, three friends remain.
    const std::string mixed = R"({"data": [
        {"name": "Big", "uid": 9007199254740993},
        {"name": "Text id", "uid": "300"},
        {"uid": -5},
        7,
        {"name": ["x"], "uid": 18446744073709551615},
        {"name": "Again", "uid": 9007199254740993}]})";
    int count = 0;
    logged = loggedBy([&] { count = HostDocuments::readFriendList(mixed, friends); });
    // Stops here on a wrong count, since the rows below would then hold leftovers of the first
    // read.
    ASSERT_EQ(count, 3);
    EXPECT_EQ(friends[0], (STRUCT_PLAYER_DETAIL{"Big", "9007199254740993", 0}));
    EXPECT_EQ(friends[1], (STRUCT_PLAYER_DETAIL{"Text id", "0", 0}));
    EXPECT_EQ(friends[2], (STRUCT_PLAYER_DETAIL{"unknown", "-5", 0}));
    // One line each for entries 1, 3 and 5, and three for entry 4: its name, its uid and the
    // repeat. The missing name in entry 2 is silent.
    EXPECT_EQ(logged.size(), 6u) << ::testing::PrintToString(logged);
    EXPECT_EQ(engine::logCount("\"uid\" is not a 64-bit integer; 0 used"), 2);
    EXPECT_EQ(engine::logCount("friend list entry 3 is not an object"), 1);
    EXPECT_EQ(engine::logCount("friend list entry 4: \"name\" is not a string"), 1);
    EXPECT_EQ(engine::logCount("friend list entry 4 repeats user id \"0\""), 1);  // beyond 64 bits
    EXPECT_EQ(engine::logCount("friend list entry 5 repeats user id \"9007199254740993\""), 1);

    // The array still holds earlier friends, so the returned count is what tells the caller that
    // there are none.
    logged = loggedBy([&] { count = HostDocuments::readFriendList("nope", friends); });
    EXPECT_EQ(count, 0);
    EXPECT_EQ(logged.size(), 1u);
}

TEST(HostDocuments, RequestsKeepThirtyWithTheirSenders) {
    std::array<STRUCT_REQUEST_DETAIL, 30> requests;
    auto logged =
        loggedBy([&] { EXPECT_EQ(HostDocuments::readRequests(manyRequests(31), requests), 30); });
    // As with friends, the one request beyond the cap is left out silently.
    EXPECT_TRUE(logged.empty());
    EXPECT_EQ(requests[29], (STRUCT_REQUEST_DETAIL{"r29", "7", "Bo"}));

    // Entry 1 has a numeric id and a sender that is not an object, so it becomes request "0" from
    // "0". Entry 2 has no request id and defaults to "0" too, so it is skipped as a repeat. Entry
    // 3 repeats "r1", and the first sender is kept. The null is no object, which leaves two rows.
    const std::string mixed = R"({"data": [
        {"id": "r1", "from": {"id": "2", "name": "Cy"}},
        {"id": 5, "from": "2"},
        {"from": {"id": 2, "name": null}},
        {"id": "r1", "from": {"id": "3", "name": "Di"}},
        null]})";
    int count = 0;
    logged = loggedBy([&] { count = HostDocuments::readRequests(mixed, requests); });
    ASSERT_EQ(count, 2);
    EXPECT_EQ(requests[0], (STRUCT_REQUEST_DETAIL{"r1", "2", "Cy"}));
    EXPECT_EQ(requests[1], (STRUCT_REQUEST_DETAIL{"0", "0", "unknown"}));
    EXPECT_EQ(engine::logCount("requests entry 1: \"id\" is not a string; 0 used"), 1);
    EXPECT_EQ(engine::logCount("requests entry 1: \"from\" is not an object"), 1);
    // This line is about the sender's id, the number 2. The request id of this entry is absent,
    // which is not logged.
    EXPECT_EQ(engine::logCount("requests entry 2: \"id\" is not a string"), 1);
    EXPECT_EQ(engine::logCount("requests entry 2: \"name\""), 0);  // null: left out
    EXPECT_EQ(engine::logCount("requests entry 2 repeats request id \"0\""), 1);
    EXPECT_EQ(engine::logCount("requests entry 3 repeats request id \"r1\""), 1);
    EXPECT_EQ(engine::logCount("requests entry 4 is not an object"), 1);
    // Two lines each for entries 1 and 2, and one each for entries 3 and 4.
    EXPECT_EQ(logged.size(), 6u) << ::testing::PrintToString(logged);
}
