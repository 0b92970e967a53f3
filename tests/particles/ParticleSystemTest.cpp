// Particle systems from property-list files: what they read, how they emit, move, finish and
// draw, and that their chance never touches the game's random() sequence.
#include <SDL.h>
#include <SDL_image.h>
#include <gtest/gtest.h>
#include <unistd.h>
#include <zlib.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <string>

#include "engine/core/Layer.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/Scene.h"
#include "engine/files/FileUtils.h"
#include "engine/particles/ParticleBatchNode.h"
#include "engine/particles/ParticleSystem.h"
#include "engine/render/Renderer.h"
#include "engine/render/TextureCache.h"
#include "support/HeadlessRig.h"
#include "support/PictureBytes.h"

namespace fs = std::filesystem;
using namespace engine;

namespace {

using Keys = std::map<std::string, std::string>;  // key -> "<real>1</real>" style value

// A dust emitter: 20 particles of 0.5 s, emitted for 0.3 s, flung upward without variance.
Keys dustKeys() {
    // No emission rate is given: it follows as 20 / 0.5 = 40 per second, so about 12 particles
    // come in the 0.3 s. Keys left out, such as the variances, are ones a test adds or replaces by
    // name before it writes the file.
    return {{"maxParticles", "<integer>20</integer>"},
            {"particleLifespan", "<real>0.5</real>"},
            {"duration", "<real>0.3</real>"},
            {"emitterType", "<integer>0</integer>"},
            {"angle", "<real>90</real>"},
            {"speed", "<real>100</real>"},
            {"startParticleSize", "<real>8</real>"},
            {"finishParticleSize", "<real>2</real>"},
            {"startColorRed", "<real>1</real>"},
            {"startColorGreen", "<real>0.5</real>"},
            {"startColorBlue", "<real>0.25</real>"},
            {"startColorAlpha", "<real>1</real>"},
            {"blendFuncSource", "<integer>770</integer>"},
            {"blendFuncDestination", "<integer>1</integer>"},
            {"textureFileName", "<string>dot.png</string>"}};
}

// Values go in as they are, without escaping, so each must be a complete element. Broken input for
// the error tests has to be written by hand.
std::string plistText(const Keys& keys) {
    std::string text =
        "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<plist version=\"1.0\">\n<dict>\n";
    for (const auto& [key, value] : keys) text += "<key>" + key + "</key>" + value + "\n";
    return text + "</dict>\n</plist>\n";
}

// Turns three bytes into four digits and pads the last group with '='. The single byte 0x4D
// becomes n = 0x4D0000, whose six-bit groups start with 19 and 16, which gives "TQ==". No bytes
// give an empty string.
std::string base64(const std::vector<uint8_t>& bytes) {
    static const char* digits = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
    std::string out;
    for (size_t i = 0; i < bytes.size(); i += 3) {
        uint32_t n = bytes[i] << 16;
        if (i + 1 < bytes.size()) n |= bytes[i + 1] << 8;
        if (i + 2 < bytes.size()) n |= bytes[i + 2];
        out += digits[(n >> 18) & 63];
        out += digits[(n >> 12) & 63];
        out += i + 1 < bytes.size() ? digits[(n >> 6) & 63] : '=';
        out += i + 2 < bytes.size() ? digits[n & 63] : '=';
    }
    return out;
}

std::vector<uint8_t> gzip(const std::vector<uint8_t>& bytes) {
    z_stream stream{};
    // Adding 16 to the window bits makes zlib write a gzip header and trailer instead of its own.
    deflateInit2(&stream, 9, Z_DEFLATED, 16 + MAX_WBITS, 8, Z_DEFAULT_STRATEGY);
    // Room for the worst case, so the one deflate call with Z_FINISH can complete without a loop.
    std::vector<uint8_t> out(deflateBound(&stream, bytes.size()) + 32);
    stream.next_in = const_cast<Bytef*>(bytes.data());
    stream.avail_in = static_cast<uInt>(bytes.size());
    stream.next_out = out.data();
    stream.avail_out = static_cast<uInt>(out.size());
    deflate(&stream, Z_FINISH);
    // Cuts the buffer to what was written; the unused rest would otherwise follow the gzip
    // trailer.
    out.resize(stream.total_out);
    deflateEnd(&stream);
    return out;
}

// Gives each test a directory with a small white picture, an empty layer in a running scene and a
// clean log. Tests write a plist there, load it, add the system to the layer and step frames; a
// system has to be in the scene for the steps to move it.
class ParticleTest : public testing::Test {
protected:
    void SetUp() override {
        // Process id and test name keep tests that run at the same time out of each other's files.
        dir_ = fs::temp_directory_path() /
               ("lumora_particles_" + std::to_string(getpid()) + "_" +
                testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::create_directories(dir_);
        SDL_Surface* dot = SDL_CreateRGBSurfaceWithFormat(0, 4, 4, 32, SDL_PIXELFORMAT_RGBA32);
        // Opaque white, under the name dustKeys() asks for; it lies beside the plist files.
        SDL_FillRect(dot, nullptr, SDL_MapRGBA(dot->format, 255, 255, 255, 255));
        IMG_SavePNG(dot, (dir_ / "dot.png").c_str());
        SDL_FreeSurface(dot);
        layer_ = rig_.runLayer<Layer>();
        // After the rig is up, so tests can demand that the log has no line at all.
        clearLog();
    }
    void TearDown() override {
        // The cache is shared by the whole process, so it is emptied while the rig still lives and
        // before the files behind its textures go.
        TextureCache::shared().removeAll();
        fs::remove_all(dir_);
    }

    std::string write(const std::string& name, const std::string& text) {
        // The stream is a temporary and closes at the end of this statement, so the file is
        // complete before its path is handed out.
        std::ofstream(dir_ / name) << text;
        return (dir_ / name).string();
    }
    // Loading again under the same name overwrites the file, which is fine once the earlier system
    // has been read from it.
    ParticleSystem* load(const Keys& keys, const std::string& name = "dust.plist") {
        return ParticleSystem::create(write(name, plistText(keys)));
    }
    // The centre of each living particle in world space, from the vertices it draws.
    static std::vector<Point> centres(ParticleSystem* system) {
        // Each particle takes six vertices, two triangles, so this holds the whole pool.
        std::vector<TexturedVertex> vertices(system->totalParticles() * 6);
        size_t count =
            system->writeVertices(vertices.data(), vertices.size(), system->nodeToWorldTransform());
        std::vector<Point> out;
        for (size_t i = 0; i < count; i += 6) {
            // Vertices 0 and 5 are opposite corners, so their midpoint is the centre, whatever the
            // particle's size.
            out.push_back((vertices[i].position + vertices[i + 5].position) * 0.5f);
        }
        return out;
    }

    HeadlessRig rig_;
    Layer* layer_ = nullptr;
    fs::path dir_;
};

TEST_F(ParticleTest, ReadsTheDesignerKeys) {
    Keys keys = dustKeys();
    keys["emitterType"] = "<integer>1</integer>";
    keys["maxRadius"] = "<real>40</real>";
    keys["minRadius"] = "<real>5</real>";
    keys["rotatePerSecond"] = "<real>180</real>";
    // The axis is a plain x or y at the end of the key. Only one axis is written for each pair
    // here, and the missing one must read as 0.
    keys["sourcePositionVariancex"] = "<real>7</real>";
    keys["gravityy"] = "<real>-30</real>";
    keys["finishColorAlpha"] = "<real>0</real>";
    keys["particleLifespanVariance"] = "<real>0.1</real>";
    ParticleSystem* system = load(keys);
    // A reference into the system, so it is good only as long as the system lives.
    const ParticleSettings& s = system->settings();
    EXPECT_EQ(s.totalParticles, 20);
    EXPECT_FLOAT_EQ(s.emissionRate, 40.0f);  // maxParticles / particleLifespan
    EXPECT_FLOAT_EQ(s.duration, 0.3f);
    EXPECT_EQ(s.mode, EmitterMode::Radius);
    EXPECT_FLOAT_EQ(s.startRadius, 40.0f);
    EXPECT_FLOAT_EQ(s.endRadius, 5.0f);
    EXPECT_FLOAT_EQ(s.rotatePerSecond, 180.0f);
    EXPECT_EQ(s.positionVariance, Point(7, 0));
    // Gravity is read from the file even though this emitter is in radius mode.
    EXPECT_EQ(s.gravity, Point(0, -30));
    EXPECT_EQ(s.startColor, (Color4F{1.0f, 0.5f, 0.25f, 1.0f}));
    EXPECT_FLOAT_EQ(s.endColor.a, 0.0f);
    EXPECT_FLOAT_EQ(s.lifeVariance, 0.1f);
    EXPECT_FLOAT_EQ(s.endSize, 2.0f);
    EXPECT_EQ(system->blendMode(), BlendMode::Additive);
    ASSERT_NE(system->texture(), nullptr);
    EXPECT_EQ(system->texture()->width(), 4);
    // An empty log means that no key was refused and the picture was found.
    EXPECT_EQ(logLines().size(), 0u);
}

TEST_F(ParticleTest, EmitsFinishesAndRemovesItself) {
    ParticleSystem* system = load(dustKeys());
    system->setAutoRemoveOnFinish(true);
    // The system leaves its parent by itself when it is done, so this reference keeps it alive for
    // the checks that follow.
    RefPtr<ParticleSystem> held(system);
    layer_->addChild(system);
    rig_.step(6);  // 0.1 s at 40 per second
    EXPECT_TRUE(system->isActive());
    // 0.1 s at 40 per second makes four; three leaves room for rounding at the frame borders.
    EXPECT_GE(system->particleCount(), 3);
    // At 0.4 s emission has been over for 0.1 s, but particles born near its end live until about
    // 0.8 s. Being inactive is therefore not yet being finished.
    rig_.stepSeconds(0.3f);
    EXPECT_FALSE(system->isActive());  // emission of 0.3 s is over
    EXPECT_GT(system->particleCount(), 0);
    EXPECT_EQ(system->parent(), layer_);
    // This brings the total to 1.0 s, past the 0.8 s at which the last one dies.
    rig_.stepSeconds(0.6f);  // the last particles live 0.5 s
    EXPECT_EQ(system->particleCount(), 0);
    EXPECT_EQ(system->parent(), nullptr);
    EXPECT_EQ(layer_->childrenCount(), 0u);
}

// Auto removal waits for a system to finish, and a duration of -1 doesn't finish, so the first
// system stays although it asks to be removed. The second finishes but never asked.
TEST_F(ParticleTest, EndlessSystemKeepsEmittingAndStaysWithoutAutoRemove) {
    Keys keys = dustKeys();
    keys["duration"] = "<real>-1</real>";
    ParticleSystem* endless = load(keys);
    endless->setAutoRemoveOnFinish(true);
    ParticleSystem* kept = load(dustKeys(), "kept.plist");  // finishes, but stays
    layer_->addChild(endless);
    layer_->addChild(kept);
    rig_.stepSeconds(3.0f);
    EXPECT_TRUE(endless->isActive());
    // The pool holds 20; two are allowed to be missing between a death and the next birth.
    EXPECT_GE(endless->particleCount(), 18);  // about life x rate, the whole pool
    EXPECT_EQ(kept->particleCount(), 0);
    EXPECT_EQ(kept->parent(), layer_);
}

TEST_F(ParticleTest, ParticlesMoveByTheirModeAndPositionType) {
    Keys keys = dustKeys();
    // One particle that lives 10 s: it can't die or be replaced during the test, so its place is
    // known.
    keys["maxParticles"] = "<integer>1</integer>";
    keys["particleLifespan"] = "<real>10</real>";
    struct Case {
        ParticlePositionType type;
        Point afterEmitterMoves;
    };
    // Emitted at (100, 100) and flung up at 100 per second for 0.5 s, then the emitter moves
    // 50 to the right: free and relative particles stay behind, grouped ones go along.
    const Case cases[] = {{ParticlePositionType::Free, {100, 150}},
                          {ParticlePositionType::Relative, {100, 150}},
                          {ParticlePositionType::Grouped, {150, 150}}};
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.type));
        ParticleSystem* system = load(keys);
        system->setPositionType(c.type);
        // By the file the rate would be 1 / 10 = 0.1 per second, and the particle would be 10 s in
        // coming. At 100 per second one frame asks for more than one, and the pool of one limits
        // it.
        system->setEmissionRate(100.0f);  // the one particle comes in the first frame
        system->setPosition(100, 100);
        layer_->addChild(system);
        rig_.step(1);
        // Without this the centres below would be empty and the failure would say little about
        // movement.
        ASSERT_EQ(system->particleCount(), 1);
        rig_.stepSeconds(0.5f);
        // No frame is stepped after this, so any shift comes from the transform alone and not from
        // the particle's own flight.
        system->setPosition(150, 100);
        std::vector<Point> at = centres(system);
        ASSERT_EQ(at.size(), 1u);
        EXPECT_NEAR(at[0].x, c.afterEmitterMoves.x, 0.01f);
        EXPECT_NEAR(at[0].y, c.afterEmitterMoves.y, 2.0f);  // within a frame's travel
        // Each row starts with a layer free of the previous system.
        system->removeFromParent();
    }

    // Radius mode: a particle circles at its radius around the emitter.
    keys["emitterType"] = "<integer>1</integer>";
    // Equal start and end radius, so the distance has to stay at 40 for the particle's whole life.
    keys["maxRadius"] = "<real>40</real>";
    keys["minRadius"] = "<real>40</real>";
    keys["rotatePerSecond"] = "<real>90</real>";
    ParticleSystem* circling = load(keys);
    circling->setEmissionRate(100.0f);
    circling->setPosition(100, 100);
    layer_->addChild(circling);
    // Three looks, ten frames apart. At 90 degrees per second that is 15 degrees between looks;
    // only the distance is compared, not the angle.
    for (int frame = 0; frame < 30; frame += 10) {
        rig_.step(10);
        std::vector<Point> at = centres(circling);
        ASSERT_EQ(at.size(), 1u);
        EXPECT_NEAR(at[0].distance({100, 100}), 40.0f, 0.01f);
    }
}

