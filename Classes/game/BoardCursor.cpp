/*
 * Turns navigation keys into finger steps and hands them back as a list; nothing here sends them
 * to the board. What lasts between presses is the cell, the pick flag that chooses which of the
 * two frames shows and, for a held Slide finger, its point and drag counts. A Slide touch stays
 * open over several presses, so its Ended comes either from a second Select or from letGo, while
 * Swap and Tap return a complete touch from a single press.
 */
#include "game/BoardCursor.h"

#include <cstdlib>

#include "board/Blocks.h"
#include "engine/render/Sprite.h"

namespace {

constexpr float kCellSize = 40.0f;
constexpr float kPictureScale = 0.5f;  // the frames are drawn at twice their size

void step(engine::NavigationKey key, int& dc, int& dr) {
    dc = key == engine::NavigationKey::Left ? -1 : key == engine::NavigationKey::Right ? 1 : 0;
    dr = key == engine::NavigationKey::Up ? -1 : key == engine::NavigationKey::Down ? 1 : 0;
}

}  // namespace

BoardCursor* BoardCursor::create() {
    return engine::create<BoardCursor>();
}

bool BoardCursor::init() {
    if (!engine::Node::init()) return false;
    frame_ = engine::Sprite::create("gp_cursor.png");
    pickedFrame_ = engine::Sprite::create("gp_cursorPicked.png");
    for (engine::Sprite* sprite : {frame_, pickedFrame_}) {
        sprite->setScale(kPictureScale);
        addChild(sprite);
    }
    showPick();
    return true;
}

engine::Point BoardCursor::centreOf(int col, int row) {
    // Rows count downward while y grows upward: cell (2, 1) has its centre at x = 40 * 2 + 20 =
    // 100, y = 300 - 40 = 260.
    return {kCellSize * col + kCellSize / 2, 300.0f - kCellSize * row};
}

void BoardCursor::showPick() {
    frame_->setVisible(!picked_);
    pickedFrame_->setVisible(picked_);
}

std::vector<BoardCursor::Finger> BoardCursor::press(engine::NavigationKey key, egGameType type) {
    using engine::TouchPhase;
    std::vector<Finger> fingers;
    if (key == engine::NavigationKey::Select) {
        if (type == egTap) {
            fingers = {{TouchPhase::Began, cellCentre()}, {TouchPhase::Ended, cellCentre()}};
        } else if (type == egSlide && fingerDown_) {
            fingers = letGo();
        } else if (type == egSlide) {
            picked_ = fingerDown_ = true;
            dragCols_ = dragRows_ = 0;
            fingerAt_ = cellCentre();
            fingers = {{TouchPhase::Began, fingerAt_}};
        } else {
            picked_ = !picked_;  // Swap: pick, or put the gem back
        }
        showPick();
        return fingers;
    }

    int dc = 0, dr = 0;
    step(key, dc, dr);
    if (type == egSlide && fingerDown_) {
        // The line follows the finger the first way it went; the other way is held still. The
        // line is a ring: the gem comes round, the finger drags at most a line's length less one.
        if ((dc && dragRows_) || (dr && dragCols_)) return fingers;
        if (std::abs(dragCols_ + dc) >= cols || std::abs(dragRows_ + dr) >= rows) return fingers;
        dragCols_ += dc;
        dragRows_ += dr;
        // Adding cols first keeps a step left from column 0 from going negative: it comes round to
        // cols - 1.
        col_ = (col_ + dc + cols) % cols;
        row_ = (row_ + dr + rows) % rows;
        // The finger does not wrap with the cell. Once the gem has come round, fingerAt_ lies off
        // the board and differs from cellCentre(), so the lift must use fingerAt_.
        fingerAt_ = fingerAt_ + engine::Point(kCellSize * dc, -kCellSize * dr);
        return {{TouchPhase::Moved, fingerAt_}};
    }
    const int col = col_ + dc, row = row_ + dr;
    if (col < 0 || col >= cols || row < 0 || row >= rows) return fingers;
    if (type == egSwap && picked_) {
        // Built before col_ and row_ change, because cellCentre() must still give the picked gem's
        // cell. At the board's edge the check above returns first, and the pick is kept.
        fingers = {{TouchPhase::Began, cellCentre()},
                   {TouchPhase::Moved, centreOf(col, row)},
                   {TouchPhase::Ended, centreOf(col, row)}};
        picked_ = false;
        showPick();
    }
    col_ = col;
    row_ = row;
    return fingers;
}

std::vector<BoardCursor::Finger> BoardCursor::letGo() {
    std::vector<Finger> fingers;
    // A Swap pick has sent no touch yet, so dropping it yields no steps; a second call also
    // returns an empty list.
    if (fingerDown_) fingers.push_back({engine::TouchPhase::Ended, fingerAt_});
    fingerDown_ = picked_ = false;
    dragCols_ = dragRows_ = 0;
    showPick();
    return fingers;
}
