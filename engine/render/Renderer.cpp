// Renderer: records a frame into flat vertex/index arrays grouped into runs, compares it with
// the frame last sent, and replays it through SDL or the software canvas. The buffers are kept
// between frames, so a steady frame allocates nothing.
#include "engine/render/Renderer.h"

#include <SDL.h>
#include <SDL_image.h>

#include <algorithm>
#include <cmath>
#include <cstring>

#include "engine/core/Director.h"
#include "engine/core/Log.h"
#include "engine/core/Node.h"
#include "engine/files/FileUtils.h"
#include "engine/render/BitmapFont.h"
#include "engine/render/PixelCanvas.h"
#include "engine/render/SpriteFrameCache.h"
#include "engine/render/Texture.h"
#include "engine/render/TextureCache.h"

namespace engine {
namespace {

constexpr int kEmptyClip = -2;  // a clip with no area: nothing under it is drawn

SDL_BlendMode sdlBlend(BlendMode blend) {
    return blend == BlendMode::Additive ? SDL_BLENDMODE_ADD : SDL_BLENDMODE_BLEND;
}

CanvasBlend canvasBlend(SDL_BlendMode blend) {
    if (blend == SDL_BLENDMODE_NONE) return CanvasBlend::Copy;
    return blend == SDL_BLENDMODE_ADD ? CanvasBlend::Additive : CanvasBlend::Normal;
}

// True when a quad (bottom-left, bottom-right, top-left, top-right, in SDL pixels) lines up
// with the canvas but its texture does not run the same way (turned or mirrored).
bool turnsItsTexture(const SDL_Vertex* q) {
    auto same = [](float a, float b) { return std::fabs(a - b) < 0.5f; };
    bool upright = same(q[0].position.y, q[1].position.y) &&
                   same(q[2].position.y, q[3].position.y) &&
                   same(q[0].position.x, q[2].position.x) && same(q[1].position.x, q[3].position.x);
    bool sideways =
        same(q[0].position.x, q[1].position.x) && same(q[2].position.x, q[3].position.x) &&
        same(q[0].position.y, q[2].position.y) && same(q[1].position.y, q[3].position.y);
    if (!upright && !sideways) return false;  // drawn as triangles anyway
    bool texturePlain =
        q[0].tex_coord.x == q[2].tex_coord.x && q[1].tex_coord.x == q[3].tex_coord.x &&
        q[0].tex_coord.y == q[1].tex_coord.y && q[2].tex_coord.y == q[3].tex_coord.y;
    // Plain means: u grows with SDL x and v with SDL y, as a copy draws it.
    return !(upright && texturePlain &&
             (q[1].tex_coord.x - q[0].tex_coord.x) * (q[1].position.x - q[0].position.x) > 0.0f &&
             (q[0].tex_coord.y - q[2].tex_coord.y) * (q[0].position.y - q[2].position.y) > 0.0f);
}

}  // namespace

Color4B Pixels::at(int x, int y) const {
    if (x < 0 || y < 0 || x >= width || y >= height) return {0, 0, 0, 0};
    return data[static_cast<size_t>(height - 1 - y) * width + x];
}

// Encoded in memory first, so that a failure to write leaves no partial file. The buffer
// holds an incompressible picture's worst case with room to spare.
bool Pixels::savePng(const std::string& path) const {
    const size_t raw = static_cast<size_t>(width) * height * 4 + height;
    std::string png(std::min<size_t>(raw + raw / 4 + 65536, INT32_MAX), '\0');
    SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormatFrom(
        const_cast<Color4B*>(data.data()), width, height, 32, width * 4, SDL_PIXELFORMAT_ABGR8888);
    SDL_RWops* out = SDL_RWFromMem(png.data(), static_cast<int>(png.size()));
    std::string error;
    bool saved = surface && out && IMG_SavePNG_RW(surface, out, 0) == 0;
    if (saved) {
        png.resize(static_cast<size_t>(SDL_RWtell(out)));
        saved = FileUtils::writeFileReplacing(path, png, error);
    } else {
        error = SDL_GetError();
    }
    if (out) SDL_RWclose(out);
    if (surface) SDL_FreeSurface(surface);
    if (!saved) log("cannot save screenshot %s: %s", path.c_str(), error.c_str());
    return saved;
}

struct Renderer::Run {
    Texture* texture;     // null for plain fills
    uint64_t textureId;   // tells a new texture from an old one at the same address
    SDL_BlendMode blend;  // none for opaque pictures drawn at full opacity
    int clip;             // index into Frame::clips, -1 for none
    uint32_t firstVertex, vertexCount, firstIndex, indexCount;
};

struct Renderer::Frame {
    std::vector<Run> runs;
    std::vector<SDL_Vertex> vertices;
    std::vector<int> indices;  // relative to their run's first vertex
    std::vector<SDL_Rect> clips;

