/*
 * Implements the themes as one template whose number selects both the particle file and the music
 * track. Particles are decided once, at creation, while the music follows onEnter and onExit.
 */
#include "presentation/Theme.h"

#include "common/KoString.h"
#include "engine/particles/ParticleSystem.h"
#include "persistence/Player.h"
#include "presentation/KoMusicBox.h"

template <int Number>
Theme<Number>* Theme<Number>::node() {
    return engine::create<Theme>();
}

template <int Number>
bool Theme<Number>::init() {
    if (!Player::sharedPlayer()->isPowerSaving) showParticle();
    return true;
}

template <int Number>
void Theme<Number>::showParticle() {
    addChild(engine::ParticleSystem::create(KoString::stringWithFormat("th%02d.plist", Number)), 0);
}

template <int Number>
void Theme<Number>::onEnter() {
    // For theme 3 the sum is 2 + 3 - 1 = 4, which is MUSIC_THEME3; the theme tracks must stay
    // consecutive in the enum.
    KoMusicBox::sharedEngine()->playBackgroundMusic(
        static_cast<MUSIC_TYPE>(MUSIC_THEME1 + Number - 1), true);
    engine::Node::onEnter();
}

template <int Number>
void Theme<Number>::onExit() {
    KoMusicBox::sharedEngine()->stopBackgroundMusic();
    engine::Node::onExit();
}

// The member bodies exist only here, so each number used elsewhere needs its instantiation in this
// list.
template class Theme<1>;
template class Theme<2>;
template class Theme<3>;
template class Theme<4>;
template class Theme<5>;
