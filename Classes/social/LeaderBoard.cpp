/*
 * Shows the score list as a chain of timed polls: one waits for a valid session and then asks the
 * host for its documents, the next waits until the host has answered all three, and a last one
 * swaps in the downloaded pictures. Friends, requests and the user's own id have to be read before
 * the rows are built, because each row draws on them. Once sorted, a player's index is also the
 * tag of the row, its picture and its send button, so the order of players must not change while
 * the list is shown. Gift times live in KoStorage and coins in Player.
 */
#include "social/LeaderBoard.h"

#include <algorithm>
#include <utility>

#include "common/KoString.h"
#include "engine/actions/Actions.h"
#include "engine/controls/MenuItemImage.h"
#include "engine/controls/ScrollList.h"
#include "engine/core/Director.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/core/Touch.h"
#include "engine/files/FileUtils.h"
#include "engine/render/LabelBMFont.h"
#include "engine/render/LabelTTF.h"
#include "engine/render/Sprite.h"
#include "engine/render/TextureCache.h"
#include "game/ClassicGameScene.h"
#include "game/CoinsCounter.h"
#include "game/GameContinueDialog.h"
#include "host/HostBridge.h"
#include "persistence/Achievement.h"
#include "persistence/GameClock.h"
#include "persistence/KoStorage.h"
#include "persistence/Player.h"
#include "presentation/KoMenu.h"
#include "presentation/KoMusicBox.h"
#include "presentation/KoParticleGemDust.h"
#include "presentation/MenuEx.h"
#include "screens/ShopScene.h"
#include "shell/CloudFlight.h"
#include "shell/MainMenu.h"
#include "social/HostDocuments.h"
#include "social/HostText.h"
#include "social/UserId.h"

namespace {

constexpr int kBlueClouds = 3;
constexpr int kWhiteClouds = 12;
constexpr int kDialogZOrder = 100;
const engine::Color3B kPressedTint{166, 166, 166};
// The list's window, in the design frame; the screen swallows touches outside it.
const engine::Rect kListWindow{0, 118, 320, 290};
constexpr float kNameWidth = 245.0f;  // from x 180 to just before the accept button

// The two prefixes give each friend two independent waiting times: for id 42 a gift sent is timed
// under "FBS42" and one accepted under "FBA42", so one never delays the other.
std::string sentKey(const std::string& uid) {
    return "FBS" + uid;
}

std::string acceptedKey(const std::string& uid) {
    return "FBA" + uid;
}

// `name` on one line that ends before the row's buttons; a longer name is cut after a whole
// character and ends in an ellipsis.
engine::LabelTTF* nameLabel(const std::string& name) {
    engine::LabelTTF* label = engine::LabelTTF::create(name, "Arial-BoldMT", 32);
    std::string shown = name;
    // The width is measured again after each cut with the ellipsis already in the label, so the
    // result fits including it. An empty `shown` ends the loop even if the ellipsis alone were too
    // wide.
    while (label->contentSize().width > kNameWidth && !shown.empty()) {
        // UTF-8 continuation bytes (10xxxxxx) go first and the byte that leads them goes after the
        // loop: for "é" (C3 A9), A9 is dropped here and C3 by the next pop_back, so half a
        // character is never drawn.
        while (!shown.empty() && (static_cast<unsigned char>(shown.back()) & 0xC0) == 0x80) {
            shown.pop_back();
        }
        if (!shown.empty()) shown.pop_back();
        while (!shown.empty() && shown.back() == ' ') shown.pop_back();
        label->setString(shown + "\u2026");
    }
    return label;
}

// A button of two copies of `file`, the pressed one tinted.
engine::MenuItemImage* rowButton(const char* file, bool tintedAtRest,
                                 engine::MenuCallback callback) {
    // Two sprites rather than one shared, since the tint belongs to the sprite and the two states
    // differ in it.
    engine::Sprite* normal = engine::Sprite::create(file);
    if (tintedAtRest) normal->setColor(kPressedTint);
    engine::Sprite* pressed = engine::Sprite::create(file);
    pressed->setColor(kPressedTint);
    auto* button =
        engine::MenuItemImage::createWithImages(normal, pressed, nullptr, std::move(callback));
    button->setAnchorPoint({0.5f, 0.5f});
    return button;
}

// `button` in a menu of its own at `position` of `row`.
void addRowMenu(engine::Sprite* row, engine::MenuItem* button, engine::Point position, int z) {
    MenuEx* menu = MenuEx::createWithItem(button);
    menu->setAnchorPoint({0.0f, 0.0f});
    menu->setPosition(position);
    row->addChild(menu, z);
}

}  // namespace

