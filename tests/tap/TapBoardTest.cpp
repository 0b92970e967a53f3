// The tap board on real boards: the tap decided where the finger is lifted, groups of every
// size with their special gem, taps that clear nothing, the chain over quick taps, groups
// that falling gems form, coming to rest without a group, and a later tap reaching gems an
// earlier one is still clearing.
#include <cstdlib>
#include <string>
#include <utility>
#include <vector>

#include "common/KoMath.h"
#include "engine/core/Log.h"
#include "support/BoardFixture.h"
#include "tap/GameBoard3.h"

namespace {

using Picture = BoardFixture::Picture;
using Cells = std::vector<std::pair<int, int>>;  // (col, row)

// Types 1 to 3 laid so that no two neighbours match: no group anywhere, type 0 unused.
Picture background() {
    Picture picture(8, std::string(8, ' '));
    for (int row = 0; row < 8; ++row)
        for (int col = 0; col < 8; ++col)
            picture[row][col] = static_cast<char>('1' + (col + row) % 3);
    return picture;
}

Picture withGems(Picture picture, const Cells& cells, char gem) {
    for (const auto& [col, row] : cells) picture[row][col] = gem;
    return picture;
}

// The first `count` slots from the bottom row up, each row from the left: the order in which
// the tap board counts a group's gems to choose its special gem.
Cells bottomUp(int count) {
    Cells cells;
    for (int row = 7; row >= 0 && static_cast<int>(cells.size()) < count; --row)
        for (int col = 0; col < 8 && static_cast<int>(cells.size()) < count; ++col)
            cells.emplace_back(col, row);
    return cells;
}

class TapBoard : public BoardFixture {
protected:
    TapBoard() : BoardFixture(egTap) {}

