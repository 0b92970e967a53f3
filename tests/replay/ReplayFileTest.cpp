// The replay file: what the writer writes the reader reads back whole, and a malformed or
// truncated file is refused with what is wrong and the byte offset where it was found.
#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <iterator>

#include "platform/replay/ReplayFile.h"
#include "support/TempDir.h"

namespace {

using engine::InputEvent;
using engine::InputKind;
using engine::InputOrigin;
using engine::TouchPhase;

// Where the records of sampleFile() start, so each case names the byte it spoils.
constexpr size_t kWidthAt = 30;
// The header includes the 7 characters of `start`, so a longer text in sampleHeader() would move
// this offset and the ones after it.
constexpr size_t kFirstInputAt = 49;  // right after the header (no store copy, start "zen,tap")
constexpr size_t kQueryAt = 70;
constexpr size_t kFirstFrameAt = 93;
// From 93 come a frame record of 5 bytes, a focus record of 6 and another frame of 5: 93 + 16 =
// 109.
constexpr size_t kIdleAt = 109;
// The idle record takes 13 bytes, the focus 6, the back key 21 and the third frame 5: 109 + 45 =
// 154. Adding or resizing a record in sampleFile() means working these out again.
constexpr size_t kCheckpointAt = 154;
constexpr size_t kEndAt = 167;
constexpr size_t kFileBytes = 180;

ReplayHeader sampleHeader() {
    ReplayHeader header;
    header.gameSeed = 7;
    // Its eight bytes all differ, so a lost or swapped byte changes the value read back.
    header.engineSeed = 0x1122334455667788ull;
    header.clockStart = 1700000000;
    header.widthPx = 640;
    header.heightPx = 960;
    header.start = "zen,tap";
    return header;
}

// Three frames: a touch, a host query and its callback in the first; focus lost before the
// second; a sleep, focus back and the back key before the third; a checkpoint after it, then the
// end.
std::vector<uint8_t> sampleFile(const TempDir& temp, const ReplayHeader& header = sampleHeader()) {
    const std::string path = temp.file("sample.rec");
    ReplayWriter writer;
    // EXPECT and not ASSERT, because GoogleTest's fatal assertions can only be used in functions
    // that return void.
    EXPECT_TRUE(writer.open(path, header));
    // The first argument is the number of frames already written, so records before the first
    // frame() carry 0. Both coordinates are exact in binary, which lets the reading test compare
    // them with ==.
    writer.input(0, {InputKind::Touch, TouchPhase::Began, 1, {120.5f, 300.25f}, InputOrigin::Demo});
    writer.host({0, HostEventKind::IsSessionValid, false, "1"});
    writer.host({0, HostEventKind::LoadedScores, true, ""});
    writer.frame(1.0f / 60.0f);
    writer.focus(1, false);
    writer.frame(0.0f);
    writer.idle(2, 2.75);
    writer.focus(2, true);
    writer.input(2, {InputKind::BackKey, TouchPhase::Began, 0, {}, InputOrigin::Device});
    writer.frame(0.02f);
    // Names the frame just finished, 2, counting from zero, while finish() below takes the number
    // of frames, 3.
    writer.checkpoint(2, 0xABCull);
    EXPECT_TRUE(writer.finish(3, 0xDEFull));
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
}

TEST(ReplayFile, ReadsBackWhatTheWriterWrote) {
    TempDir temp;
    const std::vector<uint8_t> bytes = sampleFile(temp);
    // Checked first because the offsets above hold only for a file of this length.
    ASSERT_EQ(bytes.size(), kFileBytes);
    Replay replay;
    ReplayError error;
    ASSERT_TRUE(parseReplay(bytes.data(), bytes.size(), replay, error)) << error.message;

    EXPECT_EQ(replay.header.gameSeed, 7u);
    EXPECT_EQ(replay.header.engineSeed, 0x1122334455667788ull);
    EXPECT_EQ(replay.header.clockStart, 1700000000);
    EXPECT_EQ(replay.header.widthPx, 640u);
    EXPECT_EQ(replay.header.heightPx, 960u);
    EXPECT_EQ(replay.header.storeCopy, "");
    EXPECT_EQ(replay.header.start, "zen,tap");
    // Exact equality is right here: the lengths are stored as the same 4-byte floats that were
    // passed in.
    EXPECT_EQ(replay.frameSeconds, (std::vector<float>{1.0f / 60.0f, 0.0f, 0.02f}));

    ASSERT_EQ(replay.inputs.size(), 2u);
    const InputEvent& touch = replay.inputs[0].event;
    EXPECT_EQ(replay.inputs[0].frame, 0u);
    EXPECT_EQ(touch.kind, InputKind::Touch);
    EXPECT_EQ(touch.phase, TouchPhase::Began);
    EXPECT_EQ(touch.id, 1);
    EXPECT_EQ(touch.pixel.x, 120.5f);
    EXPECT_EQ(touch.pixel.y, 300.25f);
    EXPECT_EQ(touch.origin, InputOrigin::Demo);
    EXPECT_EQ(replay.inputs[1].frame, 2u);
    EXPECT_EQ(replay.inputs[1].event.kind, InputKind::BackKey);

    // Focus changes and sleeps share one list in the order they were written, each with the number
    // of the frame it comes before.
    ASSERT_EQ(replay.between.size(), 3u);
    EXPECT_EQ(replay.between[0].frame, 1u);
    EXPECT_EQ(replay.between[0].kind, BetweenFrames::Kind::Background);
    EXPECT_EQ(replay.between[1].frame, 2u);
    EXPECT_EQ(replay.between[1].kind, BetweenFrames::Kind::Idle);
    EXPECT_EQ(replay.between[1].idleSeconds, 2.75);
    EXPECT_EQ(replay.between[2].kind, BetweenFrames::Kind::Foreground);

    ASSERT_EQ(replay.hostEvents.size(), 2u);
    EXPECT_EQ(replay.hostEvents[0].kind, HostEventKind::IsSessionValid);
    EXPECT_EQ(replay.hostEvents[0].answer, "1");
    EXPECT_FALSE(replay.hostEvents[0].duringCall);
    EXPECT_EQ(replay.hostEvents[1].kind, HostEventKind::LoadedScores);
    EXPECT_TRUE(replay.hostEvents[1].duringCall);

    ASSERT_EQ(replay.checkpoints.size(), 1u);
    EXPECT_EQ(replay.checkpoints[0].frame, 2u);
    EXPECT_EQ(replay.checkpoints[0].hash, 0xABCull);
    EXPECT_EQ(replay.finalHash, 0xDEFull);
}

// Works on its own copy, so `good` can be reused for each case. Bytes are overwritten and not
// inserted, so later records keep their offsets; the patch must fit inside the file.
std::vector<uint8_t> patched(std::vector<uint8_t> bytes, size_t at, std::vector<uint8_t> with) {
    std::copy(with.begin(), with.end(), bytes.begin() + static_cast<long>(at));
    return bytes;
}

TEST(ReplayFile, RefusesAMalformedFileWithWhatAndWhere) {
    TempDir temp;
    const std::vector<uint8_t> good = sampleFile(temp);
    ReplayHeader climbing = sampleHeader();
    // Goes through the writer and not patched(), since a longer name changes the file's length.
    // The error is expected at 38, after the width at 30 and the two 4-byte sizes.
    climbing.storeCopy = "../profile";
    std::vector<uint8_t> trailing = good;
    trailing.push_back('F');

    struct Case {
        const char* what;
        std::vector<uint8_t> bytes;
        const char* message;
        // For a bad record this is where the record starts, not the spoiled byte: a wrong frame
        // number at 50 is reported at 49.
        size_t offset;
    };
    // Numbers are stored low byte first, so {2, 0} is version 2 and a single {5} turns frame 0
    // into 5. The patches ending in 0xC0, 0x7F and 0xF8, 0x7F are NaN as a float and as a double,
    // which a check written only as "too small or too large" would let through.
    const Case cases[] = {
        {"magic", patched(good, 0, {'X'}), "not a Lumora recording", 0},
        {"version", patched(good, 8, {2, 0}), "version 2 is not supported", 8},
        {"window", patched(good, kWidthAt, {0, 0, 0, 0}), "window size 0x960 out of range",
         kWidthAt},
        {"store copy", sampleFile(temp, climbing), "store copy is not a plain file name", 38},
        {"record type", patched(good, kFirstInputAt, {'Z'}), "unknown record type 90",
         kFirstInputAt},
        {"input frame", patched(good, kFirstInputAt + 1, {5}),
         "record for frame 5 found in frame 0", kFirstInputAt},
        {"touch phase", patched(good, kFirstInputAt + 6, {9}), "input record of an unknown kind",
         kFirstInputAt},
        {"navigation key", patched(good, kFirstInputAt + 8, {7}), "input record of an unknown kind",
         kFirstInputAt},
        {"touch point", patched(good, kFirstInputAt + 13, {0, 0, 0xC0, 0x7F}),
         "input point out of range", kFirstInputAt},
        {"host kind", patched(good, kQueryAt + 5, {99}), "host record of an unknown kind",
         kQueryAt},
        {"host answer", patched(good, kQueryAt + 7, {0xFF, 0xFF, 0xFF, 0xFF}),
         "host answer too long", kQueryAt},
        {"dt", patched(good, kFirstFrameAt + 1, {0, 0, 0xC0, 0x7F}), "frame dt out of range",
         kFirstFrameAt},
        {"idle", patched(good, kIdleAt + 5, {0, 0, 0, 0, 0, 0, 0xF8, 0x7F}),
         "idle time out of range", kIdleAt},
        {"checkpoint", patched(good, kCheckpointAt + 1, {0}),
         "checkpoint for frame 0 found after frame 3", kCheckpointAt},
        {"end count", patched(good, kEndAt + 1, {7}), "end record counts 7 frames of 3", kEndAt},
        {"after the end", trailing, "data after the end record", kFileBytes},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Replay replay;
        ReplayError error;
        EXPECT_FALSE(parseReplay(c.bytes.data(), c.bytes.size(), replay, error));
        EXPECT_EQ(error.message, c.message);
        EXPECT_EQ(error.offset, c.offset);
    }
}

// Every cut of a good file is refused as truncated, at the cut.
TEST(ReplayFile, RefusesEveryTruncatedPrefixAtItsEnd) {
    TempDir temp;
    const std::vector<uint8_t> good = sampleFile(temp);
    // Runs from the empty file to one byte short of the whole, 180 cuts; the full length is left
    // out because it is valid.
    for (size_t size = 0; size < good.size(); ++size) {
        SCOPED_TRACE(size);
        Replay replay;
        ReplayError error;
        // The bytes after the cut are still in the vector, so a parser that ignored `size` would
        // read on and accept the file.
        ASSERT_FALSE(parseReplay(good.data(), size, replay, error));
        EXPECT_EQ(error.message.rfind("truncated", 0), 0u) << error.message;
        // Here the offset is the cut itself, even in the middle of a record: cutting at 60, inside
        // the input record at 49..70, must report 60.
        EXPECT_EQ(error.offset, size);
    }
}

}  // namespace
