/*
 * Turns game events into achievement numbers and funnels them all through
 * recordStatusAndPopUpWithLayer, which ignores numbers already earned. The event methods can
 * therefore test plain thresholds on each call without remembering what was awarded. A new award
 * is written to the store at once, together with the running counters, and then gets a start time
 * behind the pop-ups already queued. Between awards the counters change in memory only, until
 * save() runs.
 */
#include "persistence/Achievement.h"

#include <algorithm>
#include <cstdio>
#include <string>

#include "common/SharedInstance.h"
#include "engine/actions/InstantActions.h"
#include "engine/actions/IntervalActions.h"
#include "engine/core/Log.h"
#include "engine/render/LabelBMFont.h"
#include "engine/render/Sprite.h"
#include "persistence/ConfigurationsLoader.h"
#include "persistence/GameClock.h"
#include "persistence/KoStorage.h"
#include "presentation/RemoveFromParentAndCleanUp.h"

namespace {

constexpr int kRace = 1;

std::string numbered(const char* pattern, int type) {
    // The longest text built here, such as ACItem07Status, has 14 characters; snprintf would cut a
    // longer one to 31 rather than overrun.
    char text[32];
    std::snprintf(text, sizeof text, pattern, type);
    return text;
}

std::string statusKey(int type) {
    return numbered("ACItem%02dStatus", type);
}

}  // namespace

Achievement* Achievement::sharedManager() {
    return SharedInstance<Achievement>::get();
}

void Achievement::purgeSharedManager() {
    SharedInstance<Achievement>::purge();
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
    // Nothing is written here: the store keeps its old values until the next save(), and the
    // pop-up queue time is left alone.
    for (bool& status : itemStatus) status = false;
    racesPlayed = 0;
    tilesCleared = 0;
    coinsSent = 0;
    coinsReceived = 0;
}

void Achievement::levelEndWithLayer(engine::Node* layer, int mode, int type, long level) {
    if (mode != kRace || type < 1 || type > 3 || level <= 0) return;
    // Each type owns one number per tier, 3 apart: type 2 at level 20 earns 2, 5 and 8, while at
    // level 12 it earns 2 and 5.
    recordStatusAndPopUpWithLayer(layer, type);
    if (level >= 10) recordStatusAndPopUpWithLayer(layer, type + 3);
    if (level >= 20) recordStatusAndPopUpWithLayer(layer, type + 6);
}

void Achievement::gameEndWithLayer(engine::Node* layer, int mode, int itemsHeld) {
    // Checked before the mode test, so ending a game with no items counts in every mode; the race
    // counter below is for Race alone.
    if (itemsHeld == 0) recordStatusAndPopUpWithLayer(layer, 24);
    if (mode != kRace) return;
    ++racesPlayed;
    if (racesPlayed >= 10) recordStatusAndPopUpWithLayer(layer, 10);
    if (racesPlayed >= 50) recordStatusAndPopUpWithLayer(layer, 11);
    if (racesPlayed >= 100) recordStatusAndPopUpWithLayer(layer, 12);
}

void Achievement::lbLoadedWithLayer(engine::Node* layer, int place) {
    // The top place earns 13 only; 14 is for the other places.
    recordStatusAndPopUpWithLayer(layer, place == 0 ? 13 : 14);
}

