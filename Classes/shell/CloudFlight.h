// CloudFlight: the clouds of the main menu and the leaderboard's waiting display. Each cloud
// keeps flying in from a random place toward the centre of the screen, shrinking as it comes,
// then starts over from another place. Random draws go through KoMath.
#pragma once

namespace engine {
class Node;
}

class CloudFlight {
public:
    /// Stops `cloud`'s actions, hides it, puts it at a random place and scale, and sends it,
    /// after a random wait, to the centre; at the end it calls itself again on the cloud.
    static void moveCloud(engine::Node* cloud);
};
