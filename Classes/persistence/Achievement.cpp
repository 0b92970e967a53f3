#include "persistence/Achievement.h"

#include <cstdio>
#include <memory>
#include <string>

#include "engine/core/Log.h"
#include "persistence/GameClock.h"
#include "persistence/KoStorage.h"

namespace {

constexpr int kRace = 1;

std::unique_ptr<Achievement>& sharedTracker() {
    static std::unique_ptr<Achievement> tracker;
    return tracker;
}

std::string statusKey(int type) {
    char key[24];
    std::snprintf(key, sizeof key, "ACItem%02dStatus", type);
    return key;
}

}  // namespace

Achievement* Achievement::sharedManager() {
    auto& tracker = sharedTracker();
    if (!tracker) {
        tracker = std::make_unique<Achievement>();
        tracker->init();
    }
    return tracker.get();
}

void Achievement::purgeSharedManager() {
    sharedTracker().reset();
}

bool Achievement::init() {
    nextPopupTime = 0;
    load();
    return true;
}

void Achievement::load() {
    KoStorage* storage = KoStorage::sharedManager();
    for (int type = 1; type <= kCount; ++type)
        itemStatus[type] = storage->getBoolForKey(statusKey(type));
    racesPlayed = storage->getIntForKey("ACGameRacePlayed");
    tilesCleared = storage->getIntForKey("ACTilesCleared");
    coinsSent = storage->getIntForKey("ACCoinsSent");
    coinsReceived = storage->getIntForKey("ACCoinsReceived");
}

void Achievement::save() {
    KoStorage* storage = KoStorage::sharedManager();
    for (int type = 1; type <= kCount; ++type)
        storage->setBoolForKey(itemStatus[type], statusKey(type));
    storage->setIntForKey(racesPlayed, "ACGameRacePlayed");
    storage->setIntForKey(static_cast<int>(tilesCleared), "ACTilesCleared");
    storage->setIntForKey(coinsSent, "ACCoinsSent");
    storage->setIntForKey(coinsReceived, "ACCoinsReceived");
    storage->save();
}

void Achievement::reset() {
    for (bool& status : itemStatus) status = false;
    racesPlayed = 0;
    tilesCleared = 0;
    coinsSent = 0;
    coinsReceived = 0;
}

void Achievement::levelEndWithLayer(engine::Node* layer, int mode, int type, long level) {
    if (mode != kRace || type < 1 || type > 3 || level <= 0) return;
    recordStatusAndPopUpWithLayer(layer, type);
    if (level >= 10) recordStatusAndPopUpWithLayer(layer, type + 3);
    if (level >= 20) recordStatusAndPopUpWithLayer(layer, type + 6);
}

void Achievement::gameEndWithLayer(engine::Node* layer, int mode, int itemsHeld) {
    if (itemsHeld == 0) recordStatusAndPopUpWithLayer(layer, 24);
    if (mode != kRace) return;
    ++racesPlayed;
    if (racesPlayed >= 10) recordStatusAndPopUpWithLayer(layer, 10);
    if (racesPlayed >= 50) recordStatusAndPopUpWithLayer(layer, 11);
    if (racesPlayed >= 100) recordStatusAndPopUpWithLayer(layer, 12);
}

void Achievement::lbLoadedWithLayer(engine::Node* layer, int place) {
    recordStatusAndPopUpWithLayer(layer, place == 0 ? 13 : 14);
}

void Achievement::coinsEarnedLayer(engine::Node* layer, long coins, bool sent, bool received) {
    if (coins > 9999) recordStatusAndPopUpWithLayer(layer, 36);
    if (coins > 999999) recordStatusAndPopUpWithLayer(layer, 37);
    if (sent) {
        ++coinsSent;
        if (coinsSent >= 5) recordStatusAndPopUpWithLayer(layer, 38);
        if (coinsSent >= 50) recordStatusAndPopUpWithLayer(layer, 39);
        if (coinsSent >= 100) recordStatusAndPopUpWithLayer(layer, 40);
    }
    if (received) {
        ++coinsReceived;
        if (coinsReceived >= 1) recordStatusAndPopUpWithLayer(layer, 41);
        if (coinsReceived >= 25) recordStatusAndPopUpWithLayer(layer, 42);
        if (coinsReceived >= 50) recordStatusAndPopUpWithLayer(layer, 43);
    }
}

void Achievement::scoreWithLayer(engine::Node* layer, int /*mode*/, int /*type*/, int combo,
                                 int superGems, int bombs, int moveTiles, int groupTiles) {
    if (superGems >= 5) {
        recordStatusAndPopUpWithLayer(layer, 16);
    } else if (superGems >= 2) {
        recordStatusAndPopUpWithLayer(layer, 15);
    }
    if (bombs >= 5) {
        recordStatusAndPopUpWithLayer(layer, 18);
    } else if (bombs >= 2) {
        recordStatusAndPopUpWithLayer(layer, 17);
    }
    if (static_cast<long>(superGems) + bombs >= 10) recordStatusAndPopUpWithLayer(layer, 19);
    if (combo != 0) {
        if (combo >= 5) recordStatusAndPopUpWithLayer(layer, 25);
        if (combo >= 10) recordStatusAndPopUpWithLayer(layer, 26);
        if (combo >= 15) recordStatusAndPopUpWithLayer(layer, 27);
        if (combo >= 20) recordStatusAndPopUpWithLayer(layer, 28);
    }
    if (moveTiles != 0) {
        if (moveTiles == 64) {
            recordStatusAndPopUpWithLayer(layer, 23);
        } else if (moveTiles >= 48) {
            recordStatusAndPopUpWithLayer(layer, 22);
        } else if (moveTiles >= 32) {
            recordStatusAndPopUpWithLayer(layer, 21);
        } else if (moveTiles >= 16) {
            recordStatusAndPopUpWithLayer(layer, 20);
        }
    }
    if (groupTiles != 0) {
        tilesCleared += groupTiles;
        if (tilesCleared > 999999) {
            recordStatusAndPopUpWithLayer(layer, 31);
        } else if (tilesCleared > 99999) {
            recordStatusAndPopUpWithLayer(layer, 30);
        } else if (tilesCleared > 9999) {
            recordStatusAndPopUpWithLayer(layer, 29);
        }
    }
}

void Achievement::shopItemBroughtWithLayer(engine::Node* layer, int itemsHeld) {
    switch (itemsHeld) {
        case 1:
            recordStatusAndPopUpWithLayer(layer, 32);
            break;
        case 5:
            recordStatusAndPopUpWithLayer(layer, 33);
            break;
        case 10:
            recordStatusAndPopUpWithLayer(layer, 34);
            break;
        case 13:
            recordStatusAndPopUpWithLayer(layer, 35);
            break;
        default:
            break;
    }
}

void Achievement::recordStatusAndPopUpWithLayer(engine::Node* layer, int type) {
    if (type < 1 || type > kCount) {
        engine::log("Achievement: no achievement number %d", type);
        return;
    }
    if (itemStatus[type]) return;
    KoStorage::sharedManager()->setBoolForKey(true, statusKey(type));
    itemStatus[type] = true;
    save();

    // Pop-ups earned within 9 s of the last one queue up behind it, 7 s apart.
    long now = GameClock::now();
    long delay = now - nextPopupTime > 9 ? 0 : nextPopupTime + kPopupSpacing - now;
    nextPopupTime = now + delay;
    (void)layer;
}