engine::Scene* LeaderBoard::scene() {
    engine::Scene* scene = engine::Scene::create();
    auto* board = new LeaderBoard();
    // The board is handed to autorelease only after its init succeeded, so on failure it can be
    // deleted directly; the caller then still gets a scene, but an empty one.
    if (!board->initWithGameType(lbGameTypeRace)) {
        delete board;
        return scene;
    }
    scene->addChild(engine::autoreleased(board));
    return scene;
}

bool LeaderBoard::initWithGameType(lbGameType type) {
    if (!LayerWithAd::init()) return false;
    leaderboardType = type;
    setContentSize({kDesignWidth, kDesignHeight});
    setupBackground();
    setupMenu();
    const Player* player = Player::sharedPlayer();
    // The larger of the two scores is what wall posts carry, and a zero here also keeps
    // lbLoadedWithLayer from being called.
    bestScore = std::max(player->classicScore, player->classicHighestScore);
    // -1 means that no gift is being sent; btnSendTouched and btnSendSuccess both test for it.
    sendingIndex = -1;
    backPressed = false;
    setTouchEnabled(true);
    return true;
}

LeaderBoard::~LeaderBoard() {
    engine::log("Destructor LeaderBoard");
}

void LeaderBoard::setupBackground() {
    engine::Sprite* background = engine::Sprite::create("lb_bg.png");
    background->setPosition(160, 240);
    background->setScale(0.5f);
    addChild(background);

    coinsCounter = CoinsCounter::node();
    coinsCounter->setShowPlate(true);
    coinsCounter->setScale(0.5f);
    coinsCounter->setPosition(4, 88);
    coinsCounter->setCoins(Player::sharedPlayer()->coins);
    addChild(coinsCounter, 13);
}

void LeaderBoard::setupMenu() {
    KoMenu* menu = KoMenu::node();
    menu->addMenuItemSpriteWithFile("lb_btnAddFriends.png", {28, 453}, this,
                                    &LeaderBoard::menuBtn1Touched);
    menu->addMenuItemSpriteWithFile("lb_btnBack.png", {295, 453}, this,
                                    &LeaderBoard::menuBtn2Touched);
    menu->addMenuItemSpriteWithFile("lb_btnPlay.png", {228, 80}, this,
                                    &LeaderBoard::menuBtn3Touched);
    addChild(menu, 14);

    players.clear();
    playerCount = 0;
    if (!facebook_IsSessionValidJNI()) {
        KoMenu* login = KoMenu::node();
        login->addMenuItemSpriteWithFile("lb_btnLogin.png", {160, 264}, this,
                                         &LeaderBoard::menuFBLoginTouched);
        addChild(login, 1, kLoginTag);
    }
    // Scheduled with or without a session: a user already logged in passes the test at the first
    // tick, and one who logs in later, by whichever button, is noticed within about a second.
    schedule(&LeaderBoard::setupFBDetails, 1.0f);
}

