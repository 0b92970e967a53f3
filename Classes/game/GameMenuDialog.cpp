/*
 * Stacks the three pause buttons 140 points apart around the panel's middle; the literal tags 101
 * to 103 are the results that GameScene::gameMenuClicked switches on, so both must change
 * together.
 */
#include "game/GameMenuDialog.h"

#include "presentation/KoMenu.h"

GameMenuDialog* GameMenuDialog::initWithTarget(engine::Ref* target, Selector selector) {
    return create<GameMenuDialog>(target, selector);
}

void GameMenuDialog::setupDialog() {
    addPanel();
    const engine::Size size = panelSize();
    const float x = size.width * 0.5f;
    const float middle = size.height * 0.5f;
    KoMenu* menu = addPanelMenu(1);
    addPanelButton(menu, "gp_btnSettings.png", {x, middle + 140.0f}, 101);
    addPanelButton(menu, "gp_btnMainMenu.png", {x, middle}, 102);
    addPanelButton(menu, "gp_btnContinue.png", {x, middle - 140.0f}, 103);
    showPanel();
}
