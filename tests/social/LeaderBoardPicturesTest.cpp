// The leaderboard's pictures from a real HTTPS server on 127.0.0.1: a server that holds its
// replies holds no frame, and a downloaded picture replaces the older one a row shows.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <fstream>
#include <thread>

#include "engine/render/Sprite.h"
#include "social/LeaderBoardFixture.h"
#include "support/HttpsTestServer.h"
#include "support/TempDir.h"
#include "support/TestJpeg.h"

namespace {

bool near(engine::Color4B colour, engine::Color3B expected) {
    return std::abs(colour.r - expected.r) < 40 && std::abs(colour.g - expected.g) < 40 &&
           std::abs(colour.b - expected.b) < 40;
}

std::string describe(engine::Color4B c) {
    return std::to_string(c.r) + "," + std::to_string(c.g) + "," + std::to_string(c.b);
}

}  // namespace

class LeaderBoardPicturesTest : public LeaderBoardFixture {
protected:
    void SetUp() override {
        LeaderBoardFixture::SetUp();
        PictureSettings settings;
        settings.caFile = certificates.write("ca.pem", testAuthority().certificatePem());
        settings.endpoint = server.url();
        PictureLoader::setSettings(settings);
    }
    void TearDown() override {
        PictureLoader::shutDown();  // while the server still answers
        LeaderBoardFixture::TearDown();
    }
    /// The colour drawn at the centre of row `i`'s picture.
    engine::Color4B pictureColour(LeaderBoard* board, int i) {
        return colourAt(drawnCentre(rowPicture(board, i)));
    }

    TempDir certificates;
    HttpsTestServer server{testAuthority().issueServerIdentity()};
};

TEST_F(LeaderBoardPicturesTest, HeldRepliesHoldNoFrameAndFreshPicturesReplaceOlderOnes) {
    const engine::Color3B red{220, 20, 20}, green{20, 200, 40}, blue{30, 40, 220};
    std::ofstream(rig.dataDir() + "/200.jpg", std::ios::binary) << solidJpeg(50, 50, red);
    server.route("/200/picture", redirectReply("/img/200.jpg"));
    server.route("/img/200.jpg", bodyReply(solidJpeg(50, 50, green)));
    server.route("/300/picture", redirectReply("/img/300.jpg"));
    server.route("/img/300.jpg", bodyReply(solidJpeg(50, 50, blue)));
    server.hold();
    writeSampleFolder();
    startHost();
    LeaderBoard* board = openListed();
    ASSERT_TRUE(board);
    ASSERT_EQ(board->players[1].uid, "200");
    ASSERT_EQ(board->players[2].uid, "300");

    rig.step(120);  // a frame that waited on the network would never return
    ASSERT_TRUE(board->pictureLoader);
    EXPECT_FALSE(board->pictureLoader->completed());
    EXPECT_TRUE(near(pictureColour(board, 1), red)) << describe(pictureColour(board, 1));
    EXPECT_TRUE(showsPicture(rowPicture(board, 2), "lb_unknown.png"));

    server.release();
    for (int i = 0; i < 2000 && board->pictureLoader; ++i) {
        rig.step();
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    ASSERT_FALSE(board->pictureLoader);
    EXPECT_TRUE(near(pictureColour(board, 1), green)) << describe(pictureColour(board, 1));
    EXPECT_TRUE(near(pictureColour(board, 2), blue)) << describe(pictureColour(board, 2));
    EXPECT_TRUE(showsPicture(rowPicture(board, 0), "lb_unknown.png"));  // Ada's: a 404
}
