// SwapBoardFixture: a real swap board in a running headless scene, set up from a picture of
// its gems (turned into a board save string), stepped frame by frame, with every report it
// makes recorded, so that tests compare whole sequences of report lines.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "board/GameBoardFactory.h"
#include "engine/render/SpriteBatchNode.h"
#include "support/HeadlessRig.h"
#include "support/RecordingBoardDelegate.h"
#include "swap/GameBoard1.h"

class SwapBoardFixture : public ::testing::Test {
public:
    // A picture of the board, row 0 first: '0' to '5' a normal gem of that type, 'a' to 'f' a
    // bomb and 'A' to 'F' a super gem of type 0 to 5, '.' an empty slot.
    using Picture = std::vector<std::string>;

protected:
    SwapBoardFixture();
    ~SwapBoardFixture() override;

    /// The board save string of a picture.
    static std::string saveStringOf(const Picture& picture);
    /// Builds a board with `params`, loads `picture` into it and runs it in a scene; it is not
    /// started, so nothing moves until a test calls start().
    void load(const Picture& picture, GAME_PARAMS params = {});
    /// Takes the board out of its scene (its actions stop) and lets it go.
    void unload();
    /// The scene's startGame().
    void start() { board->startGame(); }
    /// Steps `frames` frames of 1/60 s.
    void frames(int count) { rig.step(count); }
    /// Steps whole frames until `seconds` have passed.
    void seconds(float seconds) { rig.stepSeconds(seconds); }
    /// The gem in a slot (null when empty).
    TileClass* gem(int col, int row) const;
    /// A drag on the board from the centre of a slot by (dx, dy) board points.
    void drag(int col, int row, float dx, float dy);
    /// True while the board waits in its hint state.
    bool inHintState() const;
    /// The hint signs on the board (children of the tile batch that are not gems).
    std::vector<engine::Node*> hintSigns() const;
    /// Steps frames until the board rests in its hint state or has reported noMove once more,
    /// for at most `limit` seconds; answers whether it did.
    bool runUntilRest(float limit);

    /// Every report so far, one line each (BoardReport::describe).
    std::vector<std::string> lines() const;
    /// The lines of the first delete pass: from its first report up to its move report.
    std::vector<std::string> firstPass() const;

    HeadlessRig rig;
    RecordingBoardDelegate recorder;
    GameBoard1* board = nullptr;  // owned
};

/// The four-type pattern of 2 x 2 tiles (types 1 to 4) with no run and no valid move, for a
/// test to draw on.
SwapBoardFixture::Picture quietBoard();