void LeaderBoard::setupFBDetails(float) {
    if (!facebook_IsSessionValidJNI()) return;
    // The poll ends itself before the host is asked, so the requests below go out once per board.
    unschedule(&LeaderBoard::setupFBDetails);
    removeChildByTag(kLoginTag);
    showWaiting();

    // The flags have to be cleared before the calls below. Cleared afterwards, an answer that came
    // in meanwhile would be wiped out and timerTickEvent would wait for it without end.
    hostScoresLoaded = 0;
    hostFriendListsLoaded = 0;
    hostRequestsLoaded = 0;
    const long best = Player::sharedPlayer()->classicHighestScore;
    facebook_postScoreJNI(static_cast<int>(best), static_cast<int>(best));
    facebook_showFriendListsJNI();
    facebook_showScoresJNI();
    facebook_showRequestsJNI();
    schedule(&LeaderBoard::timerTickEvent, 1.0f);
}

void LeaderBoard::showWaiting() {
    using namespace engine;
    LabelBMFont* connecting = LabelBMFont::create("Connecting...", "caption.fnt");
    connecting->setScale(0.6f);
    connecting->setColor({255, 80, 77});
    connecting->setPosition(160, 240);
    // The label and the clouds share one tag, so removeClouds can find them all without the board
    // keeping pointers to them.
    addChild(connecting, 2, kWaitingTag);
    connecting->runAction(RepeatForever::create(Sequence::create(
        EaseSineIn::create(FadeOut::create(0.3f)), EaseSineOut::create(FadeIn::create(1.2f)))));

    // With 3 blue and 12 white clouds, i from 0 to 2 picks the blue image and 3 to 14 the white
    // one.
    for (int i = 0; i < kBlueClouds + kWhiteClouds; ++i) {
        Sprite* cloud = Sprite::create(i < kBlueClouds ? "mm_blueCloud.png" : "mm_whiteCloud.png");
        cloud->setVisible(false);
        addChild(cloud, 1, kWaitingTag);
        CloudFlight::moveCloud(cloud);
    }
}

void LeaderBoard::timerTickEvent(float) {
    if (!hostScoresLoaded || !hostFriendListsLoaded || !hostRequestsLoaded) return;
    const std::string text = facebook_getScoresResponseJNI();
    engine::log("string from Java: %s", escapeHostText(text).c_str());
    // An empty text leaves the poll running, so it is asked for again a second later. Any other
    // text ends the poll, even one that readScores then turns down.
    if (text.empty()) return;
    unschedule(&LeaderBoard::timerTickEvent);
    // These three fill friends, requests and currentUserUID, which AnalysisFacebookResponse and
    // the rows it builds read; run after it, they would leave the list without unscored friends,
    // accept buttons or the user's own place.
    GenerateRandomFriendList();
    ProcessAppRequests();
    GetCurrentUserUID();
    AnalysisFacebookResponse(text);
}

void LeaderBoard::GenerateRandomFriendList() {
    // Just the first friendCount elements of `friends` belong to this answer; readFriendList stops
    // when the array is full and leaves the rest as it was.
    friendCount = HostDocuments::readFriendList(facebook_getFriendListsResponseJNI(), friends);
}

void LeaderBoard::ProcessAppRequests() {
    requestCount = HostDocuments::readRequests(facebook_getRequestsResponseJNI(), requests);
    for (int k = 0; k < requestCount; ++k) {
        engine::log("Request: %s %s %s", escapeHostText(requests[k].requestId).c_str(),
                    escapeHostText(requests[k].fromId).c_str(),
                    escapeHostText(requests[k].fromName).c_str());
    }
}

void LeaderBoard::GetCurrentUserUID() {
    currentUserUID = facebook_getCurrentUserUIDJNI();
}

