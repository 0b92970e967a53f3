// Host: what the game asks of the host activity (social-network login, scores, friends and
// gift requests, the web and rating pages). Implemented over JNI for the phone build and by
// DesktopHost, which answers from a local folder, for the desktop build.
#pragma once

#include <string>

class Host {
public:
    virtual ~Host() = default;

    /// True while the player is logged in to the social network.
    virtual bool isSessionValid() = 0;
    /// Starts a login; the caller polls isSessionValid().
    virtual void login() = 0;
    /// Posts the best Race score (the game passes it twice).
    virtual void postScore(int score, int scoreAgain) = 0;
    /// Start fetching the friend list, the scores and the gift requests; each fetch ends with
    /// its loaded callback (HostBridge.h).
    virtual void showFriendLists() = 0;
    virtual void showScores() = 0;
    virtual void showRequests() = 0;
    /// The fetched JSON documents; empty before the fetch has completed.
    virtual std::string getScoresResponse() = 0;
    virtual std::string getFriendListsResponse() = 0;
    virtual std::string getRequestsResponse() = 0;
    /// The logged-in player's user id.
    virtual std::string getCurrentUserUID() = 0;
    /// Sends a coin gift request to a friend (`kind` is 0).
    virtual void sendRequest(const std::string& userId, int kind) = 0;
    /// Removes a received request.
    virtual void deleteRequest(const std::string& requestId) = 0;
    /// Posts the score to the player's wall (`leaderboardType` is 0).
    virtual void postToWall(int score, int leaderboardType) = 0;
    /// Opens the store's rating page; a confirmed rating comes back as appRated.
    virtual void rateApp() = 0;
    /// Opens the game's web page.
    virtual void openURL() = 0;
};
