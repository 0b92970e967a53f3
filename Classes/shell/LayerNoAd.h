// LayerNoAd: the base of the loading screen; a FramedLayer under its own name.
#pragma once

#include "shell/FramedLayer.h"

class LayerNoAd : public FramedLayer {
public:
    /// A new framed layer (autoreleased).
    static LayerNoAd* create();
};