void LeaderBoard::AnalysisFacebookResponse(const std::string& text) {
    std::vector<STRUCT_PLAYER_DETAIL> rows;
    // On false the waiting sign stays up and no list is made, as the clouds are removed only after
    // this test.
    if (!HostDocuments::readScores(text, rows)) return;
    removeClouds();

    // The scores, then each friend without one (score 0).
    rows.reserve(rows.size() + kMaxFriends);
    for (int f = 0; f < friendCount; ++f) {
        // The search also covers friends appended a moment ago, so an id gets one row however
        // often it appears. A friend with a score keeps the name and score of the scores document.
        const bool scored = std::any_of(rows.begin(), rows.end(),
                                        [&](const auto& row) { return row.uid == friends[f].uid; });
        if (!scored) rows.push_back({friends[f].name, friends[f].uid, 0});
    }
    players = std::move(rows);
    playerCount = static_cast<int>(players.size());

    // An exchange sort: row j moves up past row i only with a greater score, so rows with
    // equal scores keep the order this gives.
    for (int i = 0; i < playerCount; ++i) {
        // Scores 10, 30, 20 become 30, 10, 20 in the first pass and 30, 20, 10 in the second. The
        // sort is not stable: with A 5, B 5, C 9, C trades places with A, which leaves C, B, A,
        // where a stable sort would give C, A, B.
        for (int j = i + 1; j < playerCount; ++j) {
            if (players[j].score > players[i].score) std::swap(players[i], players[j]);
        }
    }

    engine::ScrollList* list = engine::ScrollList::create();
    int ownPlace = -1;
    // rowItem writes ownPlace when it meets the current user's row; it stays -1 when the user is
    // not among the players.
    for (int i = 0; i < playerCount; ++i) list->addChild(rowItem(i, ownPlace), 1, i);
    addChild(list, 12, kListTag);
    list->alignItemsVertically(0.0f);
    list->setPosition(160, -200);
    // Rows are laid out at twice the design size, so x 180 inside a row is 90 design units from
    // its left edge.
    list->setScale(0.5f);
    list->setVisibleWindow(kListWindow);
    list->settle();

    pictureLoader = PictureLoader::loadFacebookPicture(
        engine::FileUtils::shared().writableDirectory(), players.data(), playerCount);
    // Without a loader there is nothing to wait for, and the rows keep the pictures they were
    // built with.
    if (pictureLoader) schedule(&LeaderBoard::facebookPictureEvent, 0.5f);

    // ownPlace counts from 0, so the top row is a valid place and the test must be >= 0.
    if (ownPlace >= 0 && bestScore != 0) {
        Achievement::sharedManager()->lbLoadedWithLayer(this, ownPlace);
    }
}

// Builds row i as one sprite with everything else as its children, and wraps it in a menu item
// whose normal image it is; facebookPictureEvent goes back down that same path to reach the
// picture.
engine::MenuItem* LeaderBoard::rowItem(int i, int& ownPlace) {
    using namespace engine;
    const STRUCT_PLAYER_DETAIL& player = players[i];
    Sprite* row = Sprite::create(KoString::stringWithFormat("lb_row%d.png", i % 2));
    const float h = row->contentSize().height;

    // Places 0 to 2 get lb_medal1 to lb_medal3. The medal is added before the rank so that the
    // number is drawn on top of it.
    if (i < 3) {
        Sprite* medal = Sprite::create(KoString::stringWithFormat("lb_medal%d.png", i + 1));
        medal->setPosition(45, h * 0.5f);
        row->addChild(medal);
    }
    LabelBMFont* rank = LabelBMFont::create(KoString::localizedNumber(i + 1), "lbScore.fnt");
    rank->setScale(0.8f);
    rank->setPosition(41, h * 0.42f);
    row->addChild(rank);

    // The user's own row gets neither button, so nobody can send a gift to themselves or accept
    // one from themselves.
    if (player.uid == currentUserUID) {
        ownPlace = i;
    } else {
        addSendButton(row, i);
        addAcceptButton(row, i);
    }

    Sprite* picture = FB_GetProfilePicture(player.uid);
    picture->setPosition(135, h * 0.5f);
    picture->setScale(1.5f);
    // facebookPictureEvent finds the picture by this tag and puts its replacement at the same
    // depth, so tag and depth must match the ones there.
    row->addChild(picture, 8, i);

    LabelTTF* name = nameLabel(player.name);
    name->setAnchorPoint({0.0f, 0.5f});
    name->setColor({95, 20, 0});
    name->setPosition(180, h * 0.65f);
    row->addChild(name);

    LabelBMFont* score =
        LabelBMFont::create(KoString::localizedNumber(player.score), "lbScore.fnt");
    score->setScale(0.65f);
    score->setAnchorPoint({0.0f, 0.5f});
    score->setPosition(180, h * 0.2f);
    row->addChild(score);

    return MenuItemImage::createWithImages(row, nullptr, nullptr, nullptr);
}

