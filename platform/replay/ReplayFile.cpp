/*
 * Stores a run as a little-endian header followed by tagged records, and parses such bytes back
 * into a Replay. What happens ahead of a frame is written before its frame record and a checkpoint
 * after it, so the parser takes the current frame from the number of frame records read so far and
 * rejects a record that names another. Reading goes through a Cursor, which holds the position and
 * the first fault; writing goes through one reused buffer and a failure flag. A writer is opened,
 * given records and then finished, since parsing succeeds only on reaching the end record.
 */
#include "platform/replay/ReplayFile.h"

#include <bit>
#include <cerrno>
#include <cmath>
#include <cstring>

#include "engine/core/Log.h"

namespace {

constexpr char kMagic[8] = {'L', 'U', 'M', 'O', 'R', 'A', 'R', 'P'};
// Readers accept exactly this number, so a change to the header or a record layout needs a new
// one.
constexpr uint16_t kVersion = 1;
// 8 + 2 + 4 + 8 + 8 = 30. setWindowSize seeks here to patch the size, so a field added or resized
// ahead of it must change this number too.
constexpr size_t kWindowSizeAt = 30;  // after the magic, the version, both seeds and the clock
constexpr uint32_t kMaxSide = 16384;
constexpr size_t kMaxStoreName = 255;
constexpr size_t kMaxAnswerBytes = size_t{16} << 20;
constexpr float kMaxFrameSeconds = 1.0f;
constexpr float kMaxCoordinate = 1.0e6f;
constexpr double kMaxIdleSeconds = 1.0e7;  // months asleep

// These letters are the type bytes stored in the recording; changing one makes existing recordings
// unreadable.
enum RecordType : uint8_t {
    kFrame = 'F',
    kInput = 'I',
    kFocus = 'G',
    kIdle = 'W',
    kHost = 'H',
    kCheckpoint = 'C',
    kEnd = 'E',
};

// The highest kind readHost accepts; a kind declared after it is refused until this moves.
constexpr uint8_t kLastHostKind = static_cast<uint8_t>(HostEventKind::LoadedRequests);

// Little-endian appends.
void putU8(std::vector<uint8_t>& out, uint8_t v) {
    out.push_back(v);
}
// Writes sizeof(T) bytes, lowest first, whatever the machine's own byte order: a uint16_t 0x0102
// becomes 02 01. The width comes from the argument's type, so changing the type of a header field
// passed here changes the layout. Going through the unsigned type makes the shifts plain bit moves
// for negative values.
template <class T>
void putLittle(std::vector<uint8_t>& out, T value) {
    using U = std::make_unsigned_t<T>;
    U bits = static_cast<U>(value);
    for (size_t i = 0; i < sizeof(T); ++i) out.push_back(static_cast<uint8_t>(bits >> (8 * i)));
}
// Stores the bit pattern, not a rounded text form, so a replayed value is exactly the recorded
// one.
void putF32(std::vector<uint8_t>& out, float v) {
    putLittle(out, std::bit_cast<uint32_t>(v));
}
// The length goes first, in 32 bits when `wide` and in 16 otherwise. The reader must use the same
// width: the two header strings are narrow, host answers are wide.
void putString(std::vector<uint8_t>& out, const std::string& s, bool wide) {
    if (wide) {
        putLittle(out, static_cast<uint32_t>(s.size()));
    } else {
        putLittle(out, static_cast<uint16_t>(s.size()));
    }
    out.insert(out.end(), s.begin(), s.end());
}

// Reads fields in order; the first short read or bad value stops everything with its offset.
class Cursor {
public:
    // The cursor keeps pointers into the caller's bytes and a reference to its error, so both must
    // outlive it.
    Cursor(const uint8_t* data, size_t size, ReplayError& error)
        : data_(data), size_(size), error_(error) {}

    bool failed() const { return failed_; }
    size_t offset() const { return at_; }
    bool atEnd() const { return at_ == size_; }

    /// Marks the recording malformed at `offset` (the first fault found is kept).
    bool fail(const std::string& message, size_t offset) {
        // Returns false in every case, so a check can end with `return in.fail(...)`. Keeping the
        // first fault matters because later reads see zeros and could raise misleading errors.
        if (!failed_) error_ = {message, offset};
        failed_ = true;
        return false;
    }

