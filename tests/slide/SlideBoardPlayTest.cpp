// The slide board's gesture on real boards: the dead zone and the direction, the shift in
// whole cells, kept slides of every shift for rows and columns, the drag limit, locked lines,
// the wobble of the groups a shift would form, the copies beyond the edges, touches that start
// on the edge or off the board, and what the board does while the finger is down.
#include <algorithm>
#include <cstdlib>
#include <set>
#include <string>
#include <vector>

#include "engine/core/Log.h"
#include "engine/particles/ParticleBatchNode.h"
#include "slide/GameBoard2.h"
#include "support/BoardFixture.h"

namespace {

using Picture = BoardFixture::Picture;

// The quiet board whose only slides that form a group are in row 7: its three 5s (columns 0,
// 1 and 7) meet when the row turns by 1 to 6 cells.
Picture oneLineBoard() {
    Picture picture = quietBoard();
    picture[7] = "55343435";
    return picture;
}

// A board on which every shift of row 4 forms a group: the 8 at (2, 4) lands next to a pair
// of 8s below it (row 5) or above it (column 5), wherever it goes but home.
Picture everyShiftBoard() {
    Picture picture = quietBoard();
    picture[2] = "12121812";
    picture[3] = "34343834";
    picture[4] = "56870567";
    picture[5] = "88188488";
    return picture;
}

Picture transposed(const Picture& picture) {
    Picture turned(8, std::string(8, '.'));
    for (int row = 0; row < 8; ++row)
        for (int col = 0; col < 8; ++col) turned[col][row] = picture[row][col];
    return turned;
}

class SlideBoardPlay : public BoardFixture {
protected:
    SlideBoardPlay() : BoardFixture(egSlide) {}