void LeaderBoard::addSendButton(engine::Sprite* row, int i) {
    const std::string& uid = players[i].uid;
    KoStorage* storage = KoStorage::sharedManager();
    const int stored = storage->getIntForKey(sentKey(uid));
    const long previous = storage->getDateForKey(sentKey(uid));
    const long now = GameClock::now();
    engine::log("UID %s save_time %d", escapeHostText(uid).c_str(), stored);
    engine::log("Previous time %ld Current time %ld Diff %ld", previous, now, now - previous);

    // A difference of exactly kSendInterval is enough to send again, while accepting needs more
    // than kAcceptInterval. If `now` lies before the stored time the difference is negative and
    // counts as too soon.
    const bool tooSoon = now - previous < kSendInterval;
    engine::MenuItemImage* send = rowButton(
        "lb_btnSend.png", tooSoon, [this](engine::MenuItem* button) { btnSendTouched(button); });
    // The tag is the index into players, which btnSendTouched uses to find the receiver.
    send->setTag(i);
    send->setVisible(!tooSoon);
    const engine::Size size = row->contentSize();
    addRowMenu(row, send, {size.width - 60, size.height * 0.5f}, 6);
}

void LeaderBoard::addAcceptButton(engine::Sprite* row, int i) {
    const std::string& uid = players[i].uid;
    int k = 0;
    while (k < requestCount && requests[k].fromId != uid) ++k;
    // k stops at the first request from this player; reaching requestCount means there is none,
    // and the row gets no accept button.
    if (k == requestCount) return;

    const long previous = KoStorage::sharedManager()->getDateForKey(acceptedKey(uid));
    const long now = GameClock::now();
    engine::log("Accept Gift - Previous time %ld Current time %ld Diff %ld", previous, now,
                now - previous);
    if (now - previous <= kAcceptInterval) return;
    engine::MenuItemImage* accept = rowButton(
        "lb_btnAccept.png", false, [this](engine::MenuItem* button) { btnAcceptTouched(button); });
    // Unlike the send button's tag, this one is an index into requests, not players.
    accept->setTag(k);
    const engine::Size size = row->contentSize();
    addRowMenu(row, accept, {size.width - 160, size.height * 0.5f}, 7);
}

engine::Sprite* LeaderBoard::FB_GetProfilePicture(const std::string& uid) {
    // The id comes from the host and becomes part of a file path, so a path is built only for ids
    // that isPlainUserId accepts; the others show the unknown picture.
    if (isPlainUserId(uid)) {
        const std::string path =
            PictureLoader::picturePath(engine::FileUtils::shared().writableDirectory(), uid);
        if (engine::FileUtils::shared().exists(path)) {
            engine::Texture* picture = engine::TextureCache::shared().get(path);
            // A file that exists but yields an empty texture falls through to the unknown picture,
            // so a row is never left without one.
            if (!picture->empty()) return engine::Sprite::createWithTexture(picture);
        }
    }
    return engine::Sprite::create("lb_unknown.png");
}

