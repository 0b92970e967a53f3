/*
 * Builds a label with its width, alignment and font set before its text, and routes tweened values
 * to one scale axis by comparing the key's characters, so key must not be null.
 */
#include "presentation/KoLabelBMFont.h"

#include <cstring>

KoLabelBMFont* KoLabelBMFont::labelWithString(const char* text, const char* fntFile) {
    KoLabelBMFont* label = engine::create<KoLabelBMFont>();
    label->setWidth(-1.0f);
    label->setAlignment(engine::TextAlignment::Left);
    label->setFntFile(fntFile);
    label->setString(text);
    return label;
}

void KoLabelBMFont::updateTweenAction(float value, const char* key) {
    if (std::strcmp(key, "scaleX") == 0) {
        setScaleX(value);
    } else if (std::strcmp(key, "scaleY") == 0) {
        setScaleY(value);
    }
}
