// Documents are checked before the game sees them: text that does not parse, a document
// without a "data" array, or entries of the wrong shape are logged (one line per document)
// and replaced by an empty list or dropped, so the leaderboard only ever reads what it can.
#include "platform/host/DesktopHost.h"

#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <memory>
#include <sstream>

#include <json/json.h>

#include "engine/core/Log.h"
#include "engine/files/FileUtils.h"
#include "engine/render/Text.h"
#include "host/HostBridge.h"
#include "persistence/GameClock.h"

namespace {

namespace fs = std::filesystem;

constexpr const char* kEmptyList = "{\"data\":[]}";

// Parses JSON text; false (with `error` set) on any fault, including jsoncpp's own throws
// on pathological nesting.
bool parseJson(const std::string& text, Json::Value& root, std::string& error) {
    Json::CharReaderBuilder builder;
    builder["collectComments"] = false;
    builder["stackLimit"] = 256;
    std::unique_ptr<Json::CharReader> reader(builder.newCharReader());
    try {
        return reader->parse(text.data(), text.data() + text.size(), &root, &error);
    } catch (const std::exception& fault) {
        error = fault.what();
        return false;
    }
}

std::string writeJson(const Json::Value& value) {
    Json::StreamWriterBuilder builder;
    builder["indentation"] = "";
    return Json::writeString(builder, value);
}

bool optionalString(const Json::Value& v) {
    return v.isNull() || v.isString();
}

// The entry shapes the leaderboard reads, per document.
bool validScoreEntry(const Json::Value& e) {
    if (!e.isObject()) return false;
    const Json::Value& user = e["user"];
    bool userOk = user.isNull() ||
                  (user.isObject() && optionalString(user["name"]) && optionalString(user["id"]));
    return userOk && (e["score"].isNull() || e["score"].isInt());
}

bool validFriendEntry(const Json::Value& e) {
    return e.isObject() && optionalString(e["name"]) && (e["uid"].isNull() || e["uid"].isInt64());
}

// A request id the game answers must come back in the outbox byte for byte, and the JSON
// writer re-encodes what is not UTF-8: such ids are dropped here, so one form serves everywhere.
bool validRequestEntry(const Json::Value& e) {
    if (!e.isObject() || !optionalString(e["id"])) return false;
    if (e["id"].isString() && !engine::isValidUtf8(e["id"].asString())) return false;
    const Json::Value& from = e["from"];
    return from.isNull() ||
           (from.isObject() && optionalString(from["id"]) && optionalString(from["name"]));
}

// Request ids the game has answered, from the "deleteRequest" lines of outbox text.
std::set<std::string> deletedRequests(const std::string& outbox) {
    std::set<std::string> ids;
    std::istringstream in(outbox);
    std::string line, error;
    while (std::getline(in, line)) {
        Json::Value entry;
        if (parseJson(line, entry, error) && entry.isObject() && entry["call"].isString() &&
            entry["call"].asString() == "deleteRequest" && entry["id"].isString()) {
            ids.insert(entry["id"].asString());
        }
    }
    return ids;
}

// The executable's full path from PATH, or empty.
std::string findExecutable(const char* name) {
    const char* path = std::getenv("PATH");
    std::stringstream dirs(path ? path : "");
    std::string dir;
    while (std::getline(dirs, dir, ':')) {
        if (dir.empty()) continue;
        std::string candidate = dir + "/" + name;
        if (access(candidate.c_str(), X_OK) == 0) return candidate;
    }
    return {};
}

// Runs `program url` detached from the game (own session, reparented to init, standard
// input from /dev/null), with the address as its own argument: no shell is involved. True once
// the program is running; otherwise false with `error` set (the exec's own failure comes back
// through a pipe that closes on a successful exec).
bool launchDetached(const std::string& program, const std::string& url, std::string& error) {
    char* argv[] = {const_cast<char*>(program.c_str()), const_cast<char*>(url.c_str()), nullptr};
    int report[2];
    if (pipe2(report, O_CLOEXEC) != 0) {
        error = std::strerror(errno);
        return false;
    }
    pid_t child = fork();
    if (child < 0) {
        error = std::strerror(errno);
        close(report[0]);
        close(report[1]);
        return false;
    }
    if (child == 0) {
        close(report[0]);
        setsid();
        pid_t grandchild = fork();
        if (grandchild > 0) _exit(0);
        if (grandchild == 0) {
            int devNull = open("/dev/null", O_RDONLY);
            if (devNull >= 0) dup2(devNull, STDIN_FILENO);
            execv(argv[0], argv);
        }
        int failure = errno;
        ssize_t ignored = write(report[1], &failure, sizeof failure);
        (void)ignored;
        _exit(127);
    }
    close(report[1]);
    int status = 0;
    waitpid(child, &status, 0);
    int failure = 0;
    ssize_t got;
    do {
        got = read(report[0], &failure, sizeof failure);
    } while (got < 0 && errno == EINTR);
    close(report[0]);
    if (got == sizeof failure) {
        error = std::strerror(failure);
        return false;
    }
    return true;
}

}  // namespace

