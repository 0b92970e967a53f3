// DesktopHost: the host for the desktop build. Social data comes from a folder of JSON
// documents (the logged-in user, scores, friends, gift requests; see README.md), and what
// the game sends (score posts, gifts, deletions, wall posts) is appended to an outbox file
// there. Web and rating pages open with xdg-open in windowed runs; otherwise the requests
// are only recorded. Main thread only.
#pragma once

#include <cstddef>
#include <set>
#include <string>
#include <vector>

#include "host/Host.h"

namespace Json {
class Value;
}

struct DesktopHostConfig {
    std::string socialDirectory;  // the folder of documents; none there: not logged in
    std::string webPageUrl;       // empty: the build's default
    std::string ratingPageUrl;    // empty: the build's default
    bool launchBrowser = false;   // run xdg-open; headless runs and tests leave it off
    size_t maxDocumentBytes = size_t{4} << 20;  // a larger document is not read
};

class DesktopHost : public Host {
public:
    explicit DesktopHost(DesktopHostConfig config);

    bool isSessionValid() override;
    void login() override;
    void postScore(int score, int scoreAgain) override;
    void showFriendLists() override;
    void showScores() override;
    void showRequests() override;
    std::string getScoresResponse() override;
    std::string getFriendListsResponse() override;
    std::string getRequestsResponse() override;
    std::string getCurrentUserUID() override;
    void sendRequest(const std::string& userId, int kind) override;
    void deleteRequest(const std::string& requestId) override;
    void postToWall(int score, int leaderboardType) override;
    /// Opens the rating page and reports the rating (the desktop has no store to confirm) once
    /// the page is asked for: in a window, only when xdg-open was started.
    void rateApp() override;
    void openURL() override;

    /// Every page asked for, in order, whether or not a browser was launched.
    const std::vector<std::string>& requestedPages() const { return requestedPages_; }

    static const char* defaultWebPageUrl();
    static const char* defaultRatingPageUrl();

    static constexpr const char* kUserFile = "user.json";
    static constexpr const char* kScoresFile = "scores.json";
    static constexpr const char* kFriendsFile = "friends.json";
    static constexpr const char* kRequestsFile = "requests.json";
    static constexpr const char* kOutboxFile = "outbox.jsonl";

private:
    /// Reads user.json; `loggingIn` is false at start-up, where "loggedIn": false keeps the
    /// player logged out until the first login.
    void loadUser(bool loggingIn);
    std::string path(const char* file) const;
    bool readDocument(const char* file, std::string& text, const char* otherwise) const;
    using EntryCheck = bool (*)(const Json::Value&);
    std::string fetchList(const char* file, EntryCheck valid, bool dropDeleted);
    std::set<std::string> answeredRequests() const;
    void send(Json::Value entry);
    bool openPage(const std::string& url, const char* onFailure);

    DesktopHostConfig config_;
    std::string userId_;  // empty while logged out
    std::string scoresResponse_;
    std::string friendListsResponse_;
    std::string requestsResponse_;
    std::vector<std::string> requestedPages_;
};
