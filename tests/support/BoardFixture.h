// BoardFixture: a real board of one kind (swap, slide or tap) in a running headless scene,
// set up from a picture of its gems (turned into a board save string), stepped frame by
// frame, with every report it makes recorded, so that tests compare whole sequences of report
// lines.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "board/GameBoardFactory.h"
#include "engine/render/Renderer.h"
#include "engine/render/SpriteBatchNode.h"
#include "support/BoardTestSupport.h"
#include "support/HeadlessRig.h"
#include "support/RecordingBoardDelegate.h"

class BoardFixture : public ::testing::Test {
public:
    using Picture = BoardPicture;

protected:
    explicit BoardFixture(egGameType kind);
    ~BoardFixture() override;

    /// Builds a board of the fixture's kind with `params`, loads `picture` into it and runs it
    /// in a scene; it is not started, so nothing moves until a test calls start().
    void load(const Picture& picture, GAME_PARAMS params = {});
    /// Takes the board out of its scene (its actions stop) and lets it go; reports are kept.
    void unload();
    /// The scene's startGame().
    void start() { board->startGame(); }
    /// Steps `count` frames of 1/60 s.
    void frames(int count) { rig.step(count); }
    /// Steps whole frames until `seconds` have passed.
    void seconds(float seconds) { rig.stepSeconds(seconds); }
    /// The gem in a slot (null when empty).
    TileClass* gem(int col, int row) const;
    /// The board point at the centre of a slot moved by (dx, dy).
    static engine::Point pointAt(int col, int row, float dx = 0.0f, float dy = 0.0f);
    /// A whole touch on the board from the centre of a slot to that point moved by (dx, dy).
    void drag(int col, int row, float dx, float dy);
    /// True while the board waits in its hint state.
    bool inHintState() const;
    /// The hint signs on the board (children of the tile batch that are not gems).
    std::vector<engine::Node*> hintSigns() const;
    /// Steps frames until the board rests in its hint state or has reported noMove once more,
    /// for at most `limit` seconds; answers whether it did.
    bool runUntilRest(float limit);
    /// The first fault of the grid (see boardInvariantFault), or an empty text.
    std::string gridFault(bool atRest) const;

    /// The window's picture (the rig's 640 x 960 window: two pixels per design point).
    engine::Pixels screenshot() { return rig.backend().screenshot(); }
    /// True when a pixel of `pixels` within two of a board point is lit.
    static bool litNear(const engine::Pixels& pixels, engine::Point boardPoint);
    /// How many pixels are lit above and below the board (design y under 82 or over 402).
    static int litOutsideBoard(const engine::Pixels& pixels);
    /// Keeps the picture as `name` in the folder LUMORA_PICTURE_DIR names, if it is set.
    static void keepPicture(const engine::Pixels& pixels, const std::string& name);

    /// Every report so far, one line each (BoardReport::describe).
    std::vector<std::string> lines() const;
    /// The lines of the first delete pass: from its first report up to its move report.
    std::vector<std::string> firstPass() const;
    /// The chain values of the group reports, in order.
    std::vector<int> groupChains() const;

    const egGameType kind;
    HeadlessRig rig;
    RecordingBoardDelegate recorder;
    GameBoardFactory* board = nullptr;  // owned
};

/// A pattern of 2 x 2 tiles (types `firstType` to `firstType` + 3) with no run, no group and
/// no move on any board, for a test to draw on (the tap board's four types start at 0).
BoardFixture::Picture quietBoard(int firstType = 1);
