/*
 * Derives two rectangles just outside the design frame from borderSize and fills them on each
 * draw, so a new borderSize shows without further calls.
 */
#include "shell/KoBlackBorders.h"

#include "engine/render/Renderer.h"
#include "shell/FramedLayer.h"

KoBlackBorders* KoBlackBorders::node() {
    return engine::create<KoBlackBorders>();
}

std::array<KoBlackBorders::Quad, 2> KoBlackBorders::bars() const {
    const float w = FramedLayer::kDesignWidth;
    const float h = FramedLayer::kDesignHeight;
    const float bx = borderSize.x;
    const float by = borderSize.y;
    // A side margin takes precedence and the y size is then ignored: x = 10 gives bars from -10 to
    // 0 and from 320 to 330.
    if (bx != 0.0f) {
        return {
            {{{{0, 0}, {-bx, 0}, {-bx, h}, {0, h}}}, {{{w, 0}, {w + bx, 0}, {w + bx, h}, {w, h}}}}};
    }
    return {{{{{0, 0}, {0, -by}, {w, -by}, {w, 0}}}, {{{0, h}, {0, h + by}, {w, h + by}, {w, h}}}}};
}

void KoBlackBorders::draw(engine::Renderer& renderer, const engine::AffineTransform& nodeToWorld) {
    for (const Quad& bar : bars()) {
        renderer.drawPolygon(nodeToWorld, bar.data(), bar.size(), engine::Color4B{0, 0, 0, 255});
    }
}
