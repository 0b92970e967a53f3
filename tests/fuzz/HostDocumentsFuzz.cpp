// Fuzzes the host's three documents and the user-id check: any bytes read without fault as
// scores, friend list and requests; the caps hold; and every id that passes the check could
// safely become a file name and a path segment.
#include <array>
#include <string>
#include <vector>

#include "engine/core/Log.h"
#include "social/HostDocuments.h"
#include "social/UserId.h"
#include "support/FuzzTarget.h"

namespace {

void checkId(const std::string& id) {
    if (!isPlainUserId(id)) return;
    if (id.empty() || id.size() > 20) __builtin_trap();
    for (char c : id) {
        if (c < '0' || c > '9') __builtin_trap();
    }
}

}  // namespace

LUMORA_FUZZ_TARGET(hostdocuments) {
    engine::setLogToStderr(false);
    const std::string text(reinterpret_cast<const char*>(data), size);
    checkId(text);

    std::vector<STRUCT_PLAYER_DETAIL> rows;
    HostDocuments::readScores(text, rows);
    for (const STRUCT_PLAYER_DETAIL& row : rows) checkId(row.uid);

    std::array<STRUCT_PLAYER_DETAIL, 15> friends;
    const int friendCount = HostDocuments::readFriendList(text, friends);
    if (friendCount < 0 || friendCount > 15) __builtin_trap();
    for (int i = 0; i < friendCount; ++i) checkId(friends[i].uid);

    std::array<STRUCT_REQUEST_DETAIL, 30> requests;
    const int requestCount = HostDocuments::readRequests(text, requests);
    if (requestCount < 0 || requestCount > 30) __builtin_trap();
    for (int i = 0; i < requestCount; ++i) checkId(requests[i].fromId);
    engine::setLogToStderr(true);
    return 0;
}
