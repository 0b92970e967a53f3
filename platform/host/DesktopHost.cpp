// Documents are checked before the game sees them: text that does not parse, a document
// without a "data" array, or entries of the wrong shape are logged (one line per document)
// and replaced by an empty list or dropped, so the leaderboard only ever reads what it can.
#include "platform/host/DesktopHost.h"

#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <set>
#include <sstream>

#include <json/json.h>

#include "engine/core/Log.h"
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

bool validRequestEntry(const Json::Value& e) {
    if (!e.isObject() || !optionalString(e["id"])) return false;
    const Json::Value& from = e["from"];
    return from.isNull() ||
           (from.isObject() && optionalString(from["id"]) && optionalString(from["name"]));
}

bool readFile(const std::string& path, std::string& text) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return false;
    text.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    return true;
}

// Request ids the game has deleted, from the outbox's "deleteRequest" lines.
std::set<std::string> deletedRequests(const std::string& outboxPath) {
    std::set<std::string> ids;
    std::ifstream in(outboxPath);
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
// input from /dev/null), with the address as its own argument: no shell is involved.
void launchDetached(const std::string& program, const std::string& url) {
    char* argv[] = {const_cast<char*>(program.c_str()), const_cast<char*>(url.c_str()), nullptr};
    pid_t child = fork();
    if (child < 0) {
        engine::log("cannot start %s: fork failed", program.c_str());
        return;
    }
    if (child == 0) {
        setsid();
        if (fork() != 0) _exit(0);
        int devNull = open("/dev/null", O_RDONLY);
        if (devNull >= 0) dup2(devNull, STDIN_FILENO);
        execv(argv[0], argv);
        _exit(127);
    }
    int status = 0;
    waitpid(child, &status, 0);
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
    loadUser();
}

std::string DesktopHost::path(const char* file) const {
    return (fs::path(config_.socialDirectory) / file).string();
}

// The player is logged in while user.json names a user id.
void DesktopHost::loadUser() {
    userId_.clear();
    std::error_code ec;
    if (config_.socialDirectory.empty() || !fs::is_directory(config_.socialDirectory, ec)) return;
    std::string text, error;
    Json::Value user;
    if (!readFile(path(kUserFile), text)) {
        engine::log("social: no %s in %s; not logged in", kUserFile,
                    config_.socialDirectory.c_str());
    } else if (!parseJson(text, user, error) || !user.isObject() || !user["id"].isString() ||
               user["id"].asString().empty()) {
        engine::log("social: %s has no user id; not logged in", kUserFile);
    } else {
        userId_ = user["id"].asString();
    }
}

bool DesktopHost::isSessionValid() {
    return !userId_.empty();
}

void DesktopHost::login() {
    loadUser();
}

std::string DesktopHost::fetchList(const char* file, EntryCheck valid, bool dropDeleted) {
    if (userId_.empty()) return kEmptyList;
    std::string text, error;
    if (!readFile(path(file), text)) {
        engine::log("social: no %s; answering an empty list", file);
        return kEmptyList;
    }
    Json::Value root;
    if (!parseJson(text, root, error) || !root.isObject() || !root["data"].isArray()) {
        engine::log("social: %s is not a document with a \"data\" list; answering an empty list",
                    file);
        return kEmptyList;
    }
    std::set<std::string> deleted;
    if (dropDeleted) deleted = deletedRequests(path(kOutboxFile));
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
    std::ofstream out(path(kOutboxFile), std::ios::app);
    out << writeJson(entry) << '\n';
    if (!out) engine::log("social: cannot write %s", path(kOutboxFile).c_str());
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
    if (openPage(config_.ratingPageUrl)) hostAppRated();
}

void DesktopHost::openURL() {
    openPage(config_.webPageUrl);
}

bool DesktopHost::openPage(const std::string& url) {
    if (url.rfind("https://", 0) != 0 && url.rfind("http://", 0) != 0) {
        engine::log("not a web address, not opened: %s", url.c_str());
        return false;
    }
    requestedPages_.push_back(url);
    if (!config_.launchBrowser) return true;
    std::string program = findExecutable("xdg-open");
    if (program.empty()) {
        engine::log("xdg-open not found; cannot open %s", url.c_str());
        return true;
    }
    launchDetached(program, url);
    return true;
}
