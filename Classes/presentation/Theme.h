// Theme: the animated layer over a level's background. Theme01 to Theme05 differ only in their
// number k: each shows the particles of "th0k.plist" (unless the player saves power) and plays
// the k-th theme track, looped, from entering the scene until leaving it.
#pragma once

#include "engine/core/Node.h"

template <int Number>
class Theme : public engine::Node {
public:
    static_assert(Number >= 1 && Number <= 5, "there are five themes");

    /// A new theme (autoreleased), or null when init fails.
    static Theme* node();

    /// Shows the particles unless the profile's power saving is on; answers true.
    bool init() override;
    /// Adds the theme's particle system at z-order 0.
    void showParticle();
    /// Starts the theme's track, then enters as a node does.
    void onEnter() override;
    /// Stops the music, then leaves as a node does.
    void onExit() override;
};

using Theme01 = Theme<1>;
using Theme02 = Theme<2>;
using Theme03 = Theme<3>;
using Theme04 = Theme<4>;
using Theme05 = Theme<5>;

extern template class Theme<1>;
extern template class Theme<2>;
extern template class Theme<3>;
extern template class Theme<4>;
extern template class Theme<5>;
