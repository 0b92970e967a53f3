/*
 * Empty defaults let a concrete state override only what it needs.
 */
#include "swap/GB1_State.h"

void GB1_State::enter(GameBoard1*) {}

void GB1_State::execute(GameBoard1*, float) {}

void GB1_State::exit(GameBoard1*) {}
