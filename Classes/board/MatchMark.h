// The match marks: what the last match or group search decided for a gem
// (TileClass::matchMark). The swap board's run search, the slide and tap boards' group
// searches and the one delete pass all speak these names.
#pragma once

#include <cstdint>

enum : int32_t {
    MARK_UNVISITED = -1,  // not yet reached by a group search
    MARK_NONE = 0,
    MARK_DELETE = 1,
    MARK_MAKE_BOMB = 2,   // scored, stays and becomes a bomb
    MARK_MAKE_SUPER = 3,  // scored, stays and becomes a super gem
};
