// Fuzzes the desktop host's social folder: the input is split at 0x01 bytes into user.json,
// scores.json, friends.json, requests.json and outbox.jsonl. Whatever they hold, the host
// answers JSON objects whose "data" lists only entries of the shapes the leaderboard reads, and
// a request the game answers is never offered again.
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include <json/json.h>

#include "engine/core/Log.h"
#include "platform/host/DesktopHost.h"
#include "support/FuzzTarget.h"
#include "support/TempDir.h"

namespace {

const char* const kFiles[] = {DesktopHost::kUserFile, DesktopHost::kScoresFile,
                              DesktopHost::kFriendsFile, DesktopHost::kRequestsFile,
                              DesktopHost::kOutboxFile};

void check(bool holds) {
    if (!holds) __builtin_trap();
}

bool optionalString(const Json::Value& v) {
    return v.isNull() || v.isString();
}

// The "data" list of an answer; traps unless the answer is an object holding one.
Json::Value dataOf(const std::string& answer) {
    Json::CharReaderBuilder builder;
    Json::Value root;
    std::string error;
    const std::unique_ptr<Json::CharReader> reader(builder.newCharReader());
    check(reader->parse(answer.data(), answer.data() + answer.size(), &root, &error));
    check(root.isObject() && root["data"].isArray());
    return root["data"];
}

void checkScores(const Json::Value& data) {
    for (const Json::Value& e : data) {
        check(e.isObject() && (e["score"].isNull() || e["score"].isInt()));
        const Json::Value& user = e["user"];
        check(user.isNull() ||
              (user.isObject() && optionalString(user["name"]) && optionalString(user["id"])));
    }
}

void checkFriends(const Json::Value& data) {
    for (const Json::Value& e : data) {
        check(e.isObject() && optionalString(e["name"]) &&
              (e["uid"].isNull() || e["uid"].isInt64()));
    }
}

void checkRequests(const Json::Value& data) {
    for (const Json::Value& e : data) {
        check(e.isObject() && optionalString(e["id"]));
        const Json::Value& from = e["from"];
        check(from.isNull() ||
              (from.isObject() && optionalString(from["id"]) && optionalString(from["name"])));
    }
}

}  // namespace

LUMORA_FUZZ_TARGET(socialfolder) {
    engine::setLogToStderr(false);
    static TempDir folder;
    const std::string_view input(reinterpret_cast<const char*>(data), size);
    size_t start = 0;
    for (const char* file : kFiles) {
        const size_t end = std::min(input.find('\x01', start), input.size());
        const std::string_view part =
            start < input.size() ? input.substr(start, end - start) : std::string_view();
        // A new file each time: truncating one that holds data makes ext4 write it out on close,
        // which held this target near 550 inputs a second.
        std::filesystem::remove(folder.file(file));
        folder.write(file, part);
        start = end + 1;
    }

    DesktopHost host({folder.path(), "", "", false, 64 * 1024});
    host.showScores();
    host.showFriendLists();
    host.showRequests();
    checkScores(dataOf(host.getScoresResponse()));
    checkFriends(dataOf(host.getFriendListsResponse()));
    const Json::Value requests = dataOf(host.getRequestsResponse());
    checkRequests(requests);
    check(host.isSessionValid() || requests.empty());

    // Answer every request offered: none may come back.
    for (const Json::Value& request : requests) host.deleteRequest(request["id"].asString());
    host.showRequests();
    check(!host.isSessionValid() || dataOf(host.getRequestsResponse()).empty());
    engine::setLogToStderr(true);
    return 0;
}
