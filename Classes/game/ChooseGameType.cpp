/*
 * Fills the KoDialog panel with a caption and a button for each playable control type, and shows
 * it once everything is in place.
 */
#include "game/ChooseGameType.h"

#include "board/GameBoardFactory.h"
#include "presentation/KoMenu.h"

ChooseGameType* ChooseGameType::initWithTarget(engine::Ref* target, Selector selector) {
    return create<ChooseGameType>(target, selector);
}

void ChooseGameType::setupDialog() {
    addPanel();
    const float w = panelSize().width;
    addPanelPicture("gp_lblControlType.png", {w * 0.5f, 430.0f});

    struct Button {
        egGameType type;
        const char* file;
        engine::Point position;
        int tag;
    };
    const Button buttons[] = {
        {egSwap, "gp_btnSwap.png", {w * 0.25f, 300.0f}, 101},
        {egSlide, "gp_btnSlide.png", {w * 0.75f - 20.0f, 300.0f}, 102},
        {egTap, "gp_btnTap.png", {w * 0.5f, 110.0f}, 103},
    };
    KoMenu* menu = addPanelMenu(1);
    for (const Button& button : buttons) {
        // Each button carries its own place and tag, so a type left out leaves a gap and the
        // others keep their positions and answers.
        if (!GameBoardFactory::canCreateGameBoardType(button.type)) continue;
        addPanelButton(menu, button.file, button.position, button.tag);
    }
    showPanel();
}
