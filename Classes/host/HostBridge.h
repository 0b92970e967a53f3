// HostBridge: the game's calls to the host (forwarded to the installed Host; with none
// installed they do nothing and answer false or an empty string) and the host's callbacks.
// Callbacks may arrive on any thread: the loaded flags are atomic bytes, and the rating
// reward is handed to the main thread, which pays it in applyHostRequests() once per frame.
#pragma once

#include <atomic>
#include <cstdint>
#include <string>

class Host;

/// Installs the host the calls below go to (null: none). Not owned.
void setHost(Host* host);
/// The installed host, or null.
Host* currentHost();

bool facebook_IsSessionValidJNI();
void facebook_loginJNI();
void facebook_postScoreJNI(int score, int scoreAgain);
void facebook_showFriendListsJNI();
void facebook_showScoresJNI();
void facebook_showRequestsJNI();
std::string facebook_getScoresResponseJNI();
std::string facebook_getFriendListsResponseJNI();
std::string facebook_getRequestsResponseJNI();
std::string facebook_getCurrentUserUIDJNI();
void facebook_sendRequestJNI(const std::string& userId, int kind);
void facebook_deleteRequestJNI(const std::string& requestId);
void facebook_postToWallJNI(int score, int leaderboardType);
void rateAppJNI();
void openURLJNI();

/// Callbacks from the host, safe on any thread.
void hostAppRated();
void hostLoadedScores();
void hostLoadedFriendLists();
void hostLoadedRequests();

/// The four callbacks by name, for those who record or replay them.
enum class HostCallback : uint8_t { AppRated, LoadedScores, LoadedFriendLists, LoadedRequests };
/// Makes the callback `callback` (as the host would).
void deliverHostCallback(HostCallback callback);
/// Hears every callback as it arrives, on the thread that makes it (a recording of the run).
class HostCallbackObserver {
public:
    virtual ~HostCallbackObserver() = default;
    virtual void hostCalledBack(HostCallback callback) = 0;
};
/// Installs the observer of the callbacks (null: none). Not owned.
void setHostCallbackObserver(HostCallbackObserver* observer);
/// The observer installed, or null.
HostCallbackObserver* hostCallbackObserver();

/// Main thread, once per frame: pays a reported rating (isGameRated, +10000 coins, saved)
/// unless the game was already rated.
void applyHostRequests();
/// Runs applyHostRequests() at the start of every frame, ahead of every other update
/// (the application's launch calls it, on the main thread; calling it again changes nothing).
void scheduleHostRequests();

/// Back to a fresh start: no host, no observer, no loaded flag set, no rating waiting to be paid.
void resetHostBridge();

/// Set by the loaded callbacks; read and cleared by the leaderboard on the main thread.
extern std::atomic<std::uint8_t> hostScoresLoaded;
extern std::atomic<std::uint8_t> hostFriendListsLoaded;
extern std::atomic<std::uint8_t> hostRequestsLoaded;

inline constexpr int kRatingRewardCoins = 10000;
