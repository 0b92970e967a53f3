// The one place that knows every board kind: the factory's choice of board by control type.
// It stands above board/ (the base) and the kinds (swap/, and slide/ and tap/ to come), so the
// base never includes a kind.
#include "board/GameBoardFactory.h"
#include "engine/core/Log.h"
#include "swap/GameBoard1.h"

GameBoardFactory* GameBoardFactory::createGameBoardType(egGameType type) {
    switch (type) {
        case egSwap:
            return GameBoard1::alloc();
        case egSlide:
        case egTap:
            engine::log("GameBoardFactory::createGameBoardType: no board for control type %d yet",
                        static_cast<int>(type));
            return nullptr;
    }
    engine::log("GameBoardFactory::createGameBoardType: unknown control type %d",
                static_cast<int>(type));
    return nullptr;
}

bool GameBoardFactory::canCreateGameBoardType(egGameType type) {
    return type == egSwap;
}
