// GameContinueDialog: asks whether to go on with the saved game: Continue (101), New game (102).
#pragma once

#include "game/KoDialog.h"

class GameContinueDialog : public KoDialog {
public:
    /// The results: the tags of its two buttons.
    static constexpr int kContinueTag = 101;
    static constexpr int kNewGameTag = 102;

    /// A new dialog that calls `selector` on `target` once a button is chosen (autoreleased).
    static GameContinueDialog* initWithTarget(engine::Ref* target, Selector selector);

    void setupDialog() override;
};
