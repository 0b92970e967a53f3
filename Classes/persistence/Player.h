// Player: the stored profile (games in progress, best Race score, coins, settings, one-time
// flags). Other code reads and writes the fields directly and calls savePlayer() to store
// them. A check value over the scores and coins, stored beside them, proves the game wrote
// them; on a mismatch the whole profile falls back to its defaults. Main thread only.
#pragma once

#include <string>

class Player {
public:
    /// The shared profile; created with its defaults and loaded from the store on first call.
    static Player* sharedPlayer();
    /// Drops the shared profile so the next call loads it afresh from the store.
    static void purgeSharedPlayer();

    /// resetPlayer(), then loadPlayer(); true.
    bool init();
    /// Sets every field but gameID to its default.
    void resetPlayer();
    /// Reads every field from the store; resets them when the check value does not match.
    void loadPlayer();
    /// Writes the check value, every field and the achievements, then flushes the store.
    void savePlayer();
    /// Appends every field as "player.<key>=<value>" lines (the state hash's view of it).
    void describe(std::string& out) const;
    /// The check value of the current fields, taken as they are stored (32 bits each).
    long genHashValue() const;
    /// One step of the check value: non-negative and below 2^31.
    static long hashNumber(long value, long previous);

    long gameID = 0;  // the check value as last loaded
    int classicGameType = 0;
    long classicScore = 0;
    int classicLevel = 0;  // 0: no Race game to resume
    long classicLevelScore = 0;
    int classicTimeLeft = 0;
    long classicHighestScore = 0;
    std::string classicGameBoard;
    int endlessGameType = 0;
    long endlessScore = 0;  // 0: no Zen game to resume
    int endlessLevel = 0;
    long endlessLevelScore = 0;
    std::string endlessGameBoard;
    bool isGameRated = false;
    bool isFacebookPosted = false;
    bool isHelpShown = false;
    bool isHintOn = false;
    bool isPowerSaving = false;
    int fbGiftCount = 0;
    int gamePlayed = 0;
    int coins = 0;
    float musicVolume = 0.0f;
    float sfxVolume = 0.0f;
};