// Three pairs have a blend mode of their own. Any other pair in the table falls back to normal
// blending and logs that once, so the picture is still drawn.
TEST_F(ParticleTest, BlendPairsMapOntoBlendModes) {
    struct Case {
        int source, destination;
        BlendMode mode;
        bool logged;
    };
    const Case cases[] = {{770, 771, BlendMode::Normal, false},
                          {770, 1, BlendMode::Additive, false},
                          {1, 1, BlendMode::Additive, false},
                          {1, 771, BlendMode::Normal, true},
                          {0, 0, BlendMode::Normal, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.source << "/" << c.destination);
        // Cleared for each row, as the count below is meant for this pair alone.
        clearLog();
        Keys keys = dustKeys();
        keys["blendFuncSource"] = "<integer>" + std::to_string(c.source) + "</integer>";
        keys["blendFuncDestination"] = "<integer>" + std::to_string(c.destination) + "</integer>";
        ParticleSystem* system = load(keys);
        EXPECT_EQ(system->blendMode(), c.mode);
        EXPECT_EQ(logCount("not supported, drawn with normal blending"), c.logged ? 1 : 0);
    }
}

TEST_F(ParticleTest, SettersOverrideTheFile) {
    ParticleSystem* system = load(dustKeys());
    system->setLife(2.0f);
    system->setLifeVariance(0.0f);
    // The file stops after 0.3 s, about 12 particles; endless emission is needed to fill the pool
    // of 20.
    system->setDuration(-1.0f);
    system->setStartColor({0, 0, 0, 1});
    system->setEndColor({0, 0, 0, 1});
    // The system stands at x = 0 and its particles fly straight up, so their x stays within this
    // spread of 30 for good.
    system->setPositionVariance({30, 0});
    system->setStartSize(20.0f);
    // With an end size of -1 a particle keeps its start size, which is why each one is expected to
    // be 20 wide whatever its age.
    system->setEndSize(-1.0f);
    layer_->addChild(system);
    rig_.stepSeconds(1.0f);
    // It also shows that setLife leaves the rate from the file alone: 20 / 2 = 10 per second would
    // have made only about 10 by now.
    EXPECT_EQ(system->particleCount(), 20);  // with life 2 s none has died yet
    std::vector<TexturedVertex> vertices(20 * 6);
    size_t count =
        system->writeVertices(vertices.data(), vertices.size(), system->nodeToWorldTransform());
    // 20 particles of six vertices. The loop below would check nothing if the count were 0.
    ASSERT_EQ(count, 120u);
    for (size_t i = 0; i < count; i += 6) {
        EXPECT_EQ(vertices[i].color.r, 0);  // black from start to end
        // Vertex 5 lies to the right of vertex 0, so the difference is the width.
        EXPECT_NEAR(vertices[i + 5].position.x - vertices[i].position.x, 20.0f, 0.01f);
        Point centre = (vertices[i].position + vertices[i + 5].position) * 0.5f;
        EXPECT_LE(std::fabs(centre.x), 30.0f + 1e-3f);  // within the position variance
    }
}