    // After a fault this yields zero and does not advance, so callers read several fields in a row
    // and test failed() once before trusting them.
    template <class T>
    T little(const char* what) {
        if (!has(sizeof(T), what)) return T{};
        std::make_unsigned_t<T> bits = 0;
        for (size_t i = 0; i < sizeof(T); ++i)
            bits |= static_cast<std::make_unsigned_t<T>>(data_[at_ + i]) << (8 * i);
        at_ += sizeof(T);
        return static_cast<T>(bits);
    }
    float f32(const char* what) { return std::bit_cast<float>(little<uint32_t>(what)); }
    std::string bytes(size_t n, const char* what) {
        if (!has(n, what)) return {};
        std::string s(reinterpret_cast<const char*>(data_ + at_), n);
        at_ += n;
        return s;
    }

private:
    bool has(size_t n, const char* what) {
        if (failed_) return false;
        // Subtracting from the size cannot wrap, as at_ never passes size_; at_ + n could overflow
        // for a huge n. A short read is reported at the end of the data, where the missing bytes
        // should have been.
        if (size_ - at_ >= n) return true;
        return fail(std::string("truncated ") + what, size_);
    }

    const uint8_t* data_;
    size_t size_;
    size_t at_ = 0;
    ReplayError& error_;
    bool failed_ = false;
};

// Keeps the stored name a single path component: a slash would let it point into another
// directory, and a NUL would cut it short once used as a C string.
bool plainFileName(const std::string& name) {
    return !name.empty() && name.size() <= kMaxStoreName && name != "." && name != ".." &&
           name.find('/') == std::string::npos && name.find('\0') == std::string::npos;
}

bool readHeader(Cursor& in, ReplayHeader& header) {
    const std::string magic = in.bytes(sizeof kMagic, "header");
    // A short read returns an empty string, so this must come before memcmp reads eight bytes from
    // it.
    if (in.failed()) return false;
    if (std::memcmp(magic.data(), kMagic, sizeof kMagic) != 0)
        return in.fail("not a Lumora recording", 0);
    const size_t versionAt = in.offset();
    const uint16_t version = in.little<uint16_t>("header");
    if (!in.failed() && version != kVersion)
        return in.fail("version " + std::to_string(version) + " is not supported", versionAt);
    header.gameSeed = in.little<uint32_t>("header");
    header.engineSeed = in.little<uint64_t>("header");
    header.clockStart = in.little<int64_t>("header");
    // Range errors point at the width, the first of the two size fields.
    const size_t sizeAt = in.offset();
    header.widthPx = in.little<uint32_t>("header");
    header.heightPx = in.little<uint32_t>("header");
    if (in.failed()) return false;
    if (header.widthPx < 1 || header.widthPx > kMaxSide || header.heightPx < 1 ||
        header.heightPx > kMaxSide) {
        return in.fail("window size " + std::to_string(header.widthPx) + "x" +
                           std::to_string(header.heightPx) + " out of range",
                       sizeAt);
    }
    const size_t nameAt = in.offset();
    const uint16_t nameLength = in.little<uint16_t>("header");
    header.storeCopy = in.bytes(nameLength, "header");
    if (in.failed()) return false;
    // A zero length is valid and leaves the name empty, so the check, which refuses empty names,
    // is skipped for it.
    if (nameLength > 0 && !plainFileName(header.storeCopy))
        return in.fail("store copy is not a plain file name", nameAt);
    const uint16_t startLength = in.little<uint16_t>("header");
    header.start = in.bytes(startLength, "header");
    return !in.failed();
}

// `at` is the offset of the record's type byte, so faults in the values point at the start of the
// record. The reads must follow the order in which ReplayWriter::input writes.
bool readInput(Cursor& in, size_t at, RecordedInput& input) {
    input.frame = in.little<uint32_t>("input record");
    const uint8_t kind = in.little<uint8_t>("input record");
    const uint8_t phase = in.little<uint8_t>("input record");
    const uint8_t origin = in.little<uint8_t>("input record");
    const uint8_t key = in.little<uint8_t>("input record");
    input.event.id = in.little<int32_t>("input record");
    const float x = in.f32("input record"), y = in.f32("input record");
    if (in.failed()) return false;
    // The raw bytes are tested before the casts, so no out-of-range number enters the enums. Each
    // bound names the highest accepted enumerator, and one declared after it needs the bound
    // moved.
    if (kind > static_cast<uint8_t>(engine::InputKind::ControllerLost) ||
        phase > static_cast<uint8_t>(engine::TouchPhase::Cancelled) ||
        origin > static_cast<uint8_t>(engine::InputOrigin::Demo) ||
        key > static_cast<uint8_t>(engine::NavigationKey::Select)) {
        return in.fail("input record of an unknown kind", at);
    }
    // The isfinite tests are needed for NaN, which compares false with the coordinate limit and
    // would otherwise pass.
    if (!std::isfinite(x) || !std::isfinite(y) || std::fabs(x) > kMaxCoordinate ||
        std::fabs(y) > kMaxCoordinate) {
        return in.fail("input point out of range", at);
    }
    input.event.kind = static_cast<engine::InputKind>(kind);
    input.event.phase = static_cast<engine::TouchPhase>(phase);
    input.event.origin = static_cast<engine::InputOrigin>(origin);
    input.event.key = static_cast<engine::NavigationKey>(key);
    input.event.pixel = {x, y};
    return true;
}

bool readHost(Cursor& in, size_t at, HostEvent& event) {
    event.frame = in.little<uint32_t>("host record");
    const uint8_t kind = in.little<uint8_t>("host record");
    event.duringCall = in.little<uint8_t>("host record") != 0;
    const uint32_t length = in.little<uint32_t>("host record");
    if (in.failed()) return false;
    // Zero is not a kind, so a zeroed byte is refused.
    if (kind < 1 || kind > kLastHostKind) return in.fail("host record of an unknown kind", at);
    // Tested before the answer is copied, so an oversized length is reported as such at the
    // record, not as truncation.
    if (length > kMaxAnswerBytes) return in.fail("host answer too long", at);
    event.kind = static_cast<HostEventKind>(kind);
    event.answer = in.bytes(length, "host record");
    return !in.failed();
}

// Checks that a record names the frame being recorded when it was written.
bool inFrame(Cursor& in, size_t at, uint32_t frame, size_t frames) {
    // `frames` counts the frame records already read, which is also the index of the next frame.
    // After two of them, an input record must say 2.
    if (frame == frames) return true;
    return in.fail(
        "record for frame " + std::to_string(frame) + " found in frame " + std::to_string(frames),
        at);
}

}  // namespace

