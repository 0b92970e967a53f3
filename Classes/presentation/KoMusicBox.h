// KoMusicBox: the one way the game plays sound. It chooses the background track by type and
// never restarts the track already asked for; effects are fire and forget. Everything goes to
// the engine's sound engine.
#pragma once

#include <cstdint>

#include "common/SharedInstance.h"
#include "engine/core/Ref.h"

enum MUSIC_TYPE : int32_t {
    MUSIC_NONE = 0,
    MUSIC_TITLE = 1,
    MUSIC_THEME1 = 2,
    MUSIC_THEME2 = 3,
    MUSIC_THEME3 = 4,
    MUSIC_THEME4 = 5,
    MUSIC_THEME5 = 6,
};

class KoMusicBox : public engine::Ref {
public:
    /// The single instance, created on the first call with no track.
    static KoMusicBox* sharedEngine();
    bool init() { return true; }

    /// Starts the track of `type` unless it is the one last asked for; unknown types log once.
    void playBackgroundMusic(MUSIC_TYPE type, bool loop);
    /// Stops the track (its data stays loaded); the next request starts from the beginning.
    void stopBackgroundMusic();
    /// Plays the effect `file` once.
    void playEffect(const char* file);
    /// Plays the effect `file` once with `priority` (the landing sound uses 99).
    void playEffect(const char* file, int32_t priority);
    /// Loads the effect `file` ahead of its first use.
    void preloadEffect(const char* file);
    /// Music volume, 0.0 to 1.0.
    void setBackgroundMusicVolume(float volume);
    /// Effects volume, 0.0 to 1.0.
    void setEffectsVolume(float volume);

    MUSIC_TYPE currentMusic = MUSIC_NONE;  // the track last asked for; MUSIC_NONE when stopped

private:
    friend class SharedInstance<KoMusicBox>;
    KoMusicBox() = default;
};