// The build settings LUMORA_WEB_PAGE_URL and LUMORA_RATING_PAGE_URL (platform/CMakeLists.txt).
const char* DesktopHost::defaultWebPageUrl() {
    return LUMORA_WEB_PAGE_URL;
}
const char* DesktopHost::defaultRatingPageUrl() {
    return LUMORA_RATING_PAGE_URL;
}

DesktopHost::DesktopHost(DesktopHostConfig config) : config_(std::move(config)) {
    if (config_.webPageUrl.empty()) config_.webPageUrl = defaultWebPageUrl();
    if (config_.ratingPageUrl.empty()) config_.ratingPageUrl = defaultRatingPageUrl();
    loadUser(false);
}

std::string DesktopHost::path(const char* file) const {
    return (fs::path(config_.socialDirectory) / file).string();
}

// The player is logged in while user.json names a user id, unless it says "loggedIn": false
// at start-up: then the first login logs in.
void DesktopHost::loadUser(bool loggingIn) {
    userId_.clear();
    std::error_code ec;
    if (config_.socialDirectory.empty() || !fs::is_directory(config_.socialDirectory, ec)) return;
    std::string text, error;
    Json::Value user;
    if (!readDocument(kUserFile, text, "not logged in")) {
        return;
    } else if (!parseJson(text, user, error) || !user.isObject() || !user["id"].isString() ||
               user["id"].asString().empty()) {
        engine::log("social: %s has no user id; not logged in", kUserFile);
    } else if (!loggingIn && user["loggedIn"].isBool() && !user["loggedIn"].asBool()) {
        engine::log("social: %s says logged out; the first login logs in", kUserFile);
    } else {
        if (!user["loggedIn"].isNull() && !user["loggedIn"].isBool()) {
            engine::log("social: %s: \"loggedIn\" is not true or false; logged in", kUserFile);
        }
        userId_ = user["id"].asString();
    }
}

// One log line when the document cannot be had: missing, not a regular file (a folder, a FIFO,
// a link to a device) or above the size cap; `otherwise` says what the host answers instead.
bool DesktopHost::readDocument(const char* file, std::string& text, const char* otherwise) const {
    const engine::FileRead result =
        engine::FileUtils::readRegularFile(path(file), config_.maxDocumentBytes, text);
    if (result == engine::FileRead::missing) {
        engine::log("social: no %s in %s; %s", file, config_.socialDirectory.c_str(), otherwise);
    } else if (result != engine::FileRead::ok) {
        engine::log("social: %s is %s; %s", file,
                    engine::FileUtils::describe(result, config_.maxDocumentBytes).c_str(),
                    otherwise);
    }
    return result == engine::FileRead::ok;
}

// The ids of requests answered in the game, from the outbox; none when it cannot be read.
std::set<std::string> DesktopHost::answeredRequests() const {
    std::string text;
    const engine::FileRead result =
        engine::FileUtils::readRegularFile(path(kOutboxFile), config_.maxDocumentBytes, text);
    if (result != engine::FileRead::ok && result != engine::FileRead::missing) {
        engine::log("social: %s is %s; no request counts as answered", kOutboxFile,
                    engine::FileUtils::describe(result, config_.maxDocumentBytes).c_str());
    }
    return deletedRequests(text);
}

bool DesktopHost::isSessionValid() {
    return !userId_.empty();
}

void DesktopHost::login() {
    loadUser(true);
}

