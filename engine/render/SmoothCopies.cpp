// SmoothCopies: a handful of entries searched in turn. One only seen so far holds no pixels and
// is dropped unless seen again in the next drawn frame; a made one after kKeptFrames drawn
// frames without use.
#include "engine/render/SmoothCopies.h"

#include <cstddef>
#include <utility>

namespace engine {
namespace {

constexpr uint32_t kSeenFrames = 2;
constexpr uint32_t kKeptFrames = 60;

}  // namespace

SmoothCopies::Copy* SmoothCopies::find(const SmoothSampling& sampling, bool& fresh) {
    fresh = false;
    for (Copy& copy : copies_) {
        if (!(copy.sampling == sampling)) continue;
        const bool seenBefore = copy.lastFrame != frame_;
        copy.lastFrame = frame_;
        if (copy.made) return &copy;
        const int size = sampling.width * sampling.height;
        if (!seenBefore || size > kMostPixels - pixels_) return nullptr;
        copy.pixels.resize(static_cast<size_t>(size));
        copy.spans.resize(static_cast<size_t>(sampling.height) * 2);
        copy.made = fresh = true;
        pixels_ += size;
        return &copy;
    }
    Copy& seen = copies_.emplace_back();
    seen.sampling = sampling;
    seen.lastFrame = frame_;
    return nullptr;
}

void SmoothCopies::endFrame() {
    ++frame_;
    for (size_t i = 0; i < copies_.size();) {
        Copy& copy = copies_[i];
        if (frame_ - copy.lastFrame < (copy.made ? kKeptFrames : kSeenFrames)) {
            ++i;
            continue;
        }
        if (copy.made) pixels_ -= copy.sampling.width * copy.sampling.height;
        if (&copy != &copies_.back()) copy = std::move(copies_.back());
        copies_.pop_back();
    }
}

}  // namespace engine
