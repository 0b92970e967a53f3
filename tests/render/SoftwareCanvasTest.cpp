// The software canvas against SDL's own software renderer, which drew every frame before it:
// the same scene drawn by both gives the same pixels where SDL draws right (upright sprites
// scaled, tinted, faded, additive; opaque pictures; plain fills), and where SDL does not (it
// shifts a mirrored or turned sprite by up to a texel and seams its diagonals, and misplaces the
// texture of a clipped, scaled one) the canvas is held to what is right: a mirrored sprite is the
// mirror image, a clipped one the unclipped one cut, a turned one the turned picture.
#include <SDL.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <functional>
#include <memory>
#include <set>
#include <string>
#include <tuple>

#include "engine/core/Node.h"
#include "engine/render/ClipNode.h"
#include "engine/render/DrawNode.h"
#include "engine/render/Renderer.h"
#include "engine/render/Sprite.h"
#include "engine/render/Texture.h"

using namespace engine;

namespace {

constexpr int kSize = 160;

// A picture of `width` x `height` painted by `paint(x, y)` (y from the top, 0xAARRGGBB).
template <class Paint>
Texture* picture(int width, int height, Paint paint) {
    SDL_Surface* surface =
        SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_ARGB8888);
    for (int y = 0; y < height; ++y) {
        auto* row = reinterpret_cast<uint32_t*>(static_cast<uint8_t*>(surface->pixels) +
                                                y * surface->pitch);
        for (int x = 0; x < width; ++x) row[x] = paint(x, y);
    }
    return Texture::createWithSurface(surface);
}

// 24 x 16, showing which way it is drawn: four quadrants of different colours, a horizontal
// gradient, alpha from 0 at the border through half to full in the middle.
uint32_t markedTexel(int x, int y) {
    const uint32_t r = x < 12 ? 230 : 40, g = y < 8 ? 200 : 30, b = 10 * x;
    const bool border = x == 0 || y == 0 || x == 23 || y == 15;
    const bool middle = x >= 6 && x < 18 && y >= 4 && y < 12;
    const uint32_t a = border ? 0 : middle ? 255 : 128;
    return a << 24 | r << 16 | g << 8 | b;
}
Texture* markedPicture() {
    return picture(24, 16, markedTexel);
}
// The same picture turned a quarter clockwise (16 x 24).
Texture* markedPictureTurned() {
    return picture(16, 24, [](int x, int y) { return markedTexel(y, 15 - x); });
}
// Opaque, 16 colours; stretched over the canvas as a background.
Texture* opaqueBackground() {
    return picture(4, 4, [](int x, int y) {
        return 0xFF000000u | static_cast<uint32_t>(60 * x) << 16 | (60 * y) << 8 | 90;
    });
}
// Opaque, one colour.
Texture* plainPicture(uint32_t argb) {
    return picture(8, 8, [argb](int, int) { return argb; });
}

struct Look {
    float scaleX = 4.0f, scaleY = 4.0f, rotation = 0.0f;
    bool flipX = false, flipY = false;
    Color3B color{255, 255, 255};
    uint8_t opacity = 255;
    BlendMode blend = BlendMode::Normal;
    bool clipped = false;  // to kClip
};

// A clip rectangle of the canvas (x, y from the lower left, width, height).
constexpr int kClip[4] = {37, 45, 71, 58};

// The picture as a sprite in `look`, centred at (80, 80), over the background if there is one.
Node* spriteScene(Texture* texture, const Look& look, Texture* background) {
    Node* root = Node::create();
    if (background) {
        Sprite* back = Sprite::createWithTexture(background);
        back->setScale(kSize / 4.0f);
        back->setPosition(kSize / 2.0f, kSize / 2.0f);
        root->addChild(back);
    }
    Node* parent = root;
    if (look.clipped) {
        ClipNode* clip = ClipNode::create();
        clip->setClipRect(kClip[0], kClip[1], kClip[2], kClip[3]);
        root->addChild(clip);
        parent = clip;
    }
    Sprite* sprite = Sprite::createWithTexture(texture);
    sprite->setPosition(80.0f, 80.0f);
    sprite->setScaleX(look.scaleX);
    sprite->setScaleY(look.scaleY);
    sprite->setRotation(look.rotation);
    sprite->setFlippedX(look.flipX);
    sprite->setFlippedY(look.flipY);
    sprite->setColor(look.color);
    sprite->setOpacity(look.opacity);
    sprite->setBlendMode(look.blend);
    parent->addChild(sprite);
    return root;
}

