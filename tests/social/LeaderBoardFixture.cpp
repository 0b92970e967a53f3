/*
 * Drives the leaderboard through a desktop host: tests write JSON documents into a social folder,
 * a host is built over it, the game is launched to its main menu once, and a leaderboard scene
 * then replaces whatever runs. What the game sends comes back as JSON lines in an outbox file in
 * the same folder, read afresh on each query. SetUp has to run before a document is written, and a
 * host has to be installed before the board opens. The lookups go from list to row to picture or
 * button and hand null along when a step finds nothing.
 */
#include "social/LeaderBoardFixture.h"

#include <filesystem>
#include <fstream>
#include <sstream>

#include "engine/controls/MenuItemImage.h"
#include "engine/controls/ScrollList.h"
#include "engine/core/Director.h"
#include "engine/render/Sprite.h"
#include "engine/storage/UserDefaults.h"
#include "host/HostBridge.h"
#include "persistence/GameClock.h"

void LeaderBoardFixture::SetUp() {
    ScreenTest::SetUp();
    socialDir = rig.dataDir() + "/social";
    std::filesystem::create_directories(socialDir);
    // With the clock standing at kNow, stored gift times can be compared exactly.
    GameClock::set(kNow);
}

void LeaderBoardFixture::TearDown() {
    // Clears the host pointer while the desktop host still lives; the member that owns it is
    // destroyed only with the fixture.
    setHost(nullptr);
}

void LeaderBoardFixture::writeSocial(const std::string& file, const std::string& text) const {
    // The temporary stream closes at the end of the statement, so the text is on disk before a
    // host reads it.
    std::ofstream(socialDir + "/" + file, std::ios::binary) << text;
}

void LeaderBoardFixture::writeSampleFolder(bool loggedIn) const {
    writeSocial("user.json", loggedIn ? R"({"id": "100", "name": "Ada"})"
                                      : R"({"id": "100", "name": "Ada", "loggedIn": false})");
    writeSocial("scores.json", R"({"data": [{"user": {"name": "Bo", "id": "200"}, "score": 70},
                                           {"user": {"name": "Ada", "id": "100"}, "score": 5000}]})");
    writeSocial("friends.json",
                R"({"data": [{"name": "Bo", "uid": 200}, {"name": "Cy", "uid": 300}]})");
    // Cy's request stands between Bo's two, so picking out Bo's needs a match by sender, not by
    // neighbouring place.
    writeSocial("requests.json", R"({"data": [{"id": "r1", "from": {"id": "200", "name": "Bo"}},
                                             {"id": "r3", "from": {"id": "300", "name": "Cy"}},
                                             {"id": "r2", "from": {"id": "200", "name": "Bo"}}]})");
}

void LeaderBoardFixture::startHost() {
    host = std::make_unique<DesktopHost>(DesktopHostConfig{socialDir, "", "", false});
    setHost(host.get());
}

LeaderBoard* LeaderBoardFixture::openLeaderBoard() {
    if (!launched_) {
        if (launchToMainMenu() < 0) return nullptr;
        // Set only after a launch that worked, so a failed one is tried again at the next call.
        launched_ = true;
    }
    engine::Director::shared()->replaceScene(LeaderBoard::scene());
    // The scene is swapped in by the next frame, so one step has to pass before the running screen
    // is looked up.
    rig.step();
    return runningScreen<LeaderBoard>();
}

LeaderBoard* LeaderBoardFixture::openListed() {
    LeaderBoard* board = openLeaderBoard();
    if (!board || stepUntil([&] { return list(board) != nullptr; }, 3.0f) < 0) return nullptr;
    return board;
}

std::vector<Json::Value> LeaderBoardFixture::outbox() const {
    std::vector<Json::Value> lines;
    // A missing outbox file fails the first getline and gives an empty result, which means that
    // nothing was sent.
    std::ifstream in(socialDir + "/" + DesktopHost::kOutboxFile);
    for (std::string line; std::getline(in, line);) {
        Json::Value value;
        std::istringstream(line) >> value;
        lines.push_back(value);
    }
    return lines;
}

std::vector<Json::Value> LeaderBoardFixture::sent(const std::string& call) const {
    std::vector<Json::Value> calls;
    for (const Json::Value& line : outbox()) {
        if (line["call"].asString() == call) calls.push_back(line);
    }
    return calls;
}

engine::ScrollList* LeaderBoardFixture::list(LeaderBoard* board) {
    return dynamic_cast<engine::ScrollList*>(board->getChildByTag(LeaderBoard::kListTag));
}

engine::Node* LeaderBoardFixture::row(LeaderBoard* board, int i) {
    engine::ScrollList* rows = list(board);
    // A row is a menu item tagged with its index, and its pictures and buttons hang under the
    // item's normal image.
    auto* item = rows ? dynamic_cast<engine::MenuItemImage*>(rows->getChildByTag(i)) : nullptr;
    return item ? item->normalImage() : nullptr;
}

engine::Sprite* LeaderBoardFixture::rowPicture(LeaderBoard* board, int i) {
    engine::Node* background = row(board, i);
    return background ? dynamic_cast<engine::Sprite*>(background->getChildByTag(i)) : nullptr;
}

engine::MenuItemImage* LeaderBoardFixture::rowButton(LeaderBoard* board, int i,
                                                     const char* picture) {
    engine::Node* background = row(board, i);
    return background ? engine::findImageItem(background, picture) : nullptr;
}

bool LeaderBoardFixture::hasPicture(engine::Node* node, const std::string& picture) {
    for (engine::Node* child : node->children()) {
        auto* sprite = dynamic_cast<engine::Sprite*>(child);
        if (sprite && showsPicture(sprite, picture)) return true;
    }
    return false;
}

bool LeaderBoardFixture::shown(const engine::Node* button) {
    for (const engine::Node* node = button; node; node = node->parent()) {
        if (!node->isVisible()) return false;
    }
    return button != nullptr;
}

int LeaderBoardFixture::storedCoins() const {
    engine::UserDefaults second;
    second.open(rig.dataDir());
    // The default of -1 tells a key that was never stored from a stored balance of 0.
    return second.getInt("coins", -1);
}

engine::Color4B LeaderBoardFixture::colourAt(engine::Point design) {
    const engine::Pixels shot = rig.backend().screenshot();
    const engine::Point window = rig.toPixels(design);
    // Window points count y from the bottom and the shot's rows from the top: in a shot 480 high,
    // y = 100 reads row 379.
    return shot.at(static_cast<int>(window.x), shot.height - 1 - static_cast<int>(window.y));
}
