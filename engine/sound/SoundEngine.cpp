/*
 * Plays one music track and overlapping short effects through SDL_mixer. The mixer opens on the
 * first request for a sound; calls that only adjust or stop playback check live() and skip the
 * mixer when it is closed. Decoded effects stay in a map by file name until unloaded or the mixer
 * closes, while a single music track is held at a time. A pause call that leaves nothing sounding
 * also pauses the output device, and ready() or a resume wakes it. Requests leave text lines in a
 * ring buffer that record() reads back.
 */
#include "engine/sound/SoundEngine.h"

#include <SDL.h>
#include <SDL_mixer.h>

#include <algorithm>
#include <cmath>
#include <cstdarg>
#include <cstdio>
#include <cstring>

#include "engine/core/Log.h"
#include "engine/files/FileUtils.h"

namespace engine {

namespace {

SoundEngine* instance = nullptr;

// MIX_MAX_VOLUME is 128, so 0.5 gives 64 and 0.7 (89.6) rounds to 90.
int mixerVolume(float volume) {
    return static_cast<int>(std::lround(volume * MIX_MAX_VOLUME));
}

// `volume` clamped to 0..1; a value that is not a number keeps `current`, with a log line.
float unitVolume(float volume, float current) {
    // Comes before the clamp, which would let a NaN through, as comparisons with it are false.
    if (std::isnan(volume)) {
        log("SoundEngine: a volume that is not a number was ignored");
        return current;
    }
    return std::clamp(volume, 0.0f, 1.0f);
}

// SDL_mixer does not tell which SDL audio device it opened: it is the one output device open
// in the process (0 when there is not exactly one).
uint32_t mixerDevice() {
    constexpr SDL_AudioDeviceID kFirstDevice = 2, kLastDevice = 32;  // 1 is SDL_OpenAudio's own
    SDL_AudioDeviceID found = 0;
    for (SDL_AudioDeviceID id = kFirstDevice; id <= kLastDevice; ++id) {
        if (SDL_GetAudioDeviceStatus(id) == SDL_AUDIO_STOPPED) continue;
        // With two devices open there is no telling which is the mixer's; the 0 makes pauseDevice
        // do nothing.
        if (found != 0) return 0;
        found = id;
    }
    return found;
}

}  // namespace

SoundEngine* SoundEngine::shared() {
    if (!instance) instance = new SoundEngine();
    return instance;
}

SoundEngine* SoundEngine::existing() {
    return instance;
}

void SoundEngine::shutdown() {
    delete instance;
    instance = nullptr;
}

SoundEngine::~SoundEngine() {
    // Playback stops and the sounds are freed while the mixer is still open; the music goes before
    // its bytes in musicData_, which are destroyed after this body.
    if (live()) {
        Mix_HaltChannel(-1);
        Mix_HaltMusic();
        for (auto& [file, chunk] : effects_) Mix_FreeChunk(chunk);
        if (music_) Mix_FreeMusic(music_);
        Mix_CloseAudio();
    }
    if (audioStarted_) {
        Mix_Quit();
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
    }
}

bool SoundEngine::live() {
    if (open_ && Mix_QuerySpec(nullptr, nullptr, nullptr) == 0) {
        // Someone closed the mixer without shutdown(): its channels are gone, so every handle
        // into it is dropped before anything can use one.
        log("SoundEngine: the mixer was closed under the sound engine; it opens again on the "
            "next sound");
        for (auto& [file, chunk] : effects_) Mix_FreeChunk(chunk);
        effects_.clear();
        if (music_) Mix_FreeMusic(music_);
        music_ = nullptr;
        musicFile_.clear();
        musicData_.clear();
        // The volumes are kept and openFailed_ is untouched, so openDevice can open the mixer anew
        // and apply them.
        open_ = devicePaused_ = false;
        device_ = 0;
    }
    return open_;
}

bool SoundEngine::openDevice() {
    // A failure is remembered, so later sounds do not try the device again or repeat the log line.
    if (live() || openFailed_) return open_;
    if (!audioStarted_) {
        if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
            log("SoundEngine: no audio: %s", SDL_GetError());
            openFailed_ = true;
            return false;
        }
        audioStarted_ = true;
        Mix_Init(MIX_INIT_MP3 | MIX_INIT_OGG);
    }
    if (Mix_OpenAudio(MIX_DEFAULT_FREQUENCY, MIX_DEFAULT_FORMAT, 2, 1024) != 0) {
        log("SoundEngine: the mixer did not open: %s", Mix_GetError());
        openFailed_ = true;
        return false;
    }
    Mix_AllocateChannels(kChannels);
    open_ = true;
    devicePaused_ = false;
    device_ = mixerDevice();
    // Volumes set while the mixer was closed were only stored; they reach it here.
    Mix_VolumeMusic(mixerVolume(musicVolume_));
    Mix_Volume(-1, mixerVolume(effectsVolume_));
    return true;
}