// SDL's scale quality for the textures SDL makes meanwhile ("0" nearest, "1" linear); the hint
// is put back as it was (a window sets it for the whole process).
class ScaleQuality {
public:
    explicit ScaleQuality(const char* quality) {
        const char* hint = SDL_GetHint(SDL_HINT_RENDER_SCALE_QUALITY);
        wasSet_ = hint != nullptr;
        was_ = hint ? hint : "";
        SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, quality);
    }
    ~ScaleQuality() {
        if (wasSet_) {
            SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, was_.c_str());
        } else {
            SDL_ResetHint(SDL_HINT_RENDER_SCALE_QUALITY);
        }
    }

private:
    std::string was_;
    bool wasSet_;
};

// One surface drawn by SDL's software renderer, one by the software canvas.
class BothRenderers {
public:
    BothRenderers()
        : sdlSurface_(newSurface()),
          ownSurface_(newSurface()),
          sdl_(SDL_CreateSoftwareRenderer(sdlSurface_)),
          bySdl_(std::make_unique<Renderer>(sdl_, kSize, kSize)),
          byCanvas_(std::make_unique<Renderer>(ownSurface_)) {}
    ~BothRenderers() {
        bySdl_.reset();
        byCanvas_.reset();
        SDL_DestroyRenderer(sdl_);
        SDL_FreeSurface(sdlSurface_);
        SDL_FreeSurface(ownSurface_);
    }

    /// The scene drawn by SDL; `scene` is called once for each renderer (a texture goes to one
    /// kind of renderer only).
    Pixels bySdl(const std::function<Node*()>& scene) { return draw(*bySdl_, scene); }
    Pixels byCanvas(const std::function<Node*()>& scene) { return draw(*byCanvas_, scene); }
    void smoothScaling() { byCanvas_->setSmoothScaling(true); }
    int sdlDrawCalls() const { return bySdl_->drawCallCount(); }
    int canvasDrawCalls() const { return byCanvas_->drawCallCount(); }

private:
    static SDL_Surface* newSurface() {
        return SDL_CreateRGBSurfaceWithFormat(0, kSize, kSize, 32, SDL_PIXELFORMAT_ARGB8888);
    }
    static Pixels draw(Renderer& renderer, const std::function<Node*()>& scene) {
        RefPtr<Node> root(scene());
        renderer.drawScene(root.get());
        return renderer.readPixels();
    }

    SDL_Surface* sdlSurface_;
    SDL_Surface* ownSurface_;
    SDL_Renderer* sdl_;
    std::unique_ptr<Renderer> bySdl_;
    std::unique_ptr<Renderer> byCanvas_;
};

// Pixels whose largest colour difference is over `tolerance`.
int pixelsApart(const Pixels& a, const Pixels& b, int tolerance = 1) {
    int n = 0;
    for (size_t i = 0; i < a.data.size(); ++i) {
        const Color4B p = a.data[i], q = b.data[i];
        n += std::max({std::abs(p.r - q.r), std::abs(p.g - q.g), std::abs(p.b - q.b)}) > tolerance;
    }
    return n;
}

// Mean absolute difference over every colour channel.
double meanDifference(const Pixels& a, const Pixels& b) {
    long total = 0;
    for (size_t i = 0; i < a.data.size(); ++i) {
        const Color4B p = a.data[i], q = b.data[i];
        total += std::abs(p.r - q.r) + std::abs(p.g - q.g) + std::abs(p.b - q.b);
    }
    return static_cast<double>(total) / (3.0 * static_cast<double>(a.data.size()));
}

Pixels mirrored(const Pixels& pixels, bool leftToRight) {
    Pixels out = pixels;
    for (int y = 0; y < pixels.height; ++y) {
        for (int x = 0; x < pixels.width; ++x) {
            const int fromX = leftToRight ? pixels.width - 1 - x : x;
            const int fromY = leftToRight ? y : pixels.height - 1 - y;
            out.data[static_cast<size_t>(y) * pixels.width + x] =
                pixels.data[static_cast<size_t>(fromY) * pixels.width + fromX];
        }
    }
    return out;
}

struct SdlCase {
    const char* name;
    Look look;
    int apart;  // pixels allowed to differ by more than one level
};

