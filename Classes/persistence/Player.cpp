/*
 * Moves the profile between its public fields and KoStorage and guards it with a chained check
 * value. loadPlayer() fills the fields, recomputes the check from them and compares it with the
 * stored one; savePlayer() computes it afresh and writes it beside the fields. Both directions
 * must use the same key and type for a field, and genHashValue() must see the same numbers before
 * a save as after the next load. Changes to the fields reach the store only through savePlayer().
 */
#include "persistence/Player.h"

#include <cstdint>

#include "common/SharedInstance.h"
#include "persistence/Achievement.h"
#include "persistence/KoStorage.h"

namespace {

// Check value constants. Changing any of them makes every stored profile fail its check.
constexpr long kHashStart = 20121225;
// Values are hashed by their distance from this centre, so two values equally far on either side
// of it give the same step.
constexpr long kHashCentre = 7493117;
constexpr long kHashSpread = 9973;
constexpr long kHashMultiplier = 7919;
constexpr long kHashCarry = 131;
// Below 2^31, so a check value fits the 32-bit integer it is stored in and survives the round trip
// unchanged.
constexpr long kHashModulus = 2147483629;
constexpr int kHashFillerSteps = 4;
constexpr long kHashFiller = 1234567;

// The value a long field has after a round trip through the store: its low 32 bits, widened
// with their sign.
long asStored(long value) {
    // A score of 4294967301 becomes 5, which is also what the next load reads. Hashing the full
    // value instead would make the save fail its own check.
    return static_cast<int32_t>(value);
}

}  // namespace

Player* Player::sharedPlayer() {
    return SharedInstance<Player>::get();
}

void Player::purgeSharedPlayer() {
    SharedInstance<Player>::purge();
}

bool Player::init() {
    resetPlayer();
    loadPlayer();
    return true;
}

// Leaves the store untouched; the defaults become permanent only with the next savePlayer().
void Player::resetPlayer() {
    classicGameType = 1;
    classicScore = 0;
    classicLevel = 0;
    classicLevelScore = 0;
    classicTimeLeft = 0;
    classicHighestScore = 0;
    classicGameBoard.clear();
    endlessGameType = 1;
    endlessScore = 0;
    endlessLevel = 0;
    endlessLevelScore = 0;
    endlessGameBoard.clear();
    isGameRated = false;
    isFacebookPosted = false;
    isHelpShown = false;
    // loadPlayer() passes the same defaults for isHintOn, fbGiftCount and the two volumes, so an
    // absent key and a reset agree. Change each pair together.
    isHintOn = true;
    isPowerSaving = false;
    fbGiftCount = 20;
    gamePlayed = 0;
    coins = 0;
    musicVolume = 0.3f;
    sfxVolume = 1.0f;
}

void Player::loadPlayer() {
    KoStorage* s = KoStorage::sharedManager();
    gameID = s->getIntForKey("KogameID");
    classicGameType = s->getIntForKey("classicGameType");
    classicScore = s->getIntForKey("classicScore");
    classicLevel = s->getIntForKey("classicLevel");
    classicLevelScore = s->getIntForKey("classicLevelScore");
    classicTimeLeft = s->getIntForKey("classicTimeLeft");
    classicHighestScore = s->getIntForKey("classicHighestScore");
    classicGameBoard = s->getStringForKey("classicGameBoard");
    endlessGameType = s->getIntForKey("endlessGameType");
    endlessScore = s->getIntForKey("endlessScore");
    endlessLevel = s->getIntForKey("endlessLevel");
    endlessLevelScore = s->getIntForKey("endlessLevelScore");
    endlessGameBoard = s->getStringForKey("endlessGameBoard");
    isGameRated = s->getBoolForKey("isGameRated");
    isFacebookPosted = s->getBoolForKey("isFacebookPosted");
    isHelpShown = s->getBoolForKey("isHelpShown");
    isHintOn = s->getBoolForKey("isHintOn", true);
    isPowerSaving = s->getBoolForKey("isPowerSaving");
    fbGiftCount = s->getIntForKey("fbGiftCount", 20);
    gamePlayed = s->getIntForKey("gamePlayed");
    coins = s->getIntForKey("coins");
    musicVolume = s->getFloatForKey("musicVolume", 0.3f);
    sfxVolume = s->getFloatForKey("sfxVolume", 1.0f);
    // This must follow the reads, since the check is computed from the loaded fields. An empty
    // store also ends here: gameID reads as 0, but all-zero fields do not hash to 0, so a first
    // launch gets the defaults, with both game types at 1.
    if (genHashValue() != gameID) resetPlayer();
}