void LeaderBoard::facebookPictureEvent(float) {
    // Polled every half second until the loader reports that it is done; all the rows are then
    // updated in one go.
    if (!pictureLoader || !pictureLoader->completed()) return;
    unschedule(&LeaderBoard::facebookPictureEvent);
    engine::Node* list = getChildByTag(kListTag);
    const std::string& directory = engine::FileUtils::shared().writableDirectory();
    for (int i = 0; list && i < playerCount; ++i) {
        auto* item = dynamic_cast<engine::MenuItemImage*>(list->getChildByTag(i));
        engine::Node* row = item ? item->normalImage() : nullptr;
        engine::Node* old = row ? row->getChildByTag(i) : nullptr;
        // A missing list, row or picture is passed over, so one gap does not keep the other rows
        // from being updated.
        if (!old) continue;
        // The cache holds the picture as first shown; the file may be new since.
        if (isPlainUserId(players[i].uid)) {
            engine::TextureCache::shared().remove(
                PictureLoader::picturePath(directory, players[i].uid));
        }
        engine::Sprite* picture = FB_GetProfilePicture(players[i].uid);
        // Position and scale are taken from the old sprite before removeChild, which may free it.
        picture->setPosition(old->position());
        picture->setScaleX(old->scaleX());
        picture->setScaleY(old->scaleY());
        row->removeChild(old, true);
        row->addChild(picture, 8, i);
    }
    pictureLoader = nullptr;
}

void LeaderBoard::btnSendTouched(engine::MenuItem* button) {
    // A tap while another gift is under way is ignored, because sendingIndex and sendingButton
    // have room for one gift at a time.
    if (sendingIndex != -1) return;
    sendingIndex = button->tag();
    sendingButton = button;
    facebook_sendRequestJNI(players[sendingIndex].uid, 0);
    // Called straight after the request is handed over, not in response to an answer from the
    // host.
    btnSendSuccess();
}

void LeaderBoard::btnSendSuccess() {
    if (sendingIndex == -1) return;
    const std::string& uid = players[sendingIndex].uid;
    const long now = GameClock::now();
    // The stored time is what hides the button when the board is next built; setVisible below does
    // so only for this one.
    KoStorage::sharedManager()->setDateForKey(now, sentKey(uid));
    engine::log("Save UID %s save_time %d", escapeHostText(uid).c_str(),
                KoStorage::dateToStored(now));
    giftCoins(kSendCoins, true);
    sendingButton->setVisible(false);
    sendingIndex = -1;
    sendingButton = nullptr;
}

void LeaderBoard::btnAcceptTouched(engine::MenuItem* button) {
    const int k = button->tag();
    if (k < 0 || k >= requestCount) return;
    const std::string sender = requests[k].fromId;
    const long now = GameClock::now();
    KoStorage::sharedManager()->setDateForKey(now, acceptedKey(sender));
    engine::log("Accept - Save UID %s save_time %d", escapeHostText(sender).c_str(),
                KoStorage::dateToStored(now));
    // One tap settles every request from this sender but pays once: with three requests from id
    // 42, three are deleted and kAcceptCoins is added a single time. The others would otherwise
    // remain at the host.
    for (int j = 0; j < requestCount; ++j) {
        if (requests[j].fromId == sender) facebook_deleteRequestJNI(requests[j].requestId);
    }
    giftCoins(kAcceptCoins, false);
    button->setVisible(false);
}

void LeaderBoard::giftCoins(int coins, bool sent) {
    Player* player = Player::sharedPlayer();
    player->coins += coins;
    // The counter is given the new total, not the amount added.
    coinsCounter->setCoins(player->coins);
    // Exactly one of the last two arguments is true: the first for a gift sent, the second for one
    // accepted.
    Achievement::sharedManager()->coinsEarnedLayer(this, player->coins, sent, !sent);
    laserGunRechargeEffect();
    player->savePlayer();  // the gift's time is stored already: its coins must be too
}

void LeaderBoard::laserGunRechargeEffect() {
    KoParticleGemDust* dust = KoParticleGemDust::node();
    dust->setDuration(1.5f);
    dust->setFromPos({250, 250});
    dust->setToPos({80, 84});
    // Depth 15 puts the dust above the coin counter (13) and the menu (14); it flies to a point
    // beside the counter at (4, 88).
    addChild(dust, 15);
    dust->startEffect();
    KoMusicBox::sharedEngine()->playEffect("laserCharge3.mp3");
}

