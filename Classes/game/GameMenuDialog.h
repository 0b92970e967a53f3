// GameMenuDialog: the pause menu over a game: Settings (101), Main menu (102), Continue (103).
#pragma once

#include "game/KoDialog.h"

class GameMenuDialog : public KoDialog {
public:
    /// A new dialog that calls `selector` on `target` once a button is chosen (autoreleased).
    static GameMenuDialog* initWithTarget(engine::Ref* target, Selector selector);

    void setupDialog() override;
};