void Player::savePlayer() {
    KoStorage* s = KoStorage::sharedManager();
    // The check is computed from the current fields, and gameID itself is not updated: it keeps
    // the value from the last load.
    s->setIntForKey(genHashValue(), "KogameID");
    s->setIntForKey(classicGameType, "classicGameType");
    s->setIntForKey(classicScore, "classicScore");
    s->setIntForKey(classicLevel, "classicLevel");
    s->setIntForKey(classicLevelScore, "classicLevelScore");
    s->setIntForKey(classicTimeLeft, "classicTimeLeft");
    s->setIntForKey(classicHighestScore, "classicHighestScore");
    s->setStringForKey(classicGameBoard, "classicGameBoard");
    s->setIntForKey(endlessGameType, "endlessGameType");
    s->setIntForKey(endlessScore, "endlessScore");
    s->setIntForKey(endlessLevel, "endlessLevel");
    s->setIntForKey(endlessLevelScore, "endlessLevelScore");
    s->setStringForKey(endlessGameBoard, "endlessGameBoard");
    s->setBoolForKey(isGameRated, "isGameRated");
    s->setBoolForKey(isFacebookPosted, "isFacebookPosted");
    s->setBoolForKey(isHelpShown, "isHelpShown");
    s->setBoolForKey(isHintOn, "isHintOn");
    s->setBoolForKey(isPowerSaving, "isPowerSaving");
    s->setIntForKey(fbGiftCount, "fbGiftCount");
    s->setIntForKey(gamePlayed, "gamePlayed");
    s->setIntForKey(coins, "coins");
    s->setFloatForKey(musicVolume, "musicVolume");
    s->setFloatForKey(sfxVolume, "sfxVolume");
    Achievement::sharedManager()->save();
    // The flush comes last, after the field writes and the achievements' own save.
    s->save();
}

void Player::describe(std::string& out) const {
    auto line = [&out](const char* key, const std::string& value) {
        out += std::string("player.") + key + "=" + value + "\n";
    };
    // std::to_string writes a bool as 0 or 1 and a float with six decimals, so a musicVolume of
    // 0.3 appears as 0.300000.
    auto number = [&line](const char* key, auto value) { line(key, std::to_string(value)); };
    number("KogameID", gameID);
    number("classicGameType", classicGameType);
    number("classicScore", classicScore);
    number("classicLevel", classicLevel);
    number("classicLevelScore", classicLevelScore);
    number("classicTimeLeft", classicTimeLeft);
    number("classicHighestScore", classicHighestScore);
    line("classicGameBoard", classicGameBoard);
    number("endlessGameType", endlessGameType);
    number("endlessScore", endlessScore);
    number("endlessLevel", endlessLevel);
    number("endlessLevelScore", endlessLevelScore);
    line("endlessGameBoard", endlessGameBoard);
    number("isGameRated", isGameRated);
    number("isFacebookPosted", isFacebookPosted);
    number("isHelpShown", isHelpShown);
    number("isHintOn", isHintOn);
    number("isPowerSaving", isPowerSaving);
    number("fbGiftCount", fbGiftCount);
    number("gamePlayed", gamePlayed);
    number("coins", coins);
    number("musicVolume", musicVolume);
    number("sfxVolume", sfxVolume);
}

long Player::hashNumber(long value, long previous) {
    // Distance in unsigned arithmetic: defined for every pair of 64-bit values.
    uint64_t distance = value >= kHashCentre
                            ? static_cast<uint64_t>(value) - static_cast<uint64_t>(kHashCentre)
                            : static_cast<uint64_t>(kHashCentre) - static_cast<uint64_t>(value);
    // The remainder is at most 9972, so the cast to a signed type cannot change it.
    long spread = static_cast<long>(distance % kHashSpread);
    // The % operator keeps the sign of a negative operand; adding the modulus and reducing again
    // brings any previous value into 0 to kHashModulus - 1.
    long carried = ((previous % kHashModulus) + kHashModulus) % kHashModulus;
    // The sum stays below about 2.9e11, so it needs a 64-bit long but cannot overflow one. For
    // value 0 and previous 20121225, the spread is 3394 and the sum 26877086 + 2635880475 =
    // 2662757561, which reduces to 515273932.
    return (spread * kHashMultiplier + kHashCarry * carried) % kHashModulus;
}

long Player::genHashValue() const {
    // The order counts, because each step multiplies the previous result by kHashCarry. Adding,
    // removing or moving an entry changes the check value of profiles already stored. The int
    // fields need no asStored(), as they are stored at full width.
    const long fields[] = {asStored(classicScore),
                           classicLevel,
                           asStored(classicLevelScore),
                           classicTimeLeft,
                           asStored(classicHighestScore),
                           asStored(endlessScore),
                           endlessLevel,
                           asStored(endlessLevelScore),
                           coins};
    long hash = kHashStart;
    for (long value : fields) hash = hashNumber(value, hash);
    for (int i = 0; i < kHashFillerSteps; ++i) hash = hashNumber(kHashFiller, hash);
    return hash;
}
