// BoardCursor: the keyboard and pad player's finger on the board. A glowing frame marks one gem;
// the arrows move it, select picks the gem, and what follows goes by the control type, as finger
// movements the board takes like any other touch: Swap drags the picked gem one cell the way
// pressed; Slide holds the gem and drags its row or column a cell per press until select lets go;
// Tap taps the gem. It draws nothing while the mouse is in use.
#pragma once

#include <vector>

#include "board/GameParams.h"
#include "engine/core/InputQueue.h"
#include "engine/core/Node.h"

namespace engine {
class Sprite;
}

class BoardCursor : public engine::Node {
public:
    /// The finger the cursor's touches use (apart from the mouse's and the focus ring's).
    static constexpr int kFingerId = 8;

    /// One step of the cursor's finger, at a point in board coordinates.
    struct Finger {
        engine::TouchPhase phase;
        engine::Point boardPoint;
    };

    /// A cursor on the top-left gem. Autoreleased.
    static BoardCursor* create();
    bool init() override;

    /// A navigation key on a board of `type`: moves the cursor, and answers the finger steps
    /// that press, drag or let go of the gem.
    std::vector<Finger> press(engine::NavigationKey key, egGameType type);
    /// Play stops (pause, level end, the board goes): a held finger is lifted where it is, a
    /// pick is forgotten.
    std::vector<Finger> letGo();

    int col() const { return col_; }
    int row() const { return row_; }
    bool isPicked() const { return picked_; }
    /// The centre of the cursor's cell in board coordinates.
    engine::Point cellCentre() const { return centreOf(col_, row_); }
    /// The centre of cell (col, row) in board coordinates (row 0 at the top).
    static engine::Point centreOf(int col, int row);

private:
    void showPick();

    engine::Sprite* frame_ = nullptr;
    engine::Sprite* pickedFrame_ = nullptr;
    int col_ = 0, row_ = 0;
    bool picked_ = false;
    // Slide: the held finger and how far it has dragged the line, in cells along one axis.
    bool fingerDown_ = false;
    int dragCols_ = 0, dragRows_ = 0;
    engine::Point fingerAt_;
};
