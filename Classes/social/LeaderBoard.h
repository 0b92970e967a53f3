// LeaderBoard: after a Race game, the player's best score among the social network's friends,
// with coin gifts both ways (one sent per friend every 8 hours, one accepted every 3), a wall
// post, Play and Back. It goes logged out (login button) -> waiting (clouds, "Connecting...")
// -> listed (rows by score) -> pictures refreshed, polling the host; the friends' pictures
// download on a worker (PictureLoader) while cached ones or a placeholder show.
#pragma once

#include <array>
#include <string>
#include <vector>

#include "engine/core/Ref.h"
#include "shell/LayerWithAd.h"
#include "social/PictureLoader.h"
#include "social/PlayerDetail.h"

namespace engine {
class MenuItem;
class Scene;
class Sprite;
class Touch;
}  // namespace engine
class CoinsCounter;
class KoDialog;

enum lbGameType : int { lbGameTypeRace = 0 };

class LeaderBoard : public LayerWithAd {
public:
    static constexpr int kLoginTag = 10;
    static constexpr int kWaitingTag = 11;
    static constexpr int kListTag = 12;
    static constexpr int kMaxFriends = 15;
    static constexpr int kMaxRequests = 30;
    static constexpr long kSendInterval = 28800;    // seconds between gifts sent to a friend
    static constexpr long kAcceptInterval = 10800;  // seconds between gifts accepted from one
    static constexpr int kSendCoins = 200;
    static constexpr int kAcceptCoins = 2000;

    /// A scene holding a leaderboard of type 0.
    static engine::Scene* scene();

    /// Builds the screen for `type` (always 0): background, coins, buttons, the login button
    /// while logged out, and the 1 s login poll.
    bool initWithGameType(lbGameType type);
    void setupBackground();
    void setupMenu();
    ~LeaderBoard() override;

    /// Every 1.0 s until logged in: then the waiting display, the score post, the three fetches.
    void setupFBDetails(float dt);
    /// Every 1.0 s after login until the three documents have arrived: then lists them.
    void timerTickEvent(float dt);
    /// The host's friend list into `friends` (the first 15).
    void GenerateRandomFriendList();
    /// The host's gift requests into `requests` (the first 30), one log line each.
    void ProcessAppRequests();
    /// The player's own user id from the host.
    void GetCurrentUserUID();
    /// The scores document `text` with the friends into sorted rows, the list, the picture
    /// load and the place achievement; nothing when `text` lists nobody.
    void AnalysisFacebookResponse(const std::string& text);
    /// Every 0.5 s until the picture load completes: then each row shows its fresh picture.
    void facebookPictureEvent(float dt);
    /// A new sprite of `uid`'s cached picture, or of "lb_unknown.png" when there is none (or
    /// the id is not plain).
    engine::Sprite* FB_GetProfilePicture(const std::string& uid);

    /// A row's send button: sends a coin gift to that row's friend (one at a time).
    void btnSendTouched(engine::MenuItem* button);
    /// The gift is handed to the host: time stored, 200 coins, the button hidden, saved.
    void btnSendSuccess();
    /// A row's accept button: the sender's requests deleted, 2000 coins, the button hidden, saved.
    void btnAcceptTouched(engine::MenuItem* button);
    /// Add friends: a wall post now, or once logged in.
    void menuBtn1Touched(engine::MenuItem* item);
    /// Every 2.0 s after a wall post asked for while logged out, until logged in: then posts.
    void postToWallAfterLogined(float dt);
    /// Back (and the back key, once): the main menu.
    void menuBtn2Touched(engine::MenuItem* item);
    /// Play: the continue question over a saved Race game, else the shop.
    void menuBtn3Touched(engine::MenuItem* item);
    void showContinueDialog();
    /// 101: the saved Race game; 102: the saved game discarded, then the shop.
    void gameContinueClicked(KoDialog* dialog);
    /// The login button: starts a login (the poll notices it).
    void menuFBLoginTouched(engine::MenuItem* item);
    /// Removes the waiting display (every child tagged 11).
    void removeClouds();
    /// Gem dust from the row to the coin display, with its sound.
    void laserGunRechargeEffect();

    /// True for a window point outside the list's window: the screen swallows it there, so a
    /// row button scrolled out of sight takes no touch.
    bool isTouchForMe(engine::Point point) const;
    void registerWithTouchDispatcher() override;
    bool touchBegan(engine::Touch* touch) override;
    void keyBackClicked() override;
    void onEnter() override;
    void onExit() override;

    lbGameType leaderboardType = lbGameTypeRace;
    std::vector<STRUCT_PLAYER_DETAIL> players;
    int playerCount = 0;
    std::array<STRUCT_PLAYER_DETAIL, kMaxFriends> friends;
    int friendCount = 0;
    std::array<STRUCT_REQUEST_DETAIL, kMaxRequests> requests;
    int requestCount = 0;
    std::string currentUserUID = "0";
    engine::RefPtr<PictureLoader> pictureLoader;
    CoinsCounter* coinsCounter = nullptr;
    long bestScore = 0;
    int sendingIndex = -1;
    engine::MenuItem* sendingButton = nullptr;
    bool backPressed = false;

private:
    /// The waiting display: "Connecting..." and 15 flying clouds, all tagged 11.
    void showWaiting();
    /// The list item of row `i`, built from players[i].
    engine::MenuItem* rowItem(int i, int& ownPlace);
    /// The send button of row `i`, in its own menu on `row`.
    void addSendButton(engine::Sprite* row, int i);
    /// The accept button of the first request from row `i`'s friend, when one may be accepted.
    void addAcceptButton(engine::Sprite* row, int i);
    /// The wall post of the best score.
    void postToWall();
    /// The coins shown and the profile saved after a gift.
    void giftCoins(int coins, bool sent);
};