std::string DesktopHost::fetchList(const char* file, EntryCheck valid, bool dropDeleted) {
    if (userId_.empty()) return kEmptyList;
    std::string text, error;
    if (!readDocument(file, text, "answering an empty list")) return kEmptyList;
    Json::Value root;
    if (!parseJson(text, root, error) || !root.isObject() || !root["data"].isArray()) {
        engine::log("social: %s is not a document with a \"data\" list; answering an empty list",
                    file);
        return kEmptyList;
    }
    std::set<std::string> deleted;
    if (dropDeleted) deleted = answeredRequests();
    Json::Value kept(Json::arrayValue);
    int dropped = 0;
    for (const Json::Value& entry : root["data"]) {
        if (!valid(entry)) {
            ++dropped;
        } else if (!dropDeleted || !deleted.count(entry["id"].asString())) {
            kept.append(entry);
        }
    }
    if (dropped > 0) engine::log("social: %s: %d malformed entries dropped", file, dropped);
    root["data"] = kept;
    return writeJson(root);
}

void DesktopHost::showFriendLists() {
    friendListsResponse_ = fetchList(kFriendsFile, validFriendEntry, false);
    hostLoadedFriendLists();
}

void DesktopHost::showScores() {
    scoresResponse_ = fetchList(kScoresFile, validScoreEntry, false);
    hostLoadedScores();
}

void DesktopHost::showRequests() {
    requestsResponse_ = fetchList(kRequestsFile, validRequestEntry, true);
    hostLoadedRequests();
}

std::string DesktopHost::getScoresResponse() {
    return scoresResponse_;
}
std::string DesktopHost::getFriendListsResponse() {
    return friendListsResponse_;
}
std::string DesktopHost::getRequestsResponse() {
    return requestsResponse_;
}
std::string DesktopHost::getCurrentUserUID() {
    return userId_;
}

// One JSON object per line, stamped with the game's clock.
void DesktopHost::send(Json::Value entry) {
    if (userId_.empty()) {
        engine::log("social: not logged in; %s dropped", entry["call"].asCString());
        return;
    }
    entry["time"] = static_cast<Json::Int64>(GameClock::now());
    std::string error;
    if (!engine::FileUtils::appendLineToRegularFile(path(kOutboxFile), writeJson(entry), error)) {
        engine::log("social: cannot write %s: %s", path(kOutboxFile).c_str(), error.c_str());
    }
}

void DesktopHost::postScore(int score, int scoreAgain) {
    Json::Value entry;
    entry["call"] = "postScore";
    entry["score"] = score;
    entry["scoreAgain"] = scoreAgain;
    send(entry);
}

void DesktopHost::sendRequest(const std::string& userId, int kind) {
    Json::Value entry;
    entry["call"] = "sendRequest";
    entry["to"] = userId;
    entry["kind"] = kind;
    send(entry);
}

void DesktopHost::deleteRequest(const std::string& requestId) {
    Json::Value entry;
    entry["call"] = "deleteRequest";
    entry["id"] = requestId;
    send(entry);
}

void DesktopHost::postToWall(int score, int leaderboardType) {
    Json::Value entry;
    entry["call"] = "postToWall";
    entry["score"] = score;
    entry["type"] = leaderboardType;
    send(entry);
}

void DesktopHost::rateApp() {
    if (openPage(config_.ratingPageUrl, "; no reward")) hostAppRated();
}

void DesktopHost::openURL() {
    openPage(config_.webPageUrl, "");
}

// True once the page is asked for: recorded, and in a window the opener started. A failure is
// one line, which says `onFailure` ahead of the address (a long address is cut in the log).
bool DesktopHost::openPage(const std::string& url, const char* onFailure) {
    if (url.rfind("https://", 0) != 0 && url.rfind("http://", 0) != 0) {
        engine::log("not a web address, not opened%s: %s", onFailure, url.c_str());
        return false;
    }
    requestedPages_.push_back(url);
    if (!config_.launchBrowser) return true;
    std::string program = findExecutable("xdg-open");
    if (program.empty()) {
        engine::log("xdg-open not found%s; cannot open %s", onFailure, url.c_str());
        return false;
    }
    std::string error;
    if (!launchDetached(program, url, error)) {
        engine::log("cannot start %s (%s)%s: %s", program.c_str(), error.c_str(), onFailure,
                    url.c_str());
        return false;
    }
    return true;
}