const SdlCase kLikeSdl[] = {
    {"magnified", {}, 0},
    {"shrunk", {.scaleX = 0.5f, .scaleY = 0.5f}, 0},
    {"stretched", {.scaleX = 5.0f, .scaleY = 2.0f}, 0},
    {"tinted", {.color = {255, 128, 40}}, 0},
    {"faded", {.opacity = 90}, 0},
    {"tinted and faded", {.color = {90, 200, 255}, .opacity = 160}, 0},
    {"additive", {.blend = BlendMode::Additive}, 0},
    {"additive, tinted and faded",
     {.color = {255, 180, 90}, .opacity = 140, .blend = BlendMode::Additive},
     0},
    // At a scale that puts texel edges between pixel centres, SDL samples from a pixel's
    // left edge and the canvas from its centre: some columns and rows of edges move by one.
    {"magnified by 4.5", {.scaleX = 4.5f, .scaleY = 4.5f}, 1100},
    {"shrunk by 0.75", {.scaleX = 0.75f, .scaleY = 0.75f}, 80},
};

}  // namespace

TEST(SoftwareCanvas, DrawsUprightSpritesAsSdlDoes) {
    const ScaleQuality nearest("0");
    for (const SdlCase& c : kLikeSdl) {
        SCOPED_TRACE(c.name);
        BothRenderers both;
        auto scene = [&] { return spriteScene(markedPicture(), c.look, opaqueBackground()); };
        const Pixels expected = both.bySdl(scene);
        const Pixels drawn = both.byCanvas(scene);
        EXPECT_LE(pixelsApart(expected, drawn), c.apart);
        EXPECT_LT(meanDifference(expected, drawn), 1.0);
        EXPECT_EQ(both.canvasDrawCalls(), both.sdlDrawCalls());
        const Pixels background = both.bySdl(
            [] { return spriteScene(markedPicture(), {.opacity = 0}, opaqueBackground()); });
        EXPECT_GT(pixelsApart(expected, background, 0), 60);  // the sprite shows
    }
}

TEST(SoftwareCanvas, CopiesOpaquePicturesAndFillsAsSdlDoes) {
    const ScaleQuality nearest("0");
    BothRenderers both;
    auto scene = [] {
        Node* root = spriteScene(plainPicture(0xFF20A0E0u),
                                 {.scaleX = 6.0f, .scaleY = 3.0f, .color = {255, 100, 200}},
                                 opaqueBackground());
        DrawNode* fills = DrawNode::create();
        fills->drawSolidRect({10, 10}, {60, 40}, {1.0f, 0.5f, 0.25f, 0.5f});
        const Point triangle[] = {{100, 20}, {150, 30}, {120, 70}};
        fills->drawPolygon(triangle, 3, {0.2f, 1.0f, 0.4f, 1.0f});
        root->addChild(fills);
        return root;
    };
    const Pixels expected = both.bySdl(scene);
    const Pixels drawn = both.byCanvas(scene);
    EXPECT_LE(pixelsApart(expected, drawn), 40);  // the triangle's slanted edges
    EXPECT_LT(meanDifference(expected, drawn), 0.2);
}

TEST(SoftwareCanvas, DrawsAMirroredSpriteAsTheMirrorImage) {
    for (auto [leftToRight, smooth] : {std::pair{true, false}, std::pair{false, false},
                                       std::pair{true, true}, std::pair{false, true}}) {
        SCOPED_TRACE(leftToRight ? "x" : "y");
        SCOPED_TRACE(smooth ? "smooth" : "nearest");
        BothRenderers both;
        if (smooth) both.smoothScaling();
        const Pixels upright =
            both.byCanvas([] { return spriteScene(markedPicture(), {}, nullptr); });
        const Look flipped{.flipX = leftToRight, .flipY = !leftToRight};
        const Pixels drawn =
            both.byCanvas([&] { return spriteScene(markedPicture(), flipped, nullptr); });
        EXPECT_EQ(pixelsApart(drawn, mirrored(upright, leftToRight), 0), 0);
        EXPECT_GT(pixelsApart(drawn, upright, 0), 1000);
        // A negative scale mirrors the same way.
        const Look negative{.scaleX = leftToRight ? -4.0f : 4.0f,
                            .scaleY = leftToRight ? 4.0f : -4.0f};
        const Pixels scaled =
            both.byCanvas([&] { return spriteScene(markedPicture(), negative, nullptr); });
        EXPECT_EQ(pixelsApart(scaled, drawn, 0), 0);
    }
}