TEST_F(ParticleTest, ChanceComesFromTheEngineGenerator) {
    Keys keys = dustKeys();
    // Without these variances the dust takes the same path under every seed, and the comparison of
    // two seeds would fail.
    keys["angleVariance"] = "<real>180</real>";
    keys["speedVariance"] = "<real>50</real>";
    keys["sourcePositionVariancex"] = "<real>20</real>";
    // Seeds before loading, so everything drawn for the system comes from that seed. The system is
    // removed afterwards, which lets each run start alone.
    auto run = [&](uint64_t seed) {
        seedRandom(seed);
        ParticleSystem* system = load(keys);
        layer_->addChild(system);
        rig_.stepSeconds(0.25f);
        std::vector<Point> at = centres(system);
        system->removeFromParent();
        return at;
    };
    srandom(1234);
    // The first number is taken as the expected one and the sequence is then rewound. If the run
    // drew even one number from it, random() would answer the second one.
    long expected = random();
    srandom(1234);
    std::vector<Point> first = run(7);
    EXPECT_EQ(random(), expected);  // the game's sequence did not move
    EXPECT_EQ(run(7), first);       // the engine's seed repeats the particles exactly
    EXPECT_NE(run(8), first);
}

TEST_F(ParticleTest, BatchAtCapacityRefusesMoreAndDrawsInOneCall) {
    // Taken from the cache by the same path that the systems use, because the batch accepts only
    // systems with its own texture.
    Texture* dot = TextureCache::shared().get((dir_ / "dot.png").string());
    ParticleBatchNode* batch = ParticleBatchNode::createWithTexture(dot, 30);
    layer_->addChild(batch);
    Keys keys = dustKeys();
    keys["duration"] = "<real>-1</real>";
    // Two file names, so that each system has its own plist.
    ParticleSystem* a = load(keys, "a.plist");
    ParticleSystem* b = load(keys, "b.plist");
    // Both systems must end up with the same blending, or the batch couldn't draw them in one run.
    // The other one is additive through its file.
    b->setBlendAdditive(true);
    batch->addChild(a);
    batch->addChild(b);
    EXPECT_EQ(a->batch(), batch);
    rig_.stepSeconds(1.0f);  // 40 wanted, room for 30
    EXPECT_EQ(batch->particleCount(), 30);
    EXPECT_EQ(a->particleCount() + b->particleCount(), 30);
    // Particles are refused over many frames, yet the log must hold a single line.
    EXPECT_EQ(logCount("ParticleBatchNode: full at 30 particles, refusing more"), 1);

    // A software renderer on a plain surface lets this test count the draw calls without a window.
    SDL_Surface* canvas = SDL_CreateRGBSurfaceWithFormat(0, 320, 480, 32, SDL_PIXELFORMAT_RGBA32);
    SDL_Renderer* sdl = SDL_CreateSoftwareRenderer(canvas);
    {
        // The inner block ends the engine's renderer before the SDL renderer it draws with is
        // destroyed.
        Renderer renderer(sdl, 320, 480);
        renderer.beginFrame();
        rig_.runningScene()->visit(renderer, AffineTransform::identity());
        EXPECT_EQ(renderer.recordedRunCount(), 1);  // both systems, one blend: one run
        EXPECT_TRUE(renderer.endFrame());
        EXPECT_EQ(renderer.drawCallCount(), 1);
    }
    // The renderer draws into the surface, so it goes first.
    SDL_DestroyRenderer(sdl);
    SDL_FreeSurface(canvas);

    // A system with another texture is refused: it would not be drawn.
    clearLog();
    ParticleSystem* other = ParticleSystem::createWithSettings(a->settings(), "other");
    // The same pixels under another path give another texture object: the batch compares textures,
    // not pictures.
    fs::copy_file(dir_ / "dot.png", dir_ / "other.png");
    other->setTexture(TextureCache::shared().get((dir_ / "other.png").string()));
    batch->addChild(other);
    // A refused child gets no parent, so the batch doesn't hold it.
    EXPECT_EQ(other->parent(), nullptr);
    EXPECT_EQ(logCount("another texture"), 1);

    // Removing a system gives its room back.
    RefPtr<ParticleSystem> keep(a);
    batch->removeChild(a);
    // The particles of the removed system no longer count, which leaves only those of the other
    // one.
    EXPECT_EQ(batch->particleCount(), b->particleCount());
    EXPECT_EQ(a->batch(), nullptr);
}

