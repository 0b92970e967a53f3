// Achievement: tracks the 43 achievements. Game events come in, fixed thresholds award
// numbers once each, four running counters are kept, and every new award is announced by
// a pop-up on the given layer; pop-ups falling due close together start 7 seconds apart.
// Main thread only.
#pragma once

namespace engine {
class Node;
}

class Achievement {
public:
    /// The shared tracker; created and loaded from the store on first call.
    static Achievement* sharedManager();
    /// Drops the shared tracker so the next call loads it afresh from the store.
    static void purgeSharedManager();

    /// Sets nextPopupTime to 0 and loads the state; true.
    bool init();
    /// Reads the 43 statuses and the four counters from the store.
    void load();
    /// Writes the 43 statuses and the four counters, then flushes the store.
    void save();
    /// Clears every status and counter in memory.
    void reset();

    /// A level was completed: `mode` 1 Race, `type` 1 Swap, 2 Slide, 3 Tap.
    void levelEndWithLayer(engine::Node* layer, int mode, int type, long level);
    /// A game ended with `itemsHeld` shop items.
    void gameEndWithLayer(engine::Node* layer, int mode, int itemsHeld);
    /// The leaderboard lists the player at `place` (0 is the top).
    void lbLoadedWithLayer(engine::Node* layer, int place);
    /// Coins changed to `coins`, in play or by a gift sent or accepted.
    void coinsEarnedLayer(engine::Node* layer, long coins, bool sent, bool received);
    /// A move (combo 0, its super gems, bombs and tiles) or a cleared group (combo and its
    /// tiles, the rest 0).
    void scoreWithLayer(engine::Node* layer, int mode, int type, int combo, int superGems,
                        int bombs, int moveTiles, int groupTiles);
    /// A purchase left `itemsHeld` shop items held.
    void shopItemBroughtWithLayer(engine::Node* layer, int itemsHeld);
    /// Awards `type` unless already earned: stores it, saves, queues its pop-up.
    void recordStatusAndPopUpWithLayer(engine::Node* layer, int type);

    static constexpr int kCount = 43;
    /// The pop-ups' z-order on their layer.
    static constexpr int kPopupZOrder = 999;
    /// Seconds between the starts of pop-ups earned together.
    static constexpr long kPopupSpacing = 7;

    long nextPopupTime = 0;            // when the most recently queued pop-up starts to show
    bool itemStatus[kCount + 1] = {};  // by achievement number; index 0 unused
    int racesPlayed = 0;
    long tilesCleared = 0;
    int coinsSent = 0;
    int coinsReceived = 0;

private:
    void showPopup(engine::Node* layer, int type, long delay);
};
