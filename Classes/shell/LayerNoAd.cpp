/*
 * Makes a plain framed layer through the engine's create template.
 */
#include "shell/LayerNoAd.h"

LayerNoAd* LayerNoAd::create() {
    return engine::create<LayerNoAd>();
}