TEST_F(ParticleTest, EmbeddedTextureIsDecoded) {
    std::ifstream png(dir_ / "dot.png", std::ios::binary);
    std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(png)),
                               std::istreambuf_iterator<char>());
    Keys keys = dustKeys();
    // No such file exists in the directory, so the picture can come only from the embedded data.
    keys["textureFileName"] = "<string>notbeside.png</string>";
    // Embedded pictures are packed in two layers: the PNG is gzipped and then written as base64.
    keys["textureImageData"] = "<string>" + base64(gzip(bytes)) + "</string>";
    ParticleSystem* system = load(keys);
    ASSERT_NE(system->texture(), nullptr);
    EXPECT_EQ(system->texture()->width(), 4);
    EXPECT_EQ(logLines().size(), 0u);
}

// 5.5 KB of particle file used to ask for a 16384 x 16384 picture (1 GiB of pixels): the
// inflate cap limits bytes, not pixels. The header's claim is refused before decoding.
TEST_F(ParticleTest, EmbeddedPictureClaimingTooMuchIsRefused) {
    // A real 4 x 4 PNG with its header changed to claim the huge size, so the data itself stays
    // tiny.
    std::vector<uint8_t> claim =
        picture_bytes::pngClaiming(picture_bytes::encode("PNG", 4, 4), 16384, 16384);
    Keys keys = dustKeys();
    keys["textureFileName"] = "<string>notbeside.png</string>";
    keys["textureImageData"] = "<string>" + base64(gzip(claim)) + "</string>";
    ParticleSystem* system = load(keys);
    ASSERT_NE(system->texture(), nullptr);
    // The refusal gives an empty texture and not null, so the system can still be used.
    EXPECT_TRUE(system->texture()->empty());
    EXPECT_EQ(logLines().size(), 1u);
    EXPECT_EQ(logCount("claims 16384 x 16384 pixels"), 1);
}

