// LayerWithAd: the base of almost every screen; a FramedLayer under its own name.
#pragma once

#include "shell/FramedLayer.h"

class LayerWithAd : public FramedLayer {
public:
    /// A new framed layer (autoreleased).
    static LayerWithAd* create();
};
