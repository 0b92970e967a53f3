// JniHost: the host reached over JNI. Every call looks up the static method by name and
// signature on the class "com/corvanta/lumora/Lumora" and calls it from the calling thread
// (attached for the call with JNI 1.4 if it was not); a missing class or method, or a Java
// exception, is logged and cleared, and the call yields false or an empty string.
#pragma once

#include <jni.h>

#include "host/Host.h"

class JniHost : public Host {
public:
    explicit JniHost(JavaVM* vm) : vm_(vm) {}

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
    void rateApp() override;
    void openURL() override;

    static constexpr const char* kHostClass = "com/corvanta/lumora/Lumora";

private:
    template <typename Result, typename Invoke>
    Result callStatic(const char* name, const char* signature, Result fallback, Invoke invoke);
    void callVoid(const char* name);
    std::string callString(const char* name);

    JavaVM* vm_;
};