// Only a file that can't be read as a dictionary gives a system that emits nothing. A bad value
// inside a good dictionary costs one log line, and the rest of the file still works.
TEST_F(ParticleTest, BadFilesLogOneLineAndEmitNothing) {
    Keys hugeKeys = dustKeys();
    hugeKeys["maxParticles"] = "<integer>2000000000</integer>";
    Keys badImage = dustKeys();
    // '!' isn't a base64 digit, so decoding has to fail.
    badImage["textureImageData"] = "<string>H4sI!!notbase64</string>";
    Keys climbing = dustKeys();
    // A texture name that leads out of the plist's directory must be refused before a file is
    // opened for it.
    climbing["textureFileName"] = "<string>../../etc/passwd</string>";
    struct Case {
        const char* name;
        std::string text;
        // A part of the expected line. As the log must hold exactly one line, that line has to be
        // this one.
        const char* logged;
        bool emits;
    };
    const Case cases[] = {
        {"broken.plist", "<plist><dict><key>maxParticles", "broken.plist", false},
        {"array.plist", "<plist version=\"1.0\"><array/></plist>", "not a dictionary", false},
        {"huge.plist", plistText(hugeKeys), "maxParticles 2000000000 out of range", true},
        {"image.plist", plistText(badImage), "textureImageData is not base64", true},
        {"climbing.plist", plistText(climbing), "texture name ../../etc/passwd refused", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        clearLog();
        ParticleSystem* system = ParticleSystem::create(write(c.name, c.text));
        // Even an unreadable file must answer a system, so the code that adds it needs no null
        // check.
        ASSERT_NE(system, nullptr);
        EXPECT_EQ(logLines().size(), 1u);
        EXPECT_EQ(logCount(c.logged), 1);
        if (c.emits) system->setTotalParticles(20);  // keep the huge pool out of this test
        layer_->addChild(system);
        // Ten frames are 1/6 s, time for about six particles at 40 per second.
        rig_.step(10);
        EXPECT_EQ(system->particleCount() > 0, c.emits);
        system->removeFromParent();
    }
    clearLog();
    ParticleSystem* missing = ParticleSystem::create((dir_ / "nothere.plist").string());
    // A missing file likewise gives a usable system, with a pool of 0.
    EXPECT_EQ(missing->totalParticles(), 0);
    EXPECT_EQ(logCount("missing resource"), 1);
}

}  // namespace