bool SoundEngine::ready() {
    if (!openDevice()) return false;
    wake();
    return true;
}

void SoundEngine::wake() {
    if (devicePaused_) pauseDevice(false);
}

void SoundEngine::pauseDevice(bool paused) {
    // Without a known device devicePaused_ stays false, and the mixer simply keeps running.
    if (device_ == 0) return;
    SDL_PauseAudioDevice(device_, paused ? 1 : 0);
    devicePaused_ = paused;
}

void SoundEngine::pauseDeviceWhenSilent() {
    if (!live() || devicePaused_) return;
    // Mix_Playing counts paused channels too: three playing with two paused means one is heard,
    // three with three means silence. Mix_PlayingMusic likewise stays true for paused music.
    const bool effectsPlay = Mix_Playing(-1) > Mix_Paused(-1);
    const bool musicPlays = Mix_PlayingMusic() && !Mix_PausedMusic();
    if (!effectsPlay && !musicPlays) pauseDevice(true);
}

bool SoundEngine::readSound(const std::string& file, std::vector<uint8_t>& bytes) {
    if (missing_.count(file)) return false;
    bytes = FileUtils::shared().readFile(file);  // logs the one missing-resource line
    // An empty file counts as missing as well, and the name is not read again by this engine.
    if (bytes.empty()) missing_.insert(file);
    return !bytes.empty();
}

void SoundEngine::reportUndecodable(const std::string& file) {
    missing_.insert(file);
    log("SoundEngine: cannot decode %s: %s", file.c_str(), Mix_GetError());
}

void SoundEngine::playBackgroundMusic(const std::string& file, bool loop) {
    if (!ready()) {
        note("music %s%s (no audio)", file.c_str(), loop ? " loop" : "");
        return;
    }
    if (!music_ || musicFile_ != file) {
        // The old music must be freed before readSound overwrites the bytes it streams from. If
        // the new file then fails, the old track is gone and nothing plays.
        Mix_HaltMusic();
        if (music_) Mix_FreeMusic(music_);
        music_ = nullptr;
        musicFile_.clear();
        // The mixer streams from musicData_, which therefore lives as long as music_.
        if (readSound(file, musicData_)) {
            music_ = Mix_LoadMUS_RW(
                SDL_RWFromConstMem(musicData_.data(), static_cast<int>(musicData_.size())), 1);
            if (!music_) reportUndecodable(file);
        }
        if (!music_) {
            musicData_.clear();
            note("music %s%s (missing)", file.c_str(), loop ? " loop" : "");
            return;
        }
        musicFile_ = file;
    }
    Mix_PlayMusic(music_, loop ? -1 : 0);
    note("music %s%s", file.c_str(), loop ? " loop" : "");
}

void SoundEngine::stopBackgroundMusic() {
    if (live()) Mix_HaltMusic();
    note("stop music");
}

void SoundEngine::pauseBackgroundMusic() {
    if (live()) Mix_PauseMusic();
    note("pause music");
    pauseDeviceWhenSilent();
}

void SoundEngine::resumeBackgroundMusic() {
    if (live() && Mix_PausedMusic()) {
        wake();
        Mix_ResumeMusic();
    }
    note("resume music");
}

bool SoundEngine::isBackgroundMusicPlaying() {
    return live() && Mix_PlayingMusic() && !Mix_PausedMusic();
}

void SoundEngine::setBackgroundMusicVolume(float volume) {
    musicVolume_ = unitVolume(volume, musicVolume_);
    if (live()) Mix_VolumeMusic(mixerVolume(musicVolume_));
    note("music volume %.2f", musicVolume_);
}

Mix_Chunk* SoundEngine::effectData(const std::string& file) {
    // Must come before the lookup: it can find the mixer closed and empty effects_. It also wakes
    // a paused device, even for a preload.
    if (!ready()) return nullptr;
    if (auto it = effects_.find(file); it != effects_.end()) return it->second;
    std::vector<uint8_t> bytes;
    if (!readSound(file, bytes)) return nullptr;
    // The effect is decoded in full here, so bytes may go at return, unlike the music's.
    Mix_Chunk* chunk =
        Mix_LoadWAV_RW(SDL_RWFromConstMem(bytes.data(), static_cast<int>(bytes.size())), 1);
    if (!chunk) {
        reportUndecodable(file);
        return nullptr;
    }
    effects_.emplace(file, chunk);
    return chunk;
}