void LeaderBoard::menuBtn1Touched(engine::MenuItem*) {
    // Set on the tap itself, before it is known whether a login or a post follows.
    Player::sharedPlayer()->isFacebookPosted = true;
    if (facebook_IsSessionValidJNI()) {
        postToWall();
        return;
    }
    // Checks every two seconds for the session that the login below may bring. If the user never
    // logs in, the check runs until onExit stops it.
    schedule(&LeaderBoard::postToWallAfterLogined, 2.0f);
    facebook_loginJNI();
}

void LeaderBoard::postToWallAfterLogined(float) {
    if (!facebook_IsSessionValidJNI()) return;
    // Unscheduled before posting, so one tap leads to one post and not to another every two
    // seconds.
    unschedule(&LeaderBoard::postToWallAfterLogined);
    postToWall();
}

void LeaderBoard::postToWall() {
    // Only the race board posts a score; another type posts 0.
    const long score = leaderboardType != lbGameTypeRace ? 0 : bestScore;
    facebook_postToWallJNI(static_cast<int>(score), leaderboardType);
}

void LeaderBoard::menuBtn2Touched(engine::MenuItem*) {
    engine::Director::shared()->replaceScene(MainMenu::scene());
}

void LeaderBoard::keyBackClicked() {
    // A second press of the back key is ignored, so the main menu is not created and switched to
    // twice.
    if (backPressed) return;
    backPressed = true;
    menuBtn2Touched(nullptr);
}

void LeaderBoard::menuBtn3Touched(engine::MenuItem*) {
    // A level other than 0 brings up the dialog, whose answer arrives in gameContinueClicked; at
    // level 0 the shop opens at once.
    if (Player::sharedPlayer()->classicLevel != 0) {
        showContinueDialog();
    } else {
        engine::Director::shared()->replaceScene(ShopScene::scene());
    }
}

void LeaderBoard::showContinueDialog() {
    addChild(GameContinueDialog::initWithTarget(
                 this, KoDialog::selectorOf(&LeaderBoard::gameContinueClicked)),
             kDialogZOrder);
}

void LeaderBoard::gameContinueClicked(KoDialog* dialog) {
    // 101 opens the game and 102 drops the saved one and opens the shop; after any other result
    // the board stays as it is.
    if (dialog->result == 101) {
        engine::Director::shared()->replaceScene(ClassicGameScene::scene());
    } else if (dialog->result == 102) {
        ShopScene::discardSavedRaceGameAndOpen();
    }
}

void LeaderBoard::menuFBLoginTouched(engine::MenuItem*) {
    // Nothing is scheduled here, because the poll started in setupMenu is still running while this
    // button is shown and takes over once there is a session.
    facebook_loginJNI();
}

void LeaderBoard::removeClouds() {
    while (getChildByTag(kWaitingTag)) removeChildByTag(kWaitingTag);
}

bool LeaderBoard::isTouchForMe(engine::Point point) const {
    // The point is converted to the design frame first, as the window is given in it. The window
    // spans y 118 to 408, so a touch at (160, 200) is left to the list and one at (160, 453) is
    // claimed.
    return !kListWindow.contains(scaledPointFromActualPoint(point));
}

void LeaderBoard::registerWithTouchDispatcher() {
    registerTouches(-128, true);
}

bool LeaderBoard::touchBegan(engine::Touch* touch) {
    return isTouchForMe(touch->location());
}

void LeaderBoard::onEnter() {
    LayerWithAd::onEnter();
    gameWillResume();
}

void LeaderBoard::onExit() {
    // Stops the polls that have not ended by themselves, such as those still waiting for a login,
    // so none fires on a board that has left the screen.
    unscheduleAllSelectors();
    LayerWithAd::onExit();
}
