// LeaderBoardFixture: the leaderboard on the headless rig, launched like the game, against a
// desktop host whose folder the test writes (its outbox shows what the game sent), with the
// clock set by the test.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include <json/json.h>

#include "engine/controls/ScrollList.h"
#include "platform/host/DesktopHost.h"
#include "social/LeaderBoard.h"
#include "support/ScreenTest.h"

class LeaderBoardFixture : public ScreenTest {
protected:
    static constexpr long kNow = 1766448000;  // 2025-12-23 00:00:00 UTC

    void SetUp() override;
    void TearDown() override;

    /// Writes `text` as `file` in the social folder.
    void writeSocial(const std::string& file, const std::string& text) const;
    /// A folder of the player "100" (Ada, 5000) and friends: Bo (200, 70), Cy (300, no score),
    /// with two requests from Bo (r1, r2) and one from Cy (r3).
    void writeSampleFolder(bool loggedIn = true) const;
    /// Installs a desktop host over the folder as written now.
    void startHost();
    /// Launches the game to the main menu (the first time), then replaces whatever runs with a
    /// new leaderboard.
    LeaderBoard* openLeaderBoard();
    /// Opens the leaderboard and steps until it lists its rows (false when it never does).
    LeaderBoard* openListed();
    /// Steps frames until `done` answers true or `seconds` pass; answers the seconds stepped,
    /// or -1 when it never did.
    template <class Done>
    float stepUntil(Done done, float seconds) {
        const int frames = static_cast<int>(seconds * 60.0f) + 1;
        for (int frame = 0; frame <= frames; ++frame) {
            if (done()) return frame / 60.0f;
            rig.step();
        }
        return -1.0f;
    }

    /// The outbox lines, parsed, in order.
    std::vector<Json::Value> outbox() const;
    /// The outbox lines whose "call" is `call`.
    std::vector<Json::Value> sent(const std::string& call) const;
    /// The list (tag 12) of `board`, or null before the rows arrive.
    static engine::ScrollList* list(LeaderBoard* board);
    /// The background sprite of row `i`.
    static engine::Node* row(LeaderBoard* board, int i);
    /// The picture sprite of row `i` (tag i in its row).
    static engine::Sprite* rowPicture(LeaderBoard* board, int i);
    /// Row `i`'s send or accept button (by its picture), or null.
    static engine::MenuItemImage* rowButton(LeaderBoard* board, int i, const char* picture);
    /// Whether a sprite child of `node` shows `picture`.
    static bool hasPicture(engine::Node* node, const std::string& picture);
    /// Whether `button` is seen (it and its ancestors visible).
    static bool shown(const engine::Node* button);
    /// The player's coins as committed to the store, read through a second connection.
    int storedCoins() const;
    /// The screen's colour at a design point of the 320 x 480 frame.
    engine::Color4B colourAt(engine::Point design);

    std::string socialDir;
    std::unique_ptr<DesktopHost> host;

private:
    bool launched_ = false;
};
