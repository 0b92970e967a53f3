/*
 * Carries traffic both ways between game and host through a few atomics. Outgoing calls read the
 * installed host and forward to it. Incoming callbacks tell the observer, raise a flag and return.
 * The loaded flags wait for readers elsewhere, while the rating flag is consumed by
 * applyHostRequests, which the pump runs each frame, so a callback itself never touches the
 * player's data.
 */
#include "host/HostBridge.h"

#include <climits>

#include "engine/core/Director.h"
#include "engine/core/Log.h"
#include "engine/core/Ref.h"
#include "host/Host.h"
#include "persistence/Player.h"

std::atomic<std::uint8_t> hostScoresLoaded{0};
std::atomic<std::uint8_t> hostFriendListsLoaded{0};
std::atomic<std::uint8_t> hostRequestsLoaded{0};

namespace {

std::atomic<Host*> installedHost{nullptr};
std::atomic<HostCallbackObserver*> callbackObserver{nullptr};
std::atomic<bool> ratingReported{false};

void heard(HostCallback callback) {
    // Loaded once into a local, so the null check and the call use the same observer even if
    // another thread replaces it in between.
    if (HostCallbackObserver* observer = callbackObserver.load())
        observer->hostCalledBack(callback);
}

// The scheduler's per-frame target that hands host requests to the main thread.
class HostRequestPump : public engine::Ref {
public:
    void update(float) { applyHostRequests(); }
};

}  // namespace

void setHost(Host* host) {
    installedHost.store(host);
}
Host* currentHost() {
    return installedHost.load();
}

bool facebook_IsSessionValidJNI() {
    // One load serves both the check and the call; asking currentHost() twice could yield null the
    // second time if setHost runs in between. The other forwarding calls follow the same pattern.
    Host* host = currentHost();
    return host && host->isSessionValid();
}

void facebook_loginJNI() {
    if (Host* host = currentHost()) host->login();
}

void facebook_postScoreJNI(int score, int scoreAgain) {
    if (Host* host = currentHost()) host->postScore(score, scoreAgain);
}

void facebook_showFriendListsJNI() {
    if (Host* host = currentHost()) host->showFriendLists();
}

void facebook_showScoresJNI() {
    if (Host* host = currentHost()) host->showScores();
}

void facebook_showRequestsJNI() {
    if (Host* host = currentHost()) host->showRequests();
}

std::string facebook_getScoresResponseJNI() {
    Host* host = currentHost();
    // The empty answer for a missing host looks the same as a fetch that has not completed, so
    // callers cannot tell the two apart.
    return host ? host->getScoresResponse() : std::string();
}

std::string facebook_getFriendListsResponseJNI() {
    Host* host = currentHost();
    return host ? host->getFriendListsResponse() : std::string();
}

std::string facebook_getRequestsResponseJNI() {
    Host* host = currentHost();
    return host ? host->getRequestsResponse() : std::string();
}

std::string facebook_getCurrentUserUIDJNI() {
    Host* host = currentHost();
    return host ? host->getCurrentUserUID() : std::string();
}

void facebook_sendRequestJNI(const std::string& userId, int kind) {
    if (Host* host = currentHost()) host->sendRequest(userId, kind);
}

void facebook_deleteRequestJNI(const std::string& requestId) {
    if (Host* host = currentHost()) host->deleteRequest(requestId);
}

void facebook_postToWallJNI(int score, int leaderboardType) {
    if (Host* host = currentHost()) host->postToWall(score, leaderboardType);
}

void rateAppJNI() {
    if (Host* host = currentHost()) host->rateApp();
}

void openURLJNI() {
    if (Host* host = currentHost()) host->openURL();
}

void hostAppRated() {
    // The observer hears first, so it has the event before the main thread can act on the flag.
    // The three loaded callbacks keep the same order.
    heard(HostCallback::AppRated);
    ratingReported.store(true);
}
void hostLoadedScores() {
    heard(HostCallback::LoadedScores);
    hostScoresLoaded.store(1);
}
void hostLoadedFriendLists() {
    heard(HostCallback::LoadedFriendLists);
    hostFriendListsLoaded.store(1);
}
void hostLoadedRequests() {
    heard(HostCallback::LoadedRequests);
    hostRequestsLoaded.store(1);
}

void deliverHostCallback(HostCallback callback) {
    // Uses the host's own entry points, so a replayed callback also reaches the observer and
    // raises the same flag.
    switch (callback) {
        case HostCallback::AppRated:
            hostAppRated();
            break;
        case HostCallback::LoadedScores:
            hostLoadedScores();
            break;
        case HostCallback::LoadedFriendLists:
            hostLoadedFriendLists();
            break;
        case HostCallback::LoadedRequests:
            hostLoadedRequests();
            break;
    }
}

void setHostCallbackObserver(HostCallbackObserver* observer) {
    callbackObserver.store(observer);
}

HostCallbackObserver* hostCallbackObserver() {
    return callbackObserver.load();
}

void applyHostRequests() {
    // Reads and clears in one atomic step, so a rating reported at the same moment is either taken
    // now or left for the next frame. Several reports before one frame count as one.
    if (!ratingReported.exchange(false)) return;
    Player* player = Player::sharedPlayer();
    if (player->isGameRated) {
        engine::log("appRated: the game was already rated, no reward");
        return;
    }
    // The flag and the coins change before the single save, so both are in place when it runs.
    player->isGameRated = true;
    player->coins += kRatingRewardCoins;
    player->savePlayer();
}

void resetHostBridge() {
    setHost(nullptr);
    setHostCallbackObserver(nullptr);
    // A rating reported but not yet applied is dropped here. A scheduled pump stays scheduled and
    // simply finds nothing to do.
    ratingReported.store(false);
    hostScoresLoaded.store(0);
    hostFriendListsLoaded.store(0);
    hostRequestsLoaded.store(0);
}

void scheduleHostRequests() {
    // The scheduler is given this object's address and uses it after the function returns, so it
    // cannot be an ordinary local. Being static, it is also the same target on every call.
    static HostRequestPump pump;  // lives for the whole run
    engine::Director::shared()->scheduler().scheduleUpdate(&pump, INT_MIN, false);
}
