// HostDocuments: the three JSON documents the host hands the leaderboard (scores, friend list,
// gift requests), each an object whose "data" is an array. They are outside input: a member
// left out (or null) takes its default (name "unknown", id "0", score 0) and so does, with one
// log line, a member of the wrong type; an element that is not an object or repeats an earlier
// id is skipped, a name longer than 100 bytes is cut, and a document that is not JSON or has
// no "data" array reads as empty, each with one log line.
#pragma once

#include <span>
#include <string>
#include <vector>

#include "social/PlayerDetail.h"

namespace HostDocuments {

/// Replaces `rows` with one row per scores entry; false when the text is not JSON or its
/// "data" is empty (the leaderboard then keeps waiting).
bool readScores(const std::string& text, std::vector<STRUCT_PLAYER_DETAIL>& rows);
/// Fills `friends` from the friend list (score 0) up to its size; answers how many.
int readFriendList(const std::string& text, std::span<STRUCT_PLAYER_DETAIL> friends);
/// Fills `requests` from the requests document up to its size; answers how many.
int readRequests(const std::string& text, std::span<STRUCT_REQUEST_DETAIL> requests);

inline constexpr const char* kUnknownName = "unknown";
inline constexpr std::size_t kMaxNameBytes = 100;  // longer names are cut (one log line)
inline constexpr const char* kUnknownId = "0";

}  // namespace HostDocuments