void Achievement::coinsEarnedLayer(engine::Node* layer, long coins, bool sent, bool received) {
    // The limits are strict, so 10000 coins is the first amount to earn 36, and 1000000 earns both
    // 36 and 37.
    if (coins > 9999) recordStatusAndPopUpWithLayer(layer, 36);
    if (coins > 999999) recordStatusAndPopUpWithLayer(layer, 37);
    if (sent) {
        // Counts gifts, not coins: one call adds one, whatever the amount.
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
    // Only the highest tier reached is awarded, so 5 super gems at once earn 16 and not 15. With 6
    // super gems and 4 bombs the call earns 16, 17 and, by their sum of 10, also 19.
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
        // Unlike the gem and bomb tiers, these add up: a combo of 12 earns both 25 and 26.
        if (combo >= 5) recordStatusAndPopUpWithLayer(layer, 25);
        if (combo >= 10) recordStatusAndPopUpWithLayer(layer, 26);
        if (combo >= 15) recordStatusAndPopUpWithLayer(layer, 27);
        if (combo >= 20) recordStatusAndPopUpWithLayer(layer, 28);
    }
    if (moveTiles != 0) {
        // Tests run from the top down because 64 would also pass the lower ones. This one is
        // exact, so any other count from 48 up earns 22.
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
        // The running total picks the tier: 9990 plus a group of 15 gives 10005 and earns 29.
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
    // Matches exact counts: holding 6 items earns nothing, and a purchase that went from 4
    // straight to 6 would not earn 33.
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
    // Must be set before save(), which rewrites every status key from this array and would
    // otherwise put false back.
    itemStatus[type] = true;
    save();

    // Pop-ups earned within 9 s of the last one queue up behind it, 7 s apart.
    long now = GameClock::now();
    // Three awards at time 1000 with an idle queue get delays 0, 7 and 14, and nextPopupTime
    // becomes 1000, 1007 and 1014. An award at 1009 after a start at 1000 gets -2, which showPopup
    // treats as 0.
    long delay = now - nextPopupTime > 9 ? 0 : nextPopupTime + kPopupSpacing - now;
    nextPopupTime = now + delay;
    showPopup(layer, type, delay);
}

// The pop-up waits `delay` seconds above the top edge, slides down until its top is 5 points
// below the edge, stays 3 s and slides back out.
void Achievement::showPopup(engine::Node* layer, int type, long delay) {
    // The award is already stored and its place in the queue taken by now; only the display is
    // skipped.
    if (!layer) {
        engine::log("Achievement: no layer to show achievement %d on", type);
        return;
    }
    engine::Sprite* popup = engine::Sprite::create("ac_popup.png");
    const float h = popup->contentSize().height;
    // At half scale the pop-up is h * 0.5 tall, so its centre h * 0.25 above the edge leaves it
    // just out of view. With h = 200 the centre starts at 530.
    popup->setPosition(160, 480 + h * 0.25f);
    popup->setScale(0.5f);
    popup->setVisible(false);

    engine::Sprite* icon = engine::Sprite::create(numbered("ac_icon%02d.png", type));
    icon->setPosition(55, h * 0.5f);
    popup->addChild(icon);

    std::string name =
        ConfigurationsLoader::sharedConfigurationsLoader()->getAchievementItemName(type);
    engine::LabelBMFont* label = engine::LabelBMFont::create(name, "itemInfo.fnt");
    label->setAnchorPoint({0.0f, 0.6f});
    label->setColor({255, 255, 255});
    label->setPosition(100, h * 0.5f);
    const float width = label->contentSize().width;
    // Shrinks long names to 430 units in the pop-up's own coordinates: a width of 860 gives 0.5,
    // while names up to about 614 keep 0.7. An empty name has no width to divide by.
    label->setScale(width > 0 ? std::min(430.0f / width, 0.7f) : 0.7f);
    popup->addChild(label);

    layer->addChild(popup, kPopupZOrder);
    // With h = 200 the slide is 105, taking the centre from 530 to 425 and the top edge to 475.
    const float slide = h * 0.5f + 5;
    // Slide, stay and slide take 1.5 + 3 + 1.5 = 6 s, less than the 7 s spacing, so queued pop-ups
    // do not overlap.
    popup->runAction(engine::Sequence::create(
        engine::DelayTime::create(static_cast<float>(std::max(delay, 0L))), engine::Show::create(),
        engine::MoveBy::create(1.5f, {0, -slide}), engine::DelayTime::create(3.0f),
        engine::MoveBy::create(1.5f, {0, slide}), RemoveFromParentAndCleanUp::action()));
}