    GameBoard2* slide() const { return static_cast<GameBoard2*>(board); }
    // Puts a finger on the centre of a slot and moves it by (dx, dy) without lifting it.
    void press(int col, int row, float dx, float dy) {
        board->touchBegan(pointAt(col, row));
        board->touchMoved(pointAt(col, row, dx, dy));
    }
    // The gems on the tile batch that are in no slot: the copies (and cleared gems that have
    // left the grid but not yet the batch).
    std::vector<TileClass*> copies() const {
        std::set<const TileClass*> inGrid;
        for (int col = 0; col < 8; ++col)
            for (int row = 0; row < 8; ++row) inGrid.insert(gem(col, row));
        std::vector<TileClass*> found;
        for (engine::Node* child : board->tileBatch->children())
            if (auto* tile = dynamic_cast<TileClass*>(child); tile && !inGrid.count(tile))
                found.push_back(tile);
        return found;
    }
    static bool wobbles(const TileClass* tile) {
        return tile->container->numberOfRunningActions() > 0;
    }
};

struct GestureCase {
    float dx, dy;
    int direction;  // 0 none, 1 column, 2 row
    int shift;
};

const GestureCase kGestures[] = {
    {9, 9, 0, 0},   {-9, 9, 0, 0},   {10, 0, 2, 0},   {0, 10, 1, 0},    {-10, 0, 2, 0},
    {0, -10, 1, 0}, {12, 12, 2, 0},  {-12, 12, 2, 0}, {11, 12, 1, 0},   {19, 0, 2, 0},
    {20, 0, 2, 1},  {-19, 0, 2, 0},  {-20, 0, 2, -1}, {0, 20, 1, 1},    {0, -20, 1, -1},
    {60, 0, 2, 2},  {-60, 5, 2, -2}, {330, 0, 2, 8},  {-330, 0, 2, -8},
};

TEST_F(SlideBoardPlay, TheDeadZoneTheDirectionAndTheShiftInWholeCells) {
    for (const auto& c : kGestures) {
        SCOPED_TRACE(testing::Message() << c.dx << "," << c.dy);
        load(quietBoard());
        press(3, 3, c.dx, c.dy);
        EXPECT_TRUE(board->touchActive);
        EXPECT_EQ(slide()->slideDirection, c.direction);
        EXPECT_EQ(slide()->tileShifted, c.shift);
        EXPECT_EQ(copies().size(), c.direction == 0 ? 0u : 16u);
        EXPECT_EQ(engine::logCount("tileShifted="), c.shift == 0 ? 0 : 1);
        const float along = std::clamp(c.direction == 1 ? c.dy : c.dx, -320.0f, 320.0f);
        const engine::Point moved = gem(3, 3)->position();
        EXPECT_EQ(moved,
                  pointAt(3, 3, c.direction == 2 ? along : 0.0f, c.direction == 1 ? along : 0.0f));
        board->touchEnd(pointAt(3, 3, c.dx, c.dy));
        EXPECT_FALSE(board->touchActive);
        unload();
        engine::clearLog();
    }
}

TEST_F(SlideBoardPlay, AKeptSlideWritesTheTurnedLineIntoTheGridForEveryShift) {
    for (const bool column : {false, true}) {
        for (int shift = -7; shift <= 7; ++shift) {
            if (shift == 0) continue;
            SCOPED_TRACE(testing::Message() << (column ? "column " : "row ") << shift);
            load(column ? transposed(everyShiftBoard()) : everyShiftBoard());
            // Row 4, or column 4 of the transposed board.
            auto slot = [column](int i) {
                return column ? STRUCT_TILE_INDEX{4, i} : STRUCT_TILE_INDEX{i, 4};
            };
            std::vector<TileClass*> before;
            for (int i = 0; i < 8; ++i) before.push_back(gem(slot(i).col, slot(i).row));
            const float along = 40.0f * shift;
            press(slot(0).col, slot(0).row, column ? 0.0f : along, column ? along : 0.0f);
            std::vector<engine::RefPtr<TileClass>> shownCopies;
            for (const auto& set : slide()->wrapCopies)
                for (TileClass* copy : set) shownCopies.emplace_back(copy);
            board->touchEnd(pointAt(0, 0));
            for (int i = 0; i < 8; ++i) {
                SCOPED_TRACE(i);
                // A column brings the gem of row r + s to row r, a row that of column c - s.
                const int from = ((column ? i + shift : i - shift) % 8 + 8) % 8;
                TileClass* now = gem(slot(i).col, slot(i).row);
                EXPECT_EQ(now, before[from]);
                EXPECT_EQ(now->position(), GameBoardFactory::positionOfBlock(slot(i)));
            }
            EXPECT_GT(recorder.count("addGroupScore"), 0);  // cleared in the same frame
            for (const auto& set : slide()->wrapCopies)
                for (const TileClass* copy : set) EXPECT_EQ(copy, nullptr);
            // The copies are hidden at once and leave 2 s later.
            for (const auto& copy : shownCopies) {
                EXPECT_FALSE(copy->isVisible());
                EXPECT_EQ(copy->parent(), board->tileBatch);
            }
            seconds(2.1f);
            for (const auto& copy : shownCopies) EXPECT_EQ(copy->parent(), nullptr);
            unload();
        }
    }
}

TEST_F(SlideBoardPlay, ADragPastOneBoardLengthStopsThereAndSlidesBack) {
    load(oneLineBoard());
    const std::string before = board->serializeToString();
    press(0, 7, 400, 0);
    EXPECT_EQ(slide()->tileShifted, 8);
    EXPECT_EQ(gem(0, 7)->position(), pointAt(0, 7, 320, 0));
    board->touchEnd(pointAt(0, 7, 400, 0));
    EXPECT_TRUE(inHintState());
    frames(13);  // 0.2 s back, then the copies are gone
    EXPECT_TRUE(copies().empty());
    EXPECT_EQ(board->serializeToString(), before);
    for (int col = 0; col < 8; ++col)
        EXPECT_EQ(gem(col, 7)->position(), GameBoardFactory::positionOfBlock({col, 7}));
    EXPECT_TRUE(recorder.reports.empty());
}

TEST_F(SlideBoardPlay, ALockedLineMovesTenPointsAtMostAndTheMoveSearchSkipsIt) {
    load(oneLineBoard());
    const STRUCT_TILE_INDEX hint = slide()->getValidMove();
    EXPECT_EQ(hint.row, 7);
    gem(3, 7)->locked = true;
    press(0, 7, 40, 0);
    EXPECT_TRUE(slide()->lineLocked);
    EXPECT_EQ(slide()->tileShifted, 0);
    EXPECT_EQ(gem(0, 7)->position(), pointAt(0, 7, 10, 0));
    board->touchMoved(pointAt(0, 7, -300, 0));
    EXPECT_EQ(gem(0, 7)->position(), pointAt(0, 7, -10, 0));
    board->touchEnd(pointAt(0, 7, -300, 0));
    frames(13);
    EXPECT_EQ(gem(0, 7)->position(), pointAt(0, 7));
    EXPECT_TRUE(copies().empty());
    EXPECT_EQ(slide()->getValidMove(), (STRUCT_TILE_INDEX{-1, -1}));

    // Coming to rest with the locked line as its only hope, the board has no move.
    start();
    seconds(0.5f);
    EXPECT_EQ(lines(), std::vector<std::string>{"noMove"});
}

TEST_F(SlideBoardPlay, TheGroupsOfTheCurrentShiftWobbleWhileTheFingerIsDown) {
    load(oneLineBoard());
    TileClass* first = gem(0, 7);
    TileClass* second = gem(1, 7);
    TileClass* last = gem(7, 7);
    press(0, 7, 40, 0);  // row 7 by one cell: the 5 of column 7 comes round to column 0
    TileClass* copyOfLast = slide()->wrapCopies[0][7];
    ASSERT_NE(copyOfLast, nullptr);
    EXPECT_EQ(copyOfLast->position(), pointAt(0, 7));
    EXPECT_EQ(copyOfLast->type, last->type);
    for (const TileClass* tile : {copyOfLast, first, second}) EXPECT_TRUE(wobbles(tile));
    EXPECT_FALSE(wobbles(last));  // off the board, at x 340
    EXPECT_FALSE(wobbles(gem(3, 7)));
    EXPECT_FALSE(wobbles(gem(0, 6)));
    for (int col = 0; col < 8; ++col)
        for (int row = 0; row < 8; ++row) EXPECT_EQ(gem(col, row)->matchMark, MARK_NONE);

    board->touchMoved(pointAt(0, 7, 5, 0));  // back to shift 0: nothing forms
    for (const TileClass* tile : {copyOfLast, first, second}) EXPECT_FALSE(wobbles(tile));
    board->touchEnd(pointAt(0, 7, 5, 0));
    EXPECT_TRUE(recorder.reports.empty());
}

TEST_F(SlideBoardPlay, ACopyShowsItsGemsEffectButNotItsTimeBonusOrLock) {
    Picture picture = oneLineBoard();
    picture[7][3] = 'e';  // a bomb of type 4
    picture[7][4] = 'D';  // a super gem of type 3
    load(picture);
    gem(3, 7)->setTimeBonus(true);
    gem(4, 7)->locked = true;
    const std::size_t glows = board->bombGlowBatch->childrenCount();
    press(0, 7, 5, 0);
    board->touchMoved(pointAt(0, 7, 15, 0));  // out of the dead zone: the copies are made
    for (const auto& set : slide()->wrapCopies) {
        EXPECT_EQ(set[3]->effect, TILE_EFFECT_BOMB);
        EXPECT_NE(set[3]->bombParticle, nullptr);
        EXPECT_FALSE(set[3]->timeBonus);
        EXPECT_EQ(set[4]->effect, TILE_EFFECT_SUPER);
        EXPECT_NE(set[4]->superSprites[0], nullptr);
        EXPECT_FALSE(set[4]->locked);
        EXPECT_EQ(set[0]->type, gem(0, 7)->type);
    }
    EXPECT_EQ(board->bombGlowBatch->childrenCount(), glows + 2);
    board->touchEnd(pointAt(0, 7, 15, 0));
}

TEST_F(SlideBoardPlay, NoStateRunsWhileTheFingerIsDown) {
    load(oneLineBoard());
    start();
    ASSERT_TRUE(runUntilRest(2.0f));
    press(3, 3, 0, 25);  // a column by one cell, which forms nothing
    EXPECT_EQ(board->currentState, nullptr);
    bool shone = false;
    for (int frame = 0; frame < 10 * 60; ++frame) {
        frames(1);
        for (int col = 0; col < 8; ++col)
            for (int row = 0; row < 8; ++row)
                shone |= gem(col, row)->highlightSprite->numberOfRunningActions() > 0;
    }
    EXPECT_FALSE(shone);
    EXPECT_TRUE(hintSigns().empty());
    board->touchEnd(pointAt(3, 3, 0, 25));
    EXPECT_TRUE(inHintState());  // its timers start again
    seconds(8.1f);
    ASSERT_EQ(hintSigns().size(), 1u);
    EXPECT_EQ(hintSigns()[0]->position().y, pointAt(0, 7).y);  // the hint is in row 7
}

TEST_F(SlideBoardPlay, ATouchStartsOnlyOnABoardAtRestAndIsThenIgnoredWhole) {
    Picture picture = oneLineBoard();
    picture[0][5] = '.';
    load(picture);
    start();
    frames(1);  // a new gem is falling into (5, 0)
    board->touchBegan(pointAt(0, 7));
    EXPECT_FALSE(board->touchActive);
    seconds(1.0f);  // at rest now, but the touch was refused
    board->touchMoved(pointAt(0, 7, 40, 0));
    board->touchEnd(pointAt(0, 7, 40, 0));
    EXPECT_EQ(slide()->slideDirection, 0);
    EXPECT_TRUE(copies().empty());
    EXPECT_EQ(recorder.count("addGroupScore"), 0);
}

TEST_F(SlideBoardPlay, ATouchInTheDeadZoneMovesNothingAndRestartsTheHintState) {
    load(oneLineBoard());
    start();
    ASSERT_TRUE(runUntilRest(2.0f));
    seconds(7.0f);
    drag(2, 2, 6, -6);
    EXPECT_TRUE(inHintState());
    seconds(7.0f);  // 7 s after the touch: no hint yet
    EXPECT_TRUE(hintSigns().empty());
    EXPECT_TRUE(copies().empty());
}

struct EdgeCase {
    const char* name;
    engine::Point start;  // board points
    int col, row;         // the line it takes
};

const EdgeCase kEdges[] = {
    {"right edge", {320, 100}, 7, 5},
    {"bottom edge", {100, 0}, 2, 7},
    {"bottom right corner", {320, 0}, 7, 7},
    {"far off the board", {-500, 900}, 0, 0},
    {"far below and right", {5000, -5000}, 7, 7},
};

TEST_F(SlideBoardPlay, ATouchOnTheRightOrBottomEdgeTakesTheLastLine) {
    for (const auto& c : kEdges) {
        SCOPED_TRACE(c.name);
        load(oneLineBoard());
        engine::clearLog();
        board->touchBegan(c.start);
        EXPECT_EQ(slide()->slideCol, c.col);
        EXPECT_EQ(slide()->slideRow, c.row);
        board->touchMoved(engine::Point(c.start.x + 40, c.start.y));
        board->touchMoved(engine::Point(c.start.x, c.start.y + 40));
        board->touchEnd(engine::Point(c.start.x, c.start.y + 40));
        EXPECT_FALSE(engine::logContains("out-of-bound"));
        EXPECT_FALSE(engine::logContains("block is null"));
        unload();
    }
    // The bottom edge slides row 7 like any other start on it.
    load(oneLineBoard());
    TileClass* last = gem(7, 7);
    board->touchBegan(engine::Point(100, 0));
    board->touchMoved(engine::Point(140, 0));
    board->touchEnd(engine::Point(140, 0));
    EXPECT_EQ(gem(0, 7), last);
    EXPECT_EQ(recorder.count("addGroupScore"), 1);
}

TEST_F(SlideBoardPlay, TheMoveSearchNamesAGemOfAGroupOneSlideWouldMake) {
    load(oneLineBoard());
    std::set<int> columns;
    for (unsigned seed = 1; seed <= 30; ++seed) {
        srandom(seed);
        const STRUCT_TILE_INDEX move = slide()->getValidMove();
        EXPECT_EQ(move.row, 7);
        EXPECT_GE(move.col, 0);
        EXPECT_LE(move.col, 5);  // the first gem of 5 5 5 once row 7 turns by 1 to 6
        columns.insert(move.col);
    }
    EXPECT_GT(columns.size(), 1u);  // later groups replace the choice half the time
    for (int col = 0; col < 8; ++col)
        for (int row = 0; row < 8; ++row) EXPECT_EQ(gem(col, row)->matchMark, MARK_NONE);
    EXPECT_EQ(board->serializeToString(), saveStringOf(oneLineBoard()));

    unload();
    load(quietBoard());
    EXPECT_EQ(slide()->getValidMove(), (STRUCT_TILE_INDEX{-1, -1}));
}

TEST_F(SlideBoardPlay, TheTouchIsLoggedAndEachNewShiftToo) {
    load(oneLineBoard());
    press(0, 7, 40, 0);
    board->touchMoved(pointAt(0, 7, 45, 0));  // the same shift: no search
    board->touchMoved(pointAt(0, 7, 85, 0));
    board->touchEnd(pointAt(0, 7, 85, 0));
    EXPECT_EQ(engine::logCount("Touch begin"), 1);
    EXPECT_EQ(engine::logCount("tileShifted=1"), 1);
    EXPECT_EQ(engine::logCount("tileShifted=2"), 1);
}

}  // namespace