// Gives the offset of the start string's 16-bit length, not of its text: 40 plus the store name's
// size, so 44 for a four-letter name. It must follow the field order in ReplayWriter::open.
size_t startFieldOffset(const ReplayHeader& header) {
    // magic, version, the two seeds, the clock, the size, the store copy's length and name
    return sizeof kMagic + 2 + 4 + 8 + 8 + 4 + 4 + 2 + header.storeCopy.size();
}

bool isHostCallback(HostEventKind kind) {
    // Depends on declaration order: AppRated and the kinds after it count as callbacks, those
    // before it do not.
    return kind >= HostEventKind::AppRated;
}

// On false, `error` holds the first fault and `replay` may hold the records read before it, so use
// it only on true.
bool parseReplay(const uint8_t* data, size_t size, Replay& replay, ReplayError& error) {
    replay = Replay{};
    Cursor in(data, size, error);
    if (!readHeader(in, replay.header)) return false;
    bool recordsAfterLastFrame = false;  // input, focus or host records no frame followed
    while (!in.atEnd()) {
        const size_t at = in.offset();
        const size_t frames = replay.frameSeconds.size();
        const uint8_t type = in.little<uint8_t>("record");
        // A frame record clears the flag, and a checkpoint or end record leaves it as it was. With
        // F, I, C, E the input sets it, the checkpoint keeps it and the end record is refused;
        // with F, I, F, E the second frame clears it.
        recordsAfterLastFrame = type == kInput || type == kFocus || type == kIdle ||
                                type == kHost || (recordsAfterLastFrame && type != kFrame);
        switch (type) {
            case kFrame: {
                const float dt = in.f32("frame record");
                if (in.failed()) return false;
                // Written as a negated range so that NaN, which fails both comparisons, is refused
                // too. Exactly 0 and exactly 1 second pass.
                if (!(dt >= 0.0f && dt <= kMaxFrameSeconds))
                    return in.fail("frame dt out of range", at);
                replay.frameSeconds.push_back(dt);
                break;
            }
            case kInput: {
                RecordedInput input;
                if (!readInput(in, at, input) || !inFrame(in, at, input.frame, frames))
                    return false;
                replay.inputs.push_back(input);
                break;
            }
            case kFocus: {
                BetweenFrames change;
                change.frame = in.little<uint32_t>("focus record");
                const uint8_t inFront = in.little<uint8_t>("focus record");
                if (in.failed() || !inFrame(in, at, change.frame, frames)) return false;
                // Stricter than the duringCall byte of a host record, where any nonzero value
                // means true.
                if (inFront > 1) return in.fail("focus record of an unknown kind", at);
                change.kind =
                    inFront ? BetweenFrames::Kind::Foreground : BetweenFrames::Kind::Background;
                replay.between.push_back(change);
                break;
            }
            case kIdle: {
                BetweenFrames sleep;
                sleep.kind = BetweenFrames::Kind::Idle;
                sleep.frame = in.little<uint32_t>("idle record");
                sleep.idleSeconds = std::bit_cast<double>(in.little<uint64_t>("idle record"));
                if (in.failed() || !inFrame(in, at, sleep.frame, frames)) return false;
                // Negated for the same reason as the frame time: NaN must not pass.
                if (!(sleep.idleSeconds >= 0.0 && sleep.idleSeconds <= kMaxIdleSeconds))
                    return in.fail("idle time out of range", at);
                replay.between.push_back(sleep);
                break;
            }
            case kHost: {
                HostEvent event;
                // Moved into the list afterwards, as an answer can be up to 16 MiB.
                if (!readHost(in, at, event) || !inFrame(in, at, event.frame, frames)) return false;
                replay.hostEvents.push_back(std::move(event));
                break;
            }
            case kCheckpoint: {
                Checkpoint checkpoint;
                checkpoint.frame = in.little<uint32_t>("checkpoint record");
                checkpoint.hash = in.little<uint64_t>("checkpoint record");
                if (in.failed()) return false;
                // A checkpoint belongs to the frame just completed: the one for frame 0 comes when
                // one frame has been read. Adding in 64 bits keeps frame 4294967295 from wrapping
                // to 0 and matching an empty recording.
                if (checkpoint.frame + 1ull != frames)
                    return in.fail("checkpoint for frame " + std::to_string(checkpoint.frame) +
                                       " found after frame " + std::to_string(frames),
                                   at);
                replay.checkpoints.push_back(checkpoint);
                break;
            }
            case kEnd: {
                const uint32_t count = in.little<uint32_t>("end record");
                replay.finalHash = in.little<uint64_t>("end record");
                if (in.failed()) return false;
                // The count guards against lost or extra frame records. A recording without frames
                // is valid when it says 0.
                if (count != frames)
                    return in.fail("end record counts " + std::to_string(count) + " frames of " +
                                       std::to_string(frames),
                                   at);
                if (recordsAfterLastFrame) return in.fail("records after the last frame", at);
                // The end record must be the last bytes, so anything appended to a finished
                // recording is refused.
                if (!in.atEnd()) return in.fail("data after the end record", in.offset());
                return true;
            }
            default:
                return in.fail("unknown record type " + std::to_string(type), at);
        }
    }
    // Reached when the data stops cleanly between records, as when a recording was never finished.
    return in.fail("truncated: no end record", size);
}

