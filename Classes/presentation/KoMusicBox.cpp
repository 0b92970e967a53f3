/*
 * Passes sound calls on to the shared sound engine and keeps one piece of state, the last music
 * type asked for. Music requests are compared with it first, while effect and volume calls go
 * straight through.
 */
#include "presentation/KoMusicBox.h"

#include "engine/core/Log.h"
#include "engine/sound/SoundEngine.h"

namespace {

// The file of each track, by MUSIC_TYPE; null where there is none.
const char* const kMusicFiles[] = {
    nullptr, "title.mp3", "th01.mp3", "th02.mp3", "th03.mp3", "th04.mp3", "th05.mp3",
};

}  // namespace

KoMusicBox* KoMusicBox::sharedEngine() {
    return SharedInstance<KoMusicBox>::get();
}

void KoMusicBox::playBackgroundMusic(MUSIC_TYPE type, bool loop) {
    if (type == currentMusic) return;
    // Recorded before the range check, so the same unknown type asked for again returns above and
    // adds no second log line.
    currentMusic = type;
    if (type < MUSIC_TITLE || type > MUSIC_THEME5) {
        engine::log("%s: %s Unknown music type! Fix me.", "playBackgroundMusic", "KoMusicBox");
        return;
    }
    // The type is the index: MUSIC_THEME1 is 2 and picks "th01.mp3", so table and enum must keep
    // the same order.
    engine::SoundEngine::shared()->playBackgroundMusic(kMusicFiles[type], loop);
}

void KoMusicBox::stopBackgroundMusic() {
    // Forgetting the type lets the same track pass the comparison in playBackgroundMusic and start
    // again.
    currentMusic = MUSIC_NONE;
    engine::SoundEngine::shared()->stopBackgroundMusic();
}

void KoMusicBox::playEffect(const char* file) {
    engine::SoundEngine::shared()->playEffect(file);
}

void KoMusicBox::playEffect(const char* file, int32_t priority) {
    engine::SoundEngine::shared()->playEffect(file, priority);
}

void KoMusicBox::preloadEffect(const char* file) {
    engine::SoundEngine::shared()->preloadEffect(file);
}

void KoMusicBox::setBackgroundMusicVolume(float volume) {
    engine::SoundEngine::shared()->setBackgroundMusicVolume(volume);
}

void KoMusicBox::setEffectsVolume(float volume) {
    engine::SoundEngine::shared()->setEffectsVolume(volume);
}
