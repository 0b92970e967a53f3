// The one place that knows every board kind: the factory's choice of board by control type.
// It stands above board/ (the base) and the kinds (swap/, slide/, tap/), so the base never
// includes a kind.
#include "board/GameBoardFactory.h"
#include "engine/core/Log.h"
#include "slide/GameBoard2.h"
#include "swap/GameBoard1.h"
#include "tap/GameBoard3.h"

GameBoardFactory* GameBoardFactory::createGameBoardType(egGameType type) {
    switch (type) {
        case egSwap:
            return GameBoard1::alloc();
        case egSlide:
            return GameBoard2::alloc();
        case egTap:
            return GameBoard3::alloc();
    }
    engine::log("GameBoardFactory::createGameBoardType: unknown control type %d",
                static_cast<int>(type));
    return nullptr;
}

bool GameBoardFactory::canCreateGameBoardType(egGameType type) {
    return type == egSwap || type == egSlide || type == egTap;
}