TEST(SoftwareCanvas, ClipsASpriteToTheUnclippedOneCut) {
    BothRenderers both;
    const Pixels unclipped = both.byCanvas([] {
        return spriteScene(markedPicture(), {.scaleX = 4.5f, .scaleY = 4.5f}, opaqueBackground());
    });
    const Pixels background = both.byCanvas(
        [] { return spriteScene(markedPicture(), {.opacity = 0}, opaqueBackground()); });
    const Pixels clipped = both.byCanvas([] {
        return spriteScene(markedPicture(), {.scaleX = 4.5f, .scaleY = 4.5f, .clipped = true},
                           opaqueBackground());
    });
    int outside = 0, inside = 0;
    for (int y = 0; y < kSize; ++y) {
        for (int x = 0; x < kSize; ++x) {
            const bool in = x >= kClip[0] && x < kClip[0] + kClip[2] && y >= kClip[1] &&
                            y < kClip[1] + kClip[3];
            const Color4B want = in ? unclipped.at(x, y) : background.at(x, y);
            (in ? inside : outside) += !(clipped.at(x, y) == want);
        }
    }
    EXPECT_EQ(inside, 0);
    EXPECT_EQ(outside, 0);
}

TEST(SoftwareCanvas, DrawsATurnedSpriteAsTheTurnedPicture) {
    const ScaleQuality nearest("0");
    BothRenderers both;
    const Pixels expected =
        both.bySdl([] { return spriteScene(markedPictureTurned(), {}, opaqueBackground()); });
    const Pixels drawn = both.byCanvas(
        [] { return spriteScene(markedPicture(), {.rotation = 90}, opaqueBackground()); });
    EXPECT_EQ(pixelsApart(expected, drawn), 0);
    // At any angle, near SDL's (which samples a little differently) ...
    const Look turned{.rotation = 30, .color = {200, 255, 120}, .opacity = 200};
    EXPECT_LT(meanDifference(both.bySdl([&] {
                  return spriteScene(markedPicture(), turned, opaqueBackground());
              }),
                             both.byCanvas([&] {
                                 return spriteScene(markedPicture(), turned, opaqueBackground());
                             })),
              3.0);
}

TEST(SoftwareCanvas, DrawsEachPixelOfATurnedSpriteOnce) {
    // A half-transparent plain picture turned and blended: a pixel on the diagonal between the
    // two triangles drawn twice (or not at all) would stand out.
    for (BlendMode blend : {BlendMode::Normal, BlendMode::Additive}) {
        BothRenderers both;
        const Pixels drawn = both.byCanvas([blend] {
            Node* root = Node::create();
            Sprite* sprite = Sprite::createWithTexture(plainPicture(0x80FFFFFFu));
            sprite->setPosition(80.3f, 79.1f);
            sprite->setScale(12.7f);
            sprite->setRotation(33.0f);
            sprite->setBlendMode(blend);
            root->addChild(sprite);
            return root;
        });
        std::set<std::tuple<int, int, int>> colours;
        for (const Color4B& c : drawn.data) colours.insert({c.r, c.g, c.b});
        EXPECT_EQ(colours.size(), 2u);  // black, and the sprite's one colour
    }
}

TEST(SoftwareCanvas, SmoothScalingBlendsNeighbouringTexelsAsSdlLinearDoes) {
    const ScaleQuality linear("1");
    struct SmoothCase {
        const char* name;
        Look look;
        int farApart;  // pixels allowed to differ by more than 24 levels
    };
    const SmoothCase cases[] = {
        {"magnified", {}, 0},
        {"stretched, tinted and faded",
         {.scaleX = 3.3f, .scaleY = 5.1f, .color = {255, 120, 60}, .opacity = 180},
         0},
        {"additive", {.blend = BlendMode::Additive}, 0},
        {"shrunk", {.scaleX = 0.6f, .scaleY = 0.6f}, 100},  // SDL weighs a little differently
    };
    for (const SmoothCase& c : cases) {
        SCOPED_TRACE(c.name);
        BothRenderers both;
        auto scene = [&] { return spriteScene(markedPicture(), c.look, opaqueBackground()); };
        const Pixels nearest = both.byCanvas(scene);
        both.smoothScaling();
        const Pixels expected = both.bySdl(scene);
        const Pixels drawn = both.byCanvas(scene);
        EXPECT_LE(pixelsApart(expected, drawn, 24), c.farApart);
        EXPECT_LT(meanDifference(expected, drawn), 0.6);
        EXPECT_GT(pixelsApart(drawn, nearest), 200);  // it does blend
    }
}

