/*
 * Makes a plain framed layer through the engine's create template.
 */
#include "shell/LayerWithAd.h"

LayerWithAd* LayerWithAd::create() {
    return engine::create<LayerWithAd>();
}
