// SoundEngine: background music and sound effects over SDL_mixer, one instance for the run.
// Sounds are resources found through FileUtils. The audio device and the mixer open when a
// sound is first played or preloaded, so a game that plays nothing opens no device; the device
// is paused while nothing plays. A missing or undecodable sound logs one line (once per file)
// and stays silent. Every call is written to a small ring of records, so tests can see it.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <unordered_map>
#include <unordered_set>
#include <vector>

struct Mix_Chunk;
typedef struct _Mix_Music Mix_Music;

namespace engine {

class SoundEngine {
public:
    /// The one sound engine (made on the first call; the device opens on the first sound).
    static SoundEngine* shared();
    /// The sound engine if one has been made, else null (calls that need none make none).
    static SoundEngine* existing();

    /// Opens the audio device and the mixer unless they are open; true when they are. After a
    /// failure (logged once) the engine stays silent until shutdown().
    bool openDevice();
    /// True when the audio device and the mixer are open.
    bool isOpen() const { return open_; }
    /// Pauses the audio device when nothing plays, so no mixing runs; the next sound resumes
    /// it. Cheap: a window's loop calls it before it waits.
    void pauseDeviceWhenSilent();
    /// True while the audio device is open and paused.
    bool isDevicePaused() const { return open_ && devicePaused_; }

    /// Plays `file` as the background music, from its start, looped forever when `loop`.
    void playBackgroundMusic(const std::string& file, bool loop);
    /// Stops the music; its data stays loaded so the same track starts again at once.
    void stopBackgroundMusic();
    /// Pauses the music where it is.
    void pauseBackgroundMusic();
    /// Resumes paused music.
    void resumeBackgroundMusic();
    /// True while music plays (not paused, not stopped, not finished).
    bool isBackgroundMusicPlaying();
    /// Background-music volume 0..1 (clamped; not-a-number is ignored).
    void setBackgroundMusicVolume(float volume);
    float backgroundMusicVolume() const { return musicVolume_; }

    /// Plays the effect `file` once; returns its mixer channel, or -1 when nothing plays.
    int playEffect(const std::string& file);
    /// As playEffect; when every channel is busy, takes over the one playing the lowest
    /// priority below `priority`.
    int playEffect(const std::string& file, int priority);
    /// Loads the effect ahead of its first use.
    void preloadEffect(const std::string& file);
    /// Stops the effect wherever it plays and frees its data.
    void unloadEffect(const std::string& file);
    /// Pauses, resumes or stops every playing effect.
    void pauseAllEffects();
    void resumeAllEffects();
    void stopAllEffects();
    /// True while any effect channel is playing.
    bool isAnyEffectPlaying();
    /// Effects volume 0..1 (clamped; not-a-number is ignored).
    void setEffectsVolume(float volume);
    float effectsVolume() const { return effectsVolume_; }

    /// The recent calls, oldest first, e.g. "music title.mp3 loop", "effect Select.mp3".
    std::vector<std::string> record() const;
    /// How many records contain `text`.
    int recordCount(const std::string& text) const;
    /// Empties the record.
    void clearRecord();

    /// Stops everything, frees every sound and closes the mixer and the audio device; the next
    /// shared() makes a fresh engine. Call it before anything else closes SDL audio.
    static void shutdown();

    static constexpr int kChannels = 16;
    static constexpr std::size_t kRecordLines = 256;
    static constexpr std::size_t kRecordChars = 160;

private:
    SoundEngine() = default;
    ~SoundEngine();
    /// True when the mixer is open, opening it if need be; resumes a paused device.
    bool ready();
    /// False, after dropping every handle, when the mixer was closed under the engine.
    bool live();
    /// Resumes a paused device.
    void wake();
    void pauseDevice(bool paused);
    void note(const char* format, ...) __attribute__((format(printf, 2, 3)));
    Mix_Chunk* effectData(const std::string& file);
    /// Reads a sound resource; false (logged once per file) when it is missing.
    bool readSound(const std::string& file, std::vector<uint8_t>& bytes);
    void reportUndecodable(const std::string& file);

    bool audioStarted_ = false;  // SDL audio and the decoders are started (until destruction)
    bool open_ = false;
    bool openFailed_ = false;
    bool devicePaused_ = false;
    uint32_t device_ = 0;  // the mixer's SDL audio device; 0 when it could not be told
    Mix_Music* music_ = nullptr;
    std::string musicFile_;           // the file music_ was loaded from
    std::vector<uint8_t> musicData_;  // the encoded track the mixer streams from
    float musicVolume_ = 1.0f;
    float effectsVolume_ = 1.0f;
    std::unordered_map<std::string, Mix_Chunk*> effects_;
    std::unordered_set<std::string> missing_;  // files already reported missing
    std::array<int, kChannels> channelPriority_{};
    std::array<std::array<char, kRecordChars>, kRecordLines> ring_{};
    std::size_t ringNext_ = 0;
    std::size_t ringSize_ = 0;
};

}  // namespace engine