TEST(SoftwareCanvas, SmoothScalingCopiesAPictureDrawnAtItsOwnSize) {
    // A scale of one but for rounding, off the pixel grid: SDL copies the picture as it is,
    // and so does the canvas (a blend of neighbouring texels would blur it).
    const ScaleQuality linear("1");
    for (float scale : {1.0000001f, 0.9999999f, -1.0000001f}) {
        SCOPED_TRACE(scale);
        auto scene = [scale] {
            Node* root = spriteScene(markedPicture(), {.scaleX = scale, .scaleY = 1.0f}, nullptr);
            root->children().back()->setPosition(80.3f, 79.6f);
            return root;
        };
        BothRenderers both;
        const Pixels nearest = both.byCanvas(scene);
        both.smoothScaling();
        const Pixels drawn = both.byCanvas(scene);
        EXPECT_EQ(pixelsApart(drawn, nearest, 0), 0);
        if (scale > 0.0f) {
            EXPECT_EQ(pixelsApart(drawn, both.bySdl(scene)), 0);
        }
    }
}

TEST(SoftwareCanvas, SmoothCopiesDrawWhatSamplingAfreshDraws) {
    // A magnified picture at rest is drawn from a smooth copy once one is made; a sprite moving
    // over part of it has that part redrawn, frame after frame, as a fresh canvas draws it.
    const ScaleQuality linear("1");
    RefPtr<Node> root(
        spriteScene(markedPicture(), {.scaleX = 4.5f, .scaleY = 3.3f}, opaqueBackground()));
    Sprite* mover = Sprite::createWithTexture(plainPicture(0x80FF8000u));
    root->addChild(mover);
    auto newSurface = [] {
        return SDL_CreateRGBSurfaceWithFormat(0, kSize, kSize, 32, SDL_PIXELFORMAT_ARGB8888);
    };
    SDL_Surface* surface = newSurface();
    SDL_Surface* freshSurface = newSurface();
    {
        Renderer kept(surface);
        kept.setSmoothScaling(true);
        for (int frame = 0; frame < 6; ++frame) {
            SCOPED_TRACE(frame);
            mover->setPosition(40.0f + 13.0f * frame, 70.0f + 3.0f * frame);
            ASSERT_TRUE(kept.drawScene(root.get()));
            Renderer fresh(freshSurface);
            fresh.setSmoothScaling(true);
            fresh.drawScene(root.get());
            EXPECT_EQ(pixelsApart(kept.readPixels(), fresh.readPixels()), 0);
            EXPECT_EQ(fresh.smoothCopyPixels(), 0);  // not on the first frame
        }
        EXPECT_GT(kept.smoothCopyPixels(), 24 * 16 * 4 * 3);
    }
    SDL_FreeSurface(surface);
    SDL_FreeSurface(freshSurface);
}

TEST(SoftwareCanvas, TurnedTextureCoordinatesFarOutsideThePictureTakeItsEdgeTexels) {
    // A triangle laid with the picture over thousands of its widths (and across a NaN) reads
    // only the picture's own texels: those at its edges wherever the coordinates run past them.
    RefPtr<Texture> picture(plainPicture(0xFF3060C0u));
    SDL_Surface* surface =
        SDL_CreateRGBSurfaceWithFormat(0, kSize, kSize, 32, SDL_PIXELFORMAT_ARGB8888);
    {
        Renderer renderer(surface);
        for (float reach : {3.0f, 9000.0f, 1e9f, NAN}) {
            SCOPED_TRACE(reach);
            const Color4B white{255, 255, 255, 255};
            const TexturedVertex corners[] = {{{10, 10}, {-reach, -reach}, white},
                                              {{150, 30}, {reach, 0.5f}, white},
                                              {{40, 150}, {0.5f, reach}, white}};
            renderer.beginFrame();
            renderer.drawTriangles(picture.get(), BlendMode::Normal, AffineTransform::identity(),
                                   corners, 3);
            ASSERT_TRUE(renderer.endFrame());
            const Pixels drawn = renderer.readPixels();
            EXPECT_EQ(drawn.at(60, 60), (Color4B{0x30, 0x60, 0xC0, 255}));
            EXPECT_EQ(drawn.at(150, 150), (Color4B{0, 0, 0, 255}));
        }
    }
    SDL_FreeSurface(surface);
}