namespace {

// Every particle file of the resource pack loads cleanly, with its texture, and emits.
TEST(ResourceParticles, EveryPackFileLoadsAndEmits) {
    HeadlessRig rig;
    // The names below have no directory, so they are looked up in the build's pack.
    FileUtils::shared().setResourceDirectory(LUMORA_RESOURCE_DIR);
    Layer* layer = rig.runLayer<Layer>();
    // The list is kept by hand: a particle file added to the pack is tested only once it is named
    // here.
    const char* files[] = {"explosion2",
                           "glassShatter",
                           "effectBomb",
                           "yellowCloud",
                           "th01",
                           "th02",
                           "th03",
                           "th04",
                           "th05",
                           "gemDust",
                           "fireworkTail",
                           "fireworkExplode1",
                           "fireworkExplode2",
                           "fireworkExplode3",
                           "RectStarTransition"};
    for (const char* file : files) {
        SCOPED_TRACE(file);
        clearLog();
        ParticleSystem* system = ParticleSystem::create(std::string(file) + ".plist");
        EXPECT_GT(system->totalParticles(), 0);
        ASSERT_NE(system->texture(), nullptr);
        EXPECT_FALSE(system->texture()->empty());
        RefPtr<ParticleSystem> held(system);  // bursts may remove themselves
        layer->addChild(system);
        bool emitted = false;  // bursts come and go fast, theme stars start slowly
        // Waits up to two seconds and stops at the first particle, as a look at a fixed time could
        // miss a short burst or come before a slow start.
        for (int frame = 0; frame < 120 && !emitted; ++frame) {
            rig.step();
            emitted = system->particleCount() > 0;
        }
        EXPECT_TRUE(emitted);
        // Compared with an empty list instead of a size, so that a failure prints the lines that
        // were logged.
        EXPECT_EQ(logLines(), std::vector<std::string>{});
        system->removeFromParent();
    }
    // This test has no fixture to empty the shared cache, so it does so itself while its rig still
    // exists.
    TextureCache::shared().removeAll();
}

}  // namespace
