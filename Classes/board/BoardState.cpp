/*
 * Does nothing by default, so a state overrides only the steps it needs.
 */
#include "board/BoardState.h"

void BoardState::enter(GameBoardFactory*) {}

void BoardState::execute(GameBoardFactory*, float) {}

void BoardState::exit(GameBoardFactory*) {}
