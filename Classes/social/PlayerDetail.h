// The records the leaderboard lists and the picture loader fetches for: one listed player, and
// one pending coin gift from a friend. Their text comes from the host and is outside input.
#pragma once

#include <string>

/// One leaderboard row.
struct STRUCT_PLAYER_DETAIL {
    std::string name;
    std::string uid;  // the social network's user id, decimal text
    int score = 0;    // the player's Race score

    bool operator==(const STRUCT_PLAYER_DETAIL&) const = default;
};

/// One pending coin gift.
struct STRUCT_REQUEST_DETAIL {
    std::string requestId;
    std::string fromId;  // the sender's user id
    std::string fromName;

    bool operator==(const STRUCT_REQUEST_DETAIL&) const = default;
};
