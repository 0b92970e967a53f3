/*
 * Lays the resume question out on a panel: a caption picture with two buttons stacked below it,
 * whose tags tell the owner's selector which answer was chosen.
 */
#include "game/GameContinueDialog.h"

#include "presentation/KoMenu.h"

GameContinueDialog* GameContinueDialog::initWithTarget(engine::Ref* target, Selector selector) {
    return create<GameContinueDialog>(target, selector);
}

void GameContinueDialog::setupDialog() {
    addPanel();
    const float x = panelSize().width * 0.5f;
    addPanelPicture("gp_lblGameInProgress.png", {x, 380.0f});
    KoMenu* menu = addPanelMenu(1);
    addPanelButton(menu, "gp_btnContinue.png", {x, 225.0f}, kContinueTag);
    addPanelButton(menu, "gp_btnNewGame.png", {x, 105.0f}, kNewGameTag);
    showPanel();
}
