// The slide board's groups and delete pass on real boards: group shapes and the special gem at
// a group's first gem, one group report per gem type, the chain that a slide soon after a
// cascade continues, and marks left by a detonation that must not be scored again.
#include <cstdlib>
#include <string>
#include <utility>
#include <vector>

#include "slide/GameBoard2.h"
#include "support/BoardFixture.h"

namespace {

using Picture = BoardFixture::Picture;
using Lines = std::vector<std::string>;
using Cells = std::vector<std::pair<int, int>>;  // (col, row)

// The quiet board with `cells` holding gems drawn as `gem`.
Picture withGems(Picture picture, const Cells& cells, char gem) {
    for (const auto& [col, row] : cells) picture[row][col] = gem;
    return picture;
}

class SlideBoardPass : public BoardFixture {
protected:
    SlideBoardPass() : BoardFixture(egSlide) {}

    // Loads the picture and runs the first frame, whose check step finds the groups of the
    // board at rest and clears them at once.
    void runFirstPass(const Picture& picture) {
        srandom(5);
        load(picture);
        start();
        frames(1);
    }
};

struct ShapeCase {
    const char* name;
    Cells group;
    int specialCol, specialRow;  // -1: no special gem
    TILE_EFFECT effect;
};

const ShapeCase kShapes[] = {
    {"an L of three", {{2, 2}, {2, 3}, {3, 3}}, -1, -1, TILE_EFFECT_NORMAL},
    {"a 2 x 2 square: a bomb at its upper-left gem",
     {{2, 2}, {3, 2}, {2, 3}, {3, 3}},
     2,
     2,
     TILE_EFFECT_BOMB},
    {"an S whose first gem is not the corner of its box: a bomb there",
     {{3, 2}, {4, 2}, {2, 3}, {3, 3}},
     2,
     3,
     TILE_EFFECT_BOMB},
    {"six gems: one super gem",
     {{2, 2}, {3, 2}, {4, 2}, {2, 3}, {3, 3}, {4, 3}},
     2,
     2,
     TILE_EFFECT_SUPER},
    {"five in a line: a super gem at its left end",
     {{1, 5}, {2, 5}, {3, 5}, {4, 5}, {5, 5}},
     1,
     5,
     TILE_EFFECT_SUPER},
};

TEST_F(SlideBoardPass, AnyShapeOfThreeOrMoreIsAGroupAndItsFirstGemTurnsSpecial) {
    for (const auto& c : kShapes) {
        SCOPED_TRACE(c.name);
        runFirstPass(withGems(quietBoard(), c.group, '6'));
        for (const auto& [col, row] : c.group) {
            SCOPED_TRACE(testing::Message() << col << "," << row);
            const bool special = col == c.specialCol && row == c.specialRow;
            EXPECT_EQ(gem(col, row)->deleting, !special);
            if (special) {
                EXPECT_EQ(gem(col, row)->effect, c.effect);
            }
        }
        const int n = static_cast<int>(c.group.size());
        const Lines pass = firstPass();
        ASSERT_EQ(pass.size(), c.group.size() + 2);
        EXPECT_EQ(pass[n].substr(pass[n].find(" n")), " n" + std::to_string(n));
        EXPECT_EQ(pass[n + 1].substr(0, 13), "addMoveScore ");
        unload();
        recorder.reports.clear();
    }
}

TEST_F(SlideBoardPass, GroupsAreReportedOncePerGemType) {
    const Cells top = {{0, 0}, {1, 0}, {2, 0}};
    const Cells middle = {{5, 5}, {6, 5}, {7, 5}};
    runFirstPass(withGems(withGems(quietBoard(), top, '6'), middle, '6'));
    EXPECT_EQ(firstPass(), (Lines{
                               "addTileScore (220,100) t6 c1 d0.00 b0",
                               "addTileScore (260,100) t6 c1 d0.05 b0",
                               "addTileScore (300,100) t6 c1 d0.10 b0",
                               "addTileScore (20,300) t6 c1 d0.15 b0",
                               "addTileScore (60,300) t6 c1 d0.20 b0",
                               "addTileScore (100,300) t6 c1 d0.25 b0",
                               "addGroupScore (160,200) t6 c1 d0.35 n6",
                               "addMoveScore (160,200) c2 d0.40 g6 b0 s0",
                           }));
    unload();
    recorder.reports.clear();

    runFirstPass(withGems(withGems(quietBoard(), top, '6'), middle, '7'));
    EXPECT_EQ(groupChains(), (std::vector<int>{1, 2}));
    const Lines pass = firstPass();
    EXPECT_EQ(pass[6], "addGroupScore (60,300) t6 c1 d0.35 n3");
    EXPECT_EQ(pass[7], "addGroupScore (260,100) t7 c2 d0.40 n3");
}

// The quiet board with a run of 7s in row 0 (cleared at the start, refilled from above) and
// row 7's 5s that meet when row 7 slides right by one cell.
Picture cascadeThenSlideBoard() {
    Picture picture = withGems(quietBoard(), {{0, 0}, {1, 0}, {2, 0}}, '7');
    picture[7] = "55343435";
    return picture;
}

TEST_F(SlideBoardPass, ASlideSoonAfterACascadeContinuesItsChain) {
    struct Case {
        float wait;  // seconds between the board's rest and the slide
        bool continues;
    };
    for (const Case c : {Case{1.0f, true}, Case{2.0f, false}}) {
        SCOPED_TRACE(c.wait);
        srandom(21);
        load(cascadeThenSlideBoard());
        start();
        ASSERT_TRUE(runUntilRest(5.0f));
        ASSERT_TRUE(inHintState());
        const int cascadeGroups = static_cast<int>(groupChains().size());
        ASSERT_GE(cascadeGroups, 1);
        seconds(c.wait);
        drag(0, 7, 40, 0);
        const std::vector<int> chains = groupChains();
        ASSERT_EQ(static_cast<int>(chains.size()), cascadeGroups + 1);
        EXPECT_EQ(chains.back(), c.continues ? chains[cascadeGroups - 1] + 1 : 1);
        unload();
        recorder.reports.clear();
    }
}

TEST_F(SlideBoardPass, AGemThatABombClearedIsScoredOnceAndItsMarkCleared) {
    // A column of three 6s whose bottom gem is a bomb: the bomb clears (3, 6) before the
    // bottom-up scan reaches it, so (3, 6) keeps its mark while it waits to leave the grid.
    Picture picture = withGems(quietBoard(), {{3, 5}, {3, 6}}, '6');
    picture[7][3] = 'g';
    srandom(5);
    load(picture);
    start();
    frames(1);
    TileClass* cleared = gem(3, 6);
    ASSERT_TRUE(cleared->deleting);
    EXPECT_EQ(cleared->matchMark, MARK_DELETE);
    frames(1);  // the next check step on the moving board clears the marks
    ASSERT_EQ(gem(3, 6), cleared);
    EXPECT_EQ(cleared->matchMark, MARK_NONE);

    ASSERT_TRUE(runUntilRest(10.0f));
    int scoredAt36 = 0, bombs = 0;
    for (const BoardReport& report : recorder.reports) {
        scoredAt36 += report.call == "addTileScore" && report.point == engine::Point(140, 60);
        if (report.call == "addMoveScore") bombs += report.bombs;
    }
    EXPECT_EQ(scoredAt36, 1);
    EXPECT_EQ(bombs, 1);
    EXPECT_EQ(recorder.count("shake"), 1);
    EXPECT_EQ(gridFault(true), "");
}

TEST_F(SlideBoardPass, ARefillIsSearchedOnlyOnceEveryGemHasLanded) {
    // Columns 0 to 2 cleared at the top: their new gems fall while the rest of the board rests.
    srandom(8);
    load(withGems(quietBoard(), {{0, 0}, {1, 0}, {2, 0}}, '7'));
    start();
    frames(1);
    ASSERT_EQ(recorder.count("addMoveScore"), 1);
    auto falling = [this] {
        int count = 0;
        for (int col = 0; col < 8; ++col)
            for (int row = 0; row < 8; ++row)
                count += gem(col, row) && !gem(col, row)->stable && !gem(col, row)->deleting;
        return count;
    };
    // However the new gems lie, no pass reports anything while one of them still falls.
    int frame = 0;
    for (; frame < 120 && (frame < 30 || falling() > 0); ++frame) {
        frames(1);
        if (falling() > 0) {
            ASSERT_EQ(recorder.count("addMoveScore"), 1);
        }
    }
    EXPECT_LT(frame, 120);
}

}  // namespace
