// ChooseGameType: the control-type question before a game: Swap (101), Slide (102) and Tap
// (103), each offered only when a board of that type can be made.
#pragma once

#include "game/KoDialog.h"

class ChooseGameType : public KoDialog {
public:
    /// A new dialog that calls `selector` on `target` once a type is chosen (autoreleased).
    static ChooseGameType* initWithTarget(engine::Ref* target, Selector selector);

    void setupDialog() override;
};