    void clear();
    /// The run the next shape goes into, opened when texture, blend or clip change.
    Run& runFor(Texture* texture, SDL_BlendMode blend, int clip);
    /// True when both frames hold the same runs (texture, blend, clip) and clips.
    bool sameRuns(const Frame& other) const;
    /// Adds to `areas` what differs from `other` (which has the same runs): each changed
    /// triangle, both then and now, and, where shapes came or went, those between the ones
    /// both frames start and end with alike.
    void addChanges(const Frame& other, ChangedAreas& areas) const;
};

void Renderer::Frame::clear() {
    runs.clear();
    vertices.clear();
    indices.clear();
    clips.clear();
}

bool Renderer::Frame::sameRuns(const Frame& other) const {
    if (runs.size() != other.runs.size() || clips.size() != other.clips.size()) return false;
    for (size_t i = 0; i < runs.size(); ++i) {
        const Run &a = runs[i], &b = other.runs[i];
        if (a.textureId != b.textureId || a.blend != b.blend || a.clip != b.clip) return false;
    }
    for (size_t i = 0; i < clips.size(); ++i) {
        if (!SDL_RectEquals(&clips[i], &other.clips[i])) return false;
    }
    return true;
}

void Renderer::Frame::addChanges(const Frame& other, ChangedAreas& areas) const {
    for (size_t r = 0; r < runs.size(); ++r) {
        const Run &run = runs[r], &was = other.runs[r];
        const SDL_Vertex* now = vertices.data() + run.firstVertex;
        const SDL_Vertex* before = other.vertices.data() + was.firstVertex;
        const int* nowCorners = indices.data() + run.firstIndex;
        const int* beforeCorners = other.indices.data() + was.firstIndex;
        // Triangle t of this frame and triangle u of the other are the same.
        auto same = [&](uint32_t t, uint32_t u) {
            for (uint32_t k = 0; k < 3; ++k) {
                if (std::memcmp(&now[nowCorners[3 * t + k]], &before[beforeCorners[3 * u + k]],
                                sizeof(SDL_Vertex)) != 0) {
                    return false;
                }
            }
            return true;
        };
        // The box around triangle t of `vertices` and `corners`, given to `areas`.
        auto add = [&areas](const SDL_Vertex* vertices, const int* corners, uint32_t t) {
            float x0 = INFINITY, y0 = INFINITY, x1 = -INFINITY, y1 = -INFINITY;
            for (uint32_t k = 3 * t; k < 3 * t + 3; ++k) {
                const SDL_FPoint p = vertices[corners[k]].position;
                x0 = std::min(x0, p.x), y0 = std::min(y0, p.y);
                x1 = std::max(x1, p.x), y1 = std::max(y1, p.y);
            }
            areas.add(x0, y0, x1, y1);
        };
        // The same triangles at the start and at the end are left out; what lies between
        // differs, then and now. A pixel outside it lies under the same triangles in the same
        // order as before.
        const uint32_t count = run.indexCount / 3, wasCount = was.indexCount / 3;
        uint32_t first = 0, last = count, wasLast = wasCount;
        while (first < std::min(count, wasCount) && same(first, first)) ++first;
        while (last > first && wasLast > first && same(last - 1, wasLast - 1)) --last, --wasLast;
        if (last - first == wasLast - first) {
            // As many shapes as before: the ones that changed, where they were and are.
            for (uint32_t t = first; t < last; ++t) {
                if (same(t, t)) continue;
                add(now, nowCorners, t);
                add(before, beforeCorners, t);
            }
            continue;
        }
        // Shapes came or went (particles, a text, a hidden sprite): all between, then and now.
        for (uint32_t t = first; t < last; ++t) add(now, nowCorners, t);
        for (uint32_t t = first; t < wasLast; ++t) add(before, beforeCorners, t);
    }
}

Renderer::Renderer(SDL_Renderer* sdl, int canvasWidth, int canvasHeight)
    : sdl_(sdl),
      canvasWidth_(canvasWidth),
      canvasHeight_(canvasHeight),
      frame_(std::make_unique<Frame>()),
      sent_(std::make_unique<Frame>()) {
    SDL_RendererInfo info;
    sdlSoftware_ =
        sdl && SDL_GetRendererInfo(sdl, &info) == 0 && (info.flags & SDL_RENDERER_SOFTWARE) != 0;
    keepsCanvas_ = sdlSoftware_;
    setViewTransform(AffineTransform::identity());
}

Renderer::Renderer(SDL_Surface* canvas)
    : canvas_(canvas),
      pixelCanvas_(std::make_unique<PixelCanvas>(canvas)),
      canvasWidth_(canvas->w),
      canvasHeight_(canvas->h),
      frame_(std::make_unique<Frame>()),
      sent_(std::make_unique<Frame>()),
      keepsCanvas_(true) {
    setViewTransform(AffineTransform::identity());
}

Renderer::~Renderer() {
    // Textures die with their SDL renderer; cached pictures must be loaded again for the next.
    if (sdl_) Texture::releaseAllOn(sdl_);
    TextureCache::shared().removeAll();
    SpriteFrameCache::shared().removeSpriteFrames();
    BitmapFont::removeAll();
}

void Renderer::setViewTransform(const AffineTransform& worldToCanvas) {
    view_ = worldToCanvas;
    AffineTransform flip{1.0f, 0.0f, 0.0f, -1.0f, 0.0f, static_cast<float>(canvasHeight_)};
    worldToSdl_ = flip.after(view_);
}

bool Renderer::setCanvas(SDL_Surface* canvas) {
    if (!pixelCanvas_ || canvas->w != canvasWidth_ || canvas->h != canvasHeight_) {
        log("Renderer: a %d x %d canvas cannot take the place of this one", canvas->w, canvas->h);
        return false;
    }
    canvas_ = canvas;
    pixelCanvas_->setTarget(canvas);
    invalidate();
    return true;
}

void Renderer::setSmoothScaling(bool smooth) {
    if (pixelCanvas_) pixelCanvas_->setSmoothScaling(smooth);
    invalidate();
}

bool Renderer::drawScene(Node* root) {
    beginFrame();
    if (root) root->visit(*this, AffineTransform::identity());
    return endFrame();
}

void Renderer::beginFrame() {
    frame_->clear();
    clipStack_.clear();
}

Renderer::Run& Renderer::Frame::runFor(Texture* texture, SDL_BlendMode blend, int clip) {
    uint64_t id = texture ? texture->id() : 0;
    if (runs.empty() || runs.back().textureId != id || runs.back().blend != blend ||
        runs.back().clip != clip) {
        auto first = static_cast<uint32_t>(vertices.size());
        auto firstIndex = static_cast<uint32_t>(indices.size());
        runs.push_back({texture, id, blend, clip, first, 0, firstIndex, 0});
    }
    return runs.back();
}

int Renderer::currentClip() const {
    return clipStack_.empty() ? -1 : clipStack_.back();
}

int Renderer::recordedRunCount() const {
    return static_cast<int>(frame_->runs.size());
}

void Renderer::appendVertex(const AffineTransform& toSdl, const TexturedVertex& vertex) {
    Point p = toSdl.apply(vertex.position);
    const Color4B& c = vertex.color;
    frame_->vertices.push_back(
        {{p.x, p.y}, {c.r, c.g, c.b, c.a}, {vertex.texCoord.x, vertex.texCoord.y}});
}

void Renderer::drawQuad(Texture* texture, BlendMode blend, const AffineTransform& nodeToWorld,
                        const TexturedVertex (&corners)[4]) {
    if (!texture || texture->empty()) return;
    if (!clipStack_.empty() && clipStack_.back() == kEmptyClip) return;
    AffineTransform toSdl = worldToSdl_.after(nodeToWorld);
    // An opaque picture at full opacity covers what is below: copying costs less than blending.
    bool covers = blend == BlendMode::Normal && texture->isOpaque() && corners[0].color.a == 255 &&
                  corners[1].color.a == 255 && corners[2].color.a == 255 &&
                  corners[3].color.a == 255;
    Run& run =
        frame_->runFor(texture, covers ? SDL_BLENDMODE_NONE : sdlBlend(blend), currentClip());
    int base = static_cast<int>(run.vertexCount);
    for (const TexturedVertex& corner : corners) appendVertex(toSdl, corner);
    if (!sdlSoftware_ || !turnsItsTexture(&frame_->vertices[frame_->vertices.size() - 4])) {
        for (int index : {0, 1, 2, 2, 1, 3}) frame_->indices.push_back(base + index);
        run.vertexCount += 4;
        run.indexCount += 6;
        return;
    }
    // SDL's software renderer copies a quad that lines up with the canvas as a plain
    // rectangle, dropping any turn or mirror of its texture; four triangles around the centre
    // are drawn as triangles.
    TexturedVertex centre{{0.0f, 0.0f}, {0.0f, 0.0f}, corners[0].color};
    for (const TexturedVertex& corner : corners) {
        centre.position += corner.position * 0.25f;
        centre.texCoord += corner.texCoord * 0.25f;
    }
    appendVertex(toSdl, centre);
    for (int index : {4, 0, 1, 4, 1, 3, 4, 3, 2, 4, 2, 0}) frame_->indices.push_back(base + index);
    run.vertexCount += 5;
    run.indexCount += 12;
}

void Renderer::drawTriangles(Texture* texture, BlendMode blend, const AffineTransform& nodeToWorld,
                             const TexturedVertex* vertices, size_t count) {
    count -= count % 3;
    if (!texture || texture->empty() || count == 0) return;
    if (!clipStack_.empty() && clipStack_.back() == kEmptyClip) return;
    AffineTransform toSdl = worldToSdl_.after(nodeToWorld);
    Run& run = frame_->runFor(texture, sdlBlend(blend), currentClip());
    int base = static_cast<int>(run.vertexCount);
    for (size_t i = 0; i < count; ++i) {
        appendVertex(toSdl, vertices[i]);
        frame_->indices.push_back(base + static_cast<int>(i));
    }
    run.vertexCount += static_cast<uint32_t>(count);
    run.indexCount += static_cast<uint32_t>(count);
}

void Renderer::drawPolygon(const AffineTransform& nodeToWorld, const Point* points, size_t count,
                           Color4B fill, BlendMode blend) {
    if (count < 3) return;
    if (!clipStack_.empty() && clipStack_.back() == kEmptyClip) return;
    AffineTransform toSdl = worldToSdl_.after(nodeToWorld);
    Run& run = frame_->runFor(nullptr, sdlBlend(blend), currentClip());
    int base = static_cast<int>(run.vertexCount);
    for (size_t i = 0; i < count; ++i) appendVertex(toSdl, {points[i], {}, fill});
    for (size_t i = 1; i + 1 < count; ++i) {  // a fan from the first corner
        frame_->indices.push_back(base);
        frame_->indices.push_back(base + static_cast<int>(i));
        frame_->indices.push_back(base + static_cast<int>(i + 1));
    }
    run.vertexCount += static_cast<uint32_t>(count);
    run.indexCount += static_cast<uint32_t>((count - 2) * 3);
}

void Renderer::pushClip(int x, int y, int width, int height) {
    // Canvas rectangle (y up) to SDL's (y down), limited to the canvas and the enclosing clip.
    SDL_Rect wanted{x, canvasHeight_ - (y + height), width, height};
    SDL_Rect bounds{0, 0, canvasWidth_, canvasHeight_};
    if (!clipStack_.empty()) {
        int outer = clipStack_.back();
        if (outer == kEmptyClip) {
            clipStack_.push_back(kEmptyClip);
            return;
        }
        bounds = frame_->clips[outer];
    }
    SDL_Rect clip;
    if (width <= 0 || height <= 0 || !SDL_IntersectRect(&wanted, &bounds, &clip)) {
        clipStack_.push_back(kEmptyClip);
        return;
    }
    frame_->clips.push_back(clip);
    clipStack_.push_back(static_cast<int>(frame_->clips.size()) - 1);
}

void Renderer::popClip() {
    if (clipStack_.empty()) {
        log("Renderer: popClip without a clip");
        return;
    }
    clipStack_.pop_back();
}

bool Renderer::endFrame() {
    if (!clipStack_.empty()) log("Renderer: %zu clips left open", clipStack_.size());
    clipStack_.clear();
    changed_.clear();
    if (!invalidated_ && frame_->sameRuns(*sent_)) {
        frame_->addChanges(*sent_, changed_);
        if (changed_.empty()) return false;
        if (keepsCanvas_) {
            changed_.finish(canvasWidth_, canvasHeight_);
            if (changed_.empty()) return false;  // all of it off the canvas
        } else {
            changed_.setWhole(canvasWidth_, canvasHeight_);
        }
    } else {
        changed_.setWhole(canvasWidth_, canvasHeight_);
    }
    runDrawn_.assign(frame_->runs.size(), 0);
    for (const PixelRect& area : changed_) send({area.x, area.y, area.w, area.h});
    if (pixelCanvas_) pixelCanvas_->endFrame();
    drawCalls_ = static_cast<int>(std::count(runDrawn_.begin(), runDrawn_.end(), 1));
    std::swap(frame_, sent_);
    invalidated_ = false;
    return true;
}

int Renderer::smoothCopyPixels() const {
    return pixelCanvas_ ? pixelCanvas_->copiedPixels() : 0;
}

bool Renderer::redrewAll() const {
    return changed_.size() == 1 &&
           *changed_.begin() == PixelRect{0, 0, canvasWidth_, canvasHeight_};
}

void Renderer::send(const SDL_Rect& area) {
    if (pixelCanvas_) {
        draw(area);
        return;
    }
    SDL_RenderSetClipRect(sdl_, &area);
    SDL_SetRenderDrawBlendMode(sdl_, SDL_BLENDMODE_NONE);
    SDL_SetRenderDrawColor(sdl_, 0, 0, 0, 255);
    SDL_RenderFillRect(sdl_, &area);
    int clip = -1;
    SDL_Rect cut = area;  // the run's clip within the area
    for (size_t r = 0; r < frame_->runs.size(); ++r) {
        const Run& run = frame_->runs[r];
        if (run.clip != clip) {
            clip = run.clip;
            cut = area;
            if (clip >= 0 && !SDL_IntersectRect(&frame_->clips[clip], &area, &cut)) cut = {};
            SDL_RenderSetClipRect(sdl_, &cut);
        }
        if (cut.w <= 0 || cut.h <= 0) continue;  // SDL would take an empty clip as none
        SDL_Texture* texture = nullptr;
        if (run.texture) {
            texture = run.texture->sdlTexture(sdl_);
            if (!texture) continue;
            SDL_SetTextureBlendMode(texture, run.blend);
        } else {
            SDL_SetRenderDrawBlendMode(sdl_, run.blend);
        }
        SDL_RenderGeometry(sdl_, texture, frame_->vertices.data() + run.firstVertex,
                           static_cast<int>(run.vertexCount),
                           frame_->indices.data() + run.firstIndex,
                           static_cast<int>(run.indexCount));
        runDrawn_[r] = 1;
    }
    SDL_RenderSetClipRect(sdl_, nullptr);
}

void Renderer::draw(const SDL_Rect& area) {
    pixelCanvas_->fill(area, {0, 0, 0, 255});
    for (size_t r = 0; r < frame_->runs.size(); ++r) {
        const Run& run = frame_->runs[r];
        SDL_Rect cut = area;  // the run's clip within the area
        if (run.clip >= 0 && !SDL_IntersectRect(&frame_->clips[run.clip], &area, &cut)) continue;
        TexturePixels pixels;
        if (run.texture) {
            pixels = run.texture->pixels();
            if (!pixels.data) continue;
        }
        pixelCanvas_->drawTriangles(run.texture ? &pixels : nullptr, canvasBlend(run.blend), cut,
                                    frame_->vertices.data() + run.firstVertex,
                                    frame_->indices.data() + run.firstIndex,
                                    static_cast<int>(run.indexCount));
        runDrawn_[r] = 1;
    }
}

Pixels Renderer::readPixels() const {
    Pixels pixels;
    if (canvas_) {
        pixels.width = canvas_->w;
        pixels.height = canvas_->h;
        pixels.data.resize(static_cast<size_t>(pixels.width) * pixels.height);
        const bool opaque = canvas_->format->Amask == 0;
        for (int y = 0; y < pixels.height; ++y) {
            const auto* row = reinterpret_cast<const uint32_t*>(
                static_cast<const uint8_t*>(canvas_->pixels) + y * canvas_->pitch);
            Color4B* out = pixels.data.data() + static_cast<size_t>(y) * pixels.width;
            for (int x = 0; x < pixels.width; ++x) {
                const uint32_t p = row[x];
                out[x] = {static_cast<uint8_t>(p >> 16), static_cast<uint8_t>(p >> 8),
                          static_cast<uint8_t>(p),
                          opaque ? uint8_t{255} : static_cast<uint8_t>(p >> 24)};
            }
        }
        return pixels;
    }
    SDL_Rect viewport;
    SDL_RenderGetViewport(sdl_, &viewport);
    float scaleX = 1.0f, scaleY = 1.0f;
    SDL_RenderGetScale(sdl_, &scaleX, &scaleY);
    pixels.width = static_cast<int>(viewport.w * scaleX);
    pixels.height = static_cast<int>(viewport.h * scaleY);
    pixels.data.resize(static_cast<size_t>(pixels.width) * pixels.height);
    if (SDL_RenderReadPixels(sdl_, nullptr, SDL_PIXELFORMAT_ABGR8888, pixels.data.data(),
                             pixels.width * 4) != 0) {
        log("cannot read the canvas: %s", SDL_GetError());
    }
    return pixels;
}

}  // namespace engine

namespace engine {

AffineTransform designToCanvasTransform() {
    const Director& director = *Director::shared();
    AffineTransform flip{1.0f, 0.0f, 0.0f, -1.0f, 0.0f, director.framePixelSize().height};
    return flip.after(director.designToPixelTransform());
}

}  // namespace engine