// Closes a recording that finish did not reach. It has no end record, so parseReplay will report
// it as truncated.
ReplayWriter::~ReplayWriter() {
    if (file_) std::fclose(file_);
}

// Replaces an existing file at `path`. The fields go out in the order readHeader reads them, with
// the version right after the magic so that it can be judged before the rest.
bool ReplayWriter::open(const std::string& path, const ReplayHeader& header) {
    file_ = std::fopen(path.c_str(), "wb");
    path_ = path;
    if (!file_) {
        engine::log("replay %s: cannot write: %s", path.c_str(), std::strerror(errno));
        failed_ = true;
        return false;
    }
    buffer_.assign(kMagic, kMagic + sizeof kMagic);
    putLittle(buffer_, kVersion);
    putLittle(buffer_, header.gameSeed);
    putLittle(buffer_, header.engineSeed);
    putLittle(buffer_, header.clockStart);
    putLittle(buffer_, header.widthPx);
    putLittle(buffer_, header.heightPx);
    putString(buffer_, header.storeCopy, false);
    putString(buffer_, header.start, false);
    write(buffer_);
    return !failed_;
}

// Overwrites the eight size bytes in place, at offsets 30 to 37, then returns to where writing had
// stopped. Without the second seek the next record would land on the store name and what follows
// it.
void ReplayWriter::setWindowSize(uint32_t widthPx, uint32_t heightPx) {
    if (!file_ || failed_) return;
    const long end = std::ftell(file_);
    buffer_.clear();
    putLittle(buffer_, widthPx);
    putLittle(buffer_, heightPx);
    if (std::fseek(file_, static_cast<long>(kWindowSizeAt), SEEK_SET) == 0) write(buffer_);
    std::fseek(file_, end, SEEK_SET);
}