int SoundEngine::playEffect(const std::string& file) {
    return playEffect(file, 0);
}

int SoundEngine::playEffect(const std::string& file, int priority) {
    char priorityText[24] = "";
    if (priority != 0) std::snprintf(priorityText, sizeof priorityText, " priority %d", priority);
    Mix_Chunk* chunk = effectData(file);
    if (!chunk) {
        note("effect %s%s (%s)", file.c_str(), priorityText, open_ ? "missing" : "no audio");
        return -1;
    }
    int channel = Mix_PlayChannel(-1, chunk, 0);
    if (channel < 0) {
        // Every channel is busy: take over the lowest-priority one below ours, if any.
        int lowest = -1;
        // Both comparisons are strict: with channels at 3, 1 and 1 and a priority of 2, the first
        // of the two at 1 is taken, and an effect never displaces one of equal priority.
        for (int c = 0; c < kChannels; ++c) {
            if (channelPriority_[c] < priority &&
                (lowest < 0 || channelPriority_[c] < channelPriority_[lowest])) {
                lowest = c;
            }
        }
        if (lowest >= 0) {
            Mix_HaltChannel(lowest);
            channel = Mix_PlayChannel(lowest, chunk, 0);
        }
    }
    if (channel < 0) {
        note("effect %s%s (no free channel)", file.c_str(), priorityText);
        return -1;
    }
    // The value stays after the effect ends; it is read only when no channel is free, when each
    // holds the priority of its latest effect.
    channelPriority_[channel] = priority;
    note("effect %s%s", file.c_str(), priorityText);
    return channel;
}

void SoundEngine::preloadEffect(const std::string& file) {
    bool loaded = effectData(file) != nullptr;
    note("preload %s%s", file.c_str(), loaded ? "" : (open_ ? " (missing)" : " (no audio)"));
}

void SoundEngine::unloadEffect(const std::string& file) {
    note("unload %s", file.c_str());
    if (!live()) return;
    auto it = effects_.find(file);
    if (it == effects_.end()) return;
    // Channels still using the chunk are halted before its memory is freed.
    for (int c = 0; c < kChannels; ++c) {
        if (Mix_GetChunk(c) == it->second) Mix_HaltChannel(c);
    }
    Mix_FreeChunk(it->second);
    effects_.erase(it);
}

void SoundEngine::pauseAllEffects() {
    if (live()) Mix_Pause(-1);
    note("pause effects");
    pauseDeviceWhenSilent();
}

void SoundEngine::resumeAllEffects() {
    if (live() && Mix_Paused(-1) > 0) {
        wake();
        Mix_Resume(-1);
    }
    note("resume effects");
}

void SoundEngine::stopAllEffects() {
    if (live()) Mix_HaltChannel(-1);
    note("stop effects");
}

bool SoundEngine::isAnyEffectPlaying() {
    // Paused effects count as playing here, whereas isBackgroundMusicPlaying leaves paused music
    // out.
    return live() && Mix_Playing(-1) > 0;
}

void SoundEngine::setEffectsVolume(float volume) {
    effectsVolume_ = unitVolume(volume, effectsVolume_);
    if (live()) Mix_Volume(-1, mixerVolume(effectsVolume_));
    note("effects volume %.2f", effectsVolume_);
}

void SoundEngine::note(const char* format, ...) {
    va_list args;
    va_start(args, format);
    // vsnprintf cuts a line that exceeds kRecordChars, terminator included; once the ring is full
    // the oldest line is overwritten.
    std::vsnprintf(ring_[ringNext_].data(), kRecordChars, format, args);
    va_end(args);
    ringNext_ = (ringNext_ + 1) % kRecordLines;
    ringSize_ = std::min(ringSize_ + 1, kRecordLines);
}

std::vector<std::string> SoundEngine::record() const {
    std::vector<std::string> lines;
    // Finds the oldest line: in a ring of 8 with ringNext_ at 2, a full ring starts at 2 and one
    // holding 2 lines at 0. Adding kRecordLines first keeps the difference from going below zero.
    std::size_t first = (ringNext_ + kRecordLines - ringSize_) % kRecordLines;
    for (std::size_t i = 0; i < ringSize_; ++i) {
        lines.emplace_back(ring_[(first + i) % kRecordLines].data());
    }
    return lines;
}

int SoundEngine::recordCount(const std::string& text) const {
    int count = 0;
    for (const std::string& line : record()) count += line.find(text) != std::string::npos;
    return count;
}

void SoundEngine::clearRecord() {
    ringNext_ = 0;
    ringSize_ = 0;
}

}  // namespace engine