    GameBoard3* tap() const { return static_cast<GameBoard3*>(board); }
    // A touch that begins at `down` and is lifted at `up` (board points).
    void touch(engine::Point down, engine::Point up) {
        board->touchBegan(down);
        board->touchEnd(up);
    }
    void tapAt(int col, int row) { touch(pointAt(col, row), pointAt(col, row)); }
    int deleting() const {
        int count = 0;
        for (int col = 0; col < 8; ++col)
            for (int row = 0; row < 8; ++row) count += gem(col, row) && gem(col, row)->deleting;
        return count;
    }
};

struct EndPointCase {
    const char* name;
    engine::Point down, up;
    bool clears;  // the group of three 0s at (0, 7) to (2, 7)
};

const EndPointCase kEndPoints[] = {
    {"lifted on the group", {220, 180}, {60, 20}, true},
    {"lifted off the group", {60, 20}, {220, 180}, false},
    {"up to 40 points left of the board is column 0", {20, 20}, {-39, 20}, true},
    {"more than 40 points left of it is nothing", {20, 20}, {-41, 20}, false},
    {"below the board is nothing", {20, 20}, {20, -1}, false},
    {"on the bottom edge is row 8: nothing", {20, 20}, {20, 0}, false},
    {"far off the board is nothing", {20, 20}, {-1e9f, 1e9f}, false},
};

TEST_F(TapBoard, TheTapIsDecidedWhereTheFingerIsLifted) {
    for (const auto& c : kEndPoints) {
        SCOPED_TRACE(c.name);
        load(withGems(background(), {{0, 7}, {1, 7}, {2, 7}}, '0'));
        touch(c.down, c.up);
        EXPECT_EQ(deleting(), c.clears ? 3 : 0);
        EXPECT_FALSE(board->touchActive);
        unload();
    }
    // Above the board, truncation toward zero makes up to 40 points row 0.
    for (const float y : {330.0f, 359.0f, 361.0f}) {
        SCOPED_TRACE(y);
        load(withGems(background(), {{0, 0}, {1, 0}, {2, 0}}, '0'));
        touch(pointAt(5, 5), engine::Point(60, y));
        EXPECT_EQ(deleting(), y < 360.0f ? 3 : 0);
        unload();
    }
}

TEST_F(TapBoard, GroupsOfSevenOrMoreLeaveASpecialGemAtADrawnGemOfTheGroup) {
    for (const int size : {3, 4, 5, 6, 7, 8, 9, 10, 16}) {
        SCOPED_TRACE(size);
        const Cells group = bottomUp(size);
        load(withGems(background(), group, '0'));
        // The draw the tap makes, seen beforehand with the same seed.
        srandom(100 + size);
        const int nth = KoMath::RandomIntStartAtendAt(1, size);
        srandom(100 + size);
        tapAt(0, 7);
        const TILE_EFFECT special = size >= 9   ? TILE_EFFECT_SUPER
                                    : size >= 7 ? TILE_EFFECT_BOMB
                                                : TILE_EFFECT_NORMAL;
        for (int i = 0; i < size; ++i) {
            SCOPED_TRACE(i);
            const TileClass* tile = gem(group[i].first, group[i].second);
            const bool stays = special != TILE_EFFECT_NORMAL && i == nth - 1;
            EXPECT_EQ(tile->deleting, !stays);
            if (stays) {
                EXPECT_EQ(tile->effect, special);
            }
        }
        EXPECT_EQ(recorder.count("addTileScore"), size);
        ASSERT_EQ(recorder.count("addGroupScore"), 1);
        EXPECT_EQ(recorder.reports[size].count, size);
        unload();
        recorder.reports.clear();
    }
}

TEST_F(TapBoard, ATapOnLessThanAGroupChangesNothing) {
    struct Case {
        const char* name;
        Picture picture;
    };
    const Case cases[] = {
        {"a group of two", withGems(background(), {{0, 7}, {1, 7}}, '0')},
        {"a lone bomb", withGems(background(), {{0, 7}}, 'a')},
        {"a bomb in a group of two",
         withGems(withGems(background(), {{0, 7}}, 'a'), {{1, 7}}, '0')},
        {"a lone super gem", withGems(background(), {{0, 7}}, 'A')},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        load(c.picture);
        start();
        ASSERT_TRUE(runUntilRest(2.0f));  // no group: noMove
        recorder.reports.clear();
        BoardState* const before = board->currentState;
        tapAt(0, 7);
        EXPECT_TRUE(recorder.reports.empty());
        EXPECT_EQ(deleting(), 0);
        EXPECT_EQ(board->currentState, before);
        for (int col = 0; col < 8; ++col)
            for (int row = 0; row < 8; ++row) EXPECT_EQ(gem(col, row)->matchMark, MARK_NONE);
        unload();
    }
}

TEST_F(TapBoard, AGroupWithABombClearsTheBombsNeighbourhoodToo) {
    load(withGems(withGems(background(), {{0, 7}, {2, 7}}, '0'), {{1, 7}}, 'a'));
    tapAt(0, 7);
    EXPECT_EQ(recorder.count("shake"), 1);
    EXPECT_EQ(deleting(), 6);  // the bomb's 2 x 3 on the bottom edge, and (0, 7) and (2, 7)
    EXPECT_EQ(recorder.reports.back().call, "addMoveScore");
    EXPECT_EQ(recorder.reports.back().bombs, 1);
}

// Three groups of 0s: two in the bottom row, one in the top row (which falls one cell when
// the first is cleared, as a group still).
Picture threeGroupBoard() {
    return withGems(background(),
                    {{0, 7}, {1, 7}, {2, 7}, {5, 7}, {6, 7}, {7, 7}, {0, 0}, {1, 0}, {2, 0}}, '0');
}

TEST_F(TapBoard, QuickTapsRaiseTheChainAndRestBringsItBack) {
    srandom(3);
    load(threeGroupBoard());
    start();
    frames(1);
    tapAt(0, 7);
    seconds(0.3f);  // gems are falling
    ASSERT_FALSE(board->boardIsStable());
    tapAt(6, 7);
    EXPECT_EQ(groupChains(), (std::vector<int>{1, 2}));
    ASSERT_TRUE(runUntilRest(5.0f));
    ASSERT_TRUE(inHintState());
    ASSERT_EQ(gem(0, 1)->type, 0);  // the top group, one row down
    tapAt(0, 1);
    EXPECT_EQ(groupChains().back(), 1);
}

TEST_F(TapBoard, TheChainGoesBackToOneOneAndAHalfSecondsAfterATap) {
    srandom(3);
    load(threeGroupBoard());
    board->unscheduleUpdate();  // no state runs (as in a paused game): no rest resets the chain
    tapAt(0, 7);
    EXPECT_EQ(board->chain, 2);
    seconds(1.0f);
    tapAt(4, 4);  // clears nothing, but the reset restarts
    seconds(1.0f);
    EXPECT_EQ(board->chain, 2);
    seconds(0.6f);
    EXPECT_EQ(board->chain, 1);
}

TEST_F(TapBoard, GroupsThatFallingGemsFormStayUntilTappedAndTheHintNamesOne) {
    bool rested = false;
    for (unsigned seed = 1; seed < 20 && !rested; ++seed) {
        // A refill of four types nearly always forms a group; try seeds until one did.
        unload();
        recorder.reports.clear();
        srandom(seed);
        load(withGems(background(), {{0, 7}, {1, 7}, {2, 7}}, '0'));
        start();
        tapAt(0, 7);
        rested = runUntilRest(5.0f) && inHintState();
    }
    ASSERT_TRUE(rested);
    const STRUCT_TILE_INDEX hinted = tap()->getValidMove();
    ASSERT_GE(hinted.col, 0);
    const std::size_t reports = recorder.reports.size();
    seconds(8.2f);
    EXPECT_EQ(recorder.reports.size(), reports);  // nothing cleared itself
    EXPECT_EQ(deleting(), 0);
    EXPECT_EQ(gridFault(true), "");
    ASSERT_EQ(hintSigns().size(), 1u);
    const engine::Point sign = hintSigns()[0]->position();
    const STRUCT_TILE_INDEX signSlot = GameBoardFactory::indexOfPoint(sign);
    tap()->prepareForQuery();
    EXPECT_GE(tap()->findMatchesAtXY(signSlot.col, signSlot.row), 3);
    tap()->queryResetToNormal();
}

TEST_F(TapBoard, ABoardAtRestWithoutAGroupReportsNoMove) {
    load(background());
    start();
    seconds(1.0f);
    EXPECT_EQ(lines(), std::vector<std::string>{"noMove"});
    EXPECT_EQ(engine::logCount("board is stable"), 1);
}

TEST_F(TapBoard, ABoardWithAHoleOrALeftoverMarkIsNotAtRestAndSaysWhy) {
    Picture picture = background();
    picture[2][5] = '.';
    load(picture);
    engine::clearLog();
    EXPECT_FALSE(board->boardIsStable());
    EXPECT_EQ(engine::logLines(), std::vector<std::string>{"board is unstable, a hole is found"});
    unload();

    load(background());
    gem(6, 3)->matchMark = MARK_UNVISITED;  // no decision: still at rest
    EXPECT_TRUE(board->boardIsStable());
    gem(4, 1)->matchMark = MARK_MAKE_BOMB;
    engine::clearLog();
    EXPECT_FALSE(board->boardIsStable());
    EXPECT_EQ(engine::logLines(),
              std::vector<std::string>{"board is unstable, a tile is abnormal 4,1 status=2"});
}

TEST_F(TapBoard, ALaterTapNeverScoresGemsAnEarlierTapIsClearing) {
    // The 0s of row 7 are tapped first; a frame later the group of 3s above them, whose bomb
    // at (1, 6) reaches (0, 7), (1, 7) and (2, 7) while they still wait to leave the grid.
    Picture picture = withGems(background(), {{0, 7}, {1, 7}, {2, 7}}, '0');
    picture = withGems(picture, {{0, 6}, {2, 6}, {0, 5}}, '3');
    picture[6][1] = 'd';
    load(picture);
    tapAt(1, 7);
    const std::size_t firstTap = recorder.reports.size();
    frames(1);
    tapAt(2, 6);
    int rowSevenScores = 0, tiles = 0;
    for (std::size_t i = firstTap; i < recorder.reports.size(); ++i) {
        const BoardReport& report = recorder.reports[i];
        if (report.call != "addTileScore") continue;
        ++tiles;
        rowSevenScores += report.point.y == 20.0f;
    }
    EXPECT_EQ(rowSevenScores, 0);
    EXPECT_EQ(tiles, 6);  // the four 3s and the bomb's (1, 5) and (2, 5)
    // A tap on a gem already leaving finds no group.
    const std::size_t before = recorder.reports.size();
    tapAt(0, 7);
    EXPECT_EQ(recorder.reports.size(), before);
}

}  // namespace
