/*
 * Reads the shared player's flag afresh on every call.
 */
#include "board/HintSetting.h"

#include "persistence/Player.h"

bool HintSetting::isHintOn() {
    return Player::sharedPlayer()->isHintOn;
}