// Call this before frame() for the same frame: `frame` must equal the number of frame records
// written so far, or parsing fails. The same holds for focus, idle and host.
void ReplayWriter::input(uint32_t frame, const engine::InputEvent& event) {
    buffer_.clear();
    putU8(buffer_, kInput);
    putLittle(buffer_, frame);
    putU8(buffer_, static_cast<uint8_t>(event.kind));
    putU8(buffer_, static_cast<uint8_t>(event.phase));
    putU8(buffer_, static_cast<uint8_t>(event.origin));
    putU8(buffer_, static_cast<uint8_t>(event.key));
    putLittle(buffer_, static_cast<int32_t>(event.id));
    putF32(buffer_, event.pixel.x);
    putF32(buffer_, event.pixel.y);
    write(buffer_);
}

void ReplayWriter::focus(uint32_t frame, bool inFront) {
    buffer_.clear();
    putU8(buffer_, kFocus);
    putLittle(buffer_, frame);
    putU8(buffer_, inFront ? 1 : 0);
    write(buffer_);
}

void ReplayWriter::idle(uint32_t frame, double seconds) {
    buffer_.clear();
    putU8(buffer_, kIdle);
    putLittle(buffer_, frame);
    // Kept as a 64-bit pattern, so the replay sleeps for exactly the recorded time.
    putLittle(buffer_, std::bit_cast<uint64_t>(seconds));
    write(buffer_);
}

void ReplayWriter::host(const HostEvent& event) {
    buffer_.clear();
    putU8(buffer_, kHost);
    putLittle(buffer_, event.frame);
    putU8(buffer_, static_cast<uint8_t>(event.kind));
    putU8(buffer_, event.duringCall ? 1 : 0);
    putString(buffer_, event.answer, true);
    write(buffer_);
}

// Carries no index; its position among the frame records is its number. Writing it closes the
// frame, so later input belongs to the next one.
void ReplayWriter::frame(float dt) {
    buffer_.clear();
    putU8(buffer_, kFrame);
    putF32(buffer_, dt);
    write(buffer_);
}

// Goes after the frame() call it describes, with that frame's index: 0 after the first call.
void ReplayWriter::checkpoint(uint32_t frame, uint64_t hash) {
    buffer_.clear();
    putU8(buffer_, kCheckpoint);
    putLittle(buffer_, frame);
    putLittle(buffer_, hash);
    write(buffer_);
}

// `frames` must equal the number of frame() calls, as the parser compares the two.
bool ReplayWriter::finish(uint32_t frames, uint64_t hash) {
    buffer_.clear();
    putU8(buffer_, kEnd);
    putLittle(buffer_, frames);
    putLittle(buffer_, hash);
    write(buffer_);
    // Closing flushes buffered bytes, so a full disk may show up only here. The failure flag is
    // tested last so that the file is closed even after an earlier error, which has already been
    // logged.
    if (file_ && std::fclose(file_) != 0 && !failed_) {
        engine::log("replay %s: cannot write: %s", path_.c_str(), std::strerror(errno));
        failed_ = true;
    }
    // Keeps the destructor from closing the file a second time.
    file_ = nullptr;
    return !failed_;
}

// After the first failure further writes are skipped, which gives one log line per recording and
// adds nothing after a gap. Callers learn of it from the result of open or finish.
void ReplayWriter::write(const std::vector<uint8_t>& bytes) {
    if (!file_ || failed_) return;
    if (std::fwrite(bytes.data(), 1, bytes.size(), file_) != bytes.size()) {
        engine::log("replay %s: cannot write: %s", path_.c_str(), std::strerror(errno));
        failed_ = true;
    }
}
