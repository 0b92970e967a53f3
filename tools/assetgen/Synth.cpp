/*
 * Synthesises sound into a buffer of mono float samples and encodes it as MP3. The add functions
 * mix notes, filtered noise and pitch sweeps into the buffer at a start time in seconds,
 * lengthening it where needed, so sounds can overlap and come in any order. The remaining
 * functions work on the whole mix: reverb lengthens it by a tail, so fading the ends belongs after
 * it, and levels should be settled before encoding, which clips at 1. Noise depends just on the
 * seed passed in, so equal calls give equal sound.
 */
#include "Synth.h"

#include <lame/lame.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>

namespace assetgen {

namespace {

constexpr double kTau = 2 * M_PI;

// A small deterministic noise source in -1..1.
class Noise {
public:
    // One generator step is applied to the seed, so even seed 0 starts from a non-zero state.
    explicit Noise(uint64_t seed)
        : state_(seed * 6364136223846793005ull + 1442695040888963407ull) {}
    double next() {
        state_ = state_ * 6364136223846793005ull + 1442695040888963407ull;
        // The top 53 bits, shifted down by 2^52 and divided by it, give -1 up to just below 1.
        // Unsigned arithmetic wraps, which the generator relies on.
        return double(int64_t(state_ >> 11) - (int64_t(1) << 52)) / double(int64_t(1) << 52);
    }

private:
    uint64_t state_;
};

// Periodic waves from a table with linear interpolation, indexed in cycles: the synth reads
// tens of millions of samples per loop, and the table's error is far below hearing.
class WaveTable {
public:
    /// One cycle of the sum of harmonics h (1-based) with amplitude amp(h).
    template <typename Amp>
    WaveTable(int harmonics, Amp amp) {
        // Runs to kSize inclusive: the extra entry repeats the start of the cycle, so
        // interpolating from entry 8191 has a right-hand neighbour.
        for (int i = 0; i <= kSize; ++i) {
            double v = 0;
            for (int h = 1; h <= harmonics; ++h) v += amp(h) * std::sin(kTau * h * i / kSize);
            table_[i] = float(v);
        }
    }
    double operator()(double cycles) const {
        // Keeps the fraction of the cycle. Floor also handles the negative phases that modulation
        // can produce: -0.25 becomes 0.75 and reads entry 6144.
        double x = (cycles - std::floor(cycles)) * kSize;
        int i = int(x);
        double f = x - i;
        return table_[i] + (table_[i + 1] - table_[i]) * f;
    }

private:
    static constexpr int kSize = 8192;
    float table_[kSize + 1];
};

const WaveTable sine(1, [](int) { return 1.0; });
// The pad's tone: six harmonics falling off a little faster than a saw's.
const WaveTable padWave(6, [](int h) { return 1.0 / std::pow(h, 1.6); });

// One-pole low-pass coefficient for a cutoff.
double onePole(double hz) {
    // The share of the distance to the input covered per sample, as in y += (x - y) * a. It is 0
    // at 0 Hz and nears 1 for high cutoffs.
    return 1.0 - std::exp(-kTau * hz / kSampleRate);
}

// Grows the buffer with silence and never shortens it, so earlier sounds survive.
void ensure(Samples& out, size_t n) {
    if (out.size() < n) out.resize(n, 0.0f);
}

// Seconds rendered after a note is let go. They have to suit the decay rates in controls: a pad
// falls by exp(-4.5 * 0.9), to under 2%, before it is cut off.
double release(Voice v) {
    switch (v) {
        case Voice::Pad:
            return 0.9;
        case Voice::Flute:
            return 0.25;
        case Voice::Bass:
            return 0.12;
        default:
            return 1.4;  // struck and plucked voices ring out
    }
}

// The slowly changing part of a voice at time t of a note held for `length` seconds: its
// amplitude, its modulation depth (FM index, vibrato or second partial) and the level of an
// upper partial.
struct Controls {
    double env = 0, mod = 0, partial = 0;
};

Controls controls(Voice v, double t, double length) {
    // Glass, Marimba and MusicBox do not use this: they ring at their own decay however short the
    // note is.
    double off = t > length ? t - length : 0;  // time since the note was let go
    switch (v) {
        case Voice::Pad:
            return {std::min(1.0, t / 0.45) * std::exp(-off * 4.5), 0, 0};
        case Voice::Bell:
            // The steep ramp at the start, 1.25 ms here, avoids a click. The modulation fades
            // faster than the loudness, so the tone grows purer as it rings.
            return {std::exp(-t * 2.2) * std::min(1.0, t * 800) * std::exp(-off * 3),
                    2.2 * std::exp(-t * 3), 0};
        case Voice::Glass:
            return {std::exp(-t * 5.0) * std::min(1.0, t * 1500), 1.2 * std::exp(-t * 6),
                    0.35 * std::exp(-t * 4)};
        case Voice::EPiano:
            return {std::exp(-t * 1.3) * std::min(1.0, t * 500) * std::exp(-off * 5),
                    1.4 * std::exp(-t * 2.5), 0.15 * std::exp(-t * 30)};
        case Voice::Marimba:
            return {std::exp(-t * 4.5) * std::min(1.0, t * 1000), 0, 0.35 * std::exp(-t * 18)};
        case Voice::MusicBox:
            return {std::exp(-t * 2.6) * std::min(1.0, t * 1500), 0.3 * std::exp(-t * 6),
                    0.12 * std::exp(-t * 10)};
        case Voice::Flute:
            // A soft attack, then a settling to 85% of the peak, with the vibrato easing in over
            // half a second.
            return {
                std::min(1.0, t / 0.07) * (0.85 + 0.15 * std::exp(-t * 3)) * std::exp(-off * 14),
                std::min(1.0, t * 2), 0};
        case Voice::Bass:
            return {std::min(1.0, t * 200) * (0.7 + 0.3 * std::exp(-t * 4)) * std::exp(-off * 25),
                    0.25 * std::exp(-t * 3), 0};
        default:
            return {};
    }
}

}  // namespace

// Note 69 is 440 Hz and 12 notes make an octave, so 57 gives 220. Fractions detune.
double midiToHz(double note) {
    return 440.0 * std::pow(2.0, (note - 69) / 12.0);
}

// Mixes one note into the buffer, release included, so the sound outlasts `length`. The start must
// not be negative, as it is converted to an unsigned index, and hz must be above zero.
void addNote(Samples& out, Voice v, double start, double length, double hz, double gain,
             uint64_t seed) {
    const double total = length + release(v);
    const size_t first = size_t(start * kSampleRate), n = size_t(total * kSampleRate);
    ensure(out, first + n);
    Noise noise(seed);

    // Plucked strings: Karplus-Strong over a delay line one period long.
    if (v == Voice::Pluck || v == Voice::Harp) {
        size_t period = std::max<size_t>(2, size_t(kSampleRate / hz));
        std::vector<double> line(period);
        double lp = 0;
        for (double& x : line) {
            // The starting noise is smoothed, more for the harp, which gives it a softer pluck.
            lp += (noise.next() - lp) * (v == Voice::Harp ? 0.5 : 0.8);
            x = lp;
        }
        // Two neighbours are added, so a pass through the line keeps twice this: 0.997 for the
        // harp, 0.995 for the pluck. At 0.5 the lowest partials would no longer decay. The
        // averaging takes high partials away first.
        double damp = v == Voice::Harp ? 0.4985 : 0.4975;
        size_t idx = 0;
        for (size_t i = 0; i < n; ++i) {
            double t = double(i) / kSampleRate;
            double y = line[idx];
            line[idx] = damp * (y + line[(idx + 1) % period]);
            idx = (idx + 1) % period;
            double env = std::min(1.0, t * 400) * (t > length ? std::exp(-(t - length) * 6) : 1.0);
            out[first + i] += float(gain * y * env * 1.6);
        }
        return;
    }

    // Envelopes and modulation depths change slowly: they are worked out every 16 samples
    // and interpolated in between, the waves themselves every sample.
    constexpr size_t kBlock = 16;
    // Kept outside the block loop, so the filtered breath noise runs on without a jump between
    // blocks.
    double breath = 0;
    for (size_t block = 0; block < n; block += kBlock) {
        double t0 = double(block) / kSampleRate, t1 = double(block + kBlock) / kSampleRate;
        // c1 is taken at the start of the next block, so the next c0 equals it and the controls
        // join without steps.
        Controls c0 = controls(v, t0, length), c1 = controls(v, t1, length);
        for (size_t i = block; i < std::min(n, block + kBlock); ++i) {
            double t = double(i) / kSampleRate, k = double(i - block) / kBlock;
            Controls c{c0.env + (c1.env - c0.env) * k, c0.mod + (c1.mod - c0.mod) * k,
                       c0.partial + (c1.partial - c0.partial) * k};
            double y = 0;
            switch (v) {
                case Voice::Pad:
                    // Two copies 0.3% above and below the pitch beat slowly against each other: at
                    // 440 Hz, about 2.6 times a second.
                    y = 0.3 * (padWave(hz * t * 1.003) + padWave(hz * t * 0.997));
                    break;
                case Voice::Bell:
                    // The modulation index is in radians but the table counts cycles, hence the
                    // division by kTau. The ratio of 3.5 gives partials off the harmonic series,
                    // as in a bell.
                    y = sine(hz * t + c.mod / kTau * sine(hz * 3.5 * t));
                    break;
                case Voice::Glass:
                    y = sine(hz * t + c.mod / kTau * sine(hz * 2.76 * t)) +
                        c.partial * sine(hz * 2.01 * t);
                    break;
                case Voice::EPiano:
                    y = sine(hz * t + c.mod / kTau * sine(hz * t)) + c.partial * sine(hz * 14 * t);
                    break;
                case Voice::Marimba:
                    y = sine(hz * t) + c.partial * sine(hz * 3.93 * t);
                    break;
                case Voice::MusicBox:
                    y = sine(hz * t) + c.mod * sine(hz * 4.02 * t) + c.partial * sine(hz * 6.1 * t);
                    break;
                case Voice::Flute: {
                    double vib = 1.0 + 0.004 * sine(5.2 * t) * c.mod;
                    breath += (noise.next() - breath) * 0.05;
                    y = sine(hz * vib * t) + 0.22 * sine(2 * hz * vib * t) +
                        0.06 * sine(3 * hz * vib * t) + breath * 0.25;
                    break;
                }
                case Voice::Bass:
                    y = sine(hz * t) + c.mod * sine(2 * hz * t);
                    break;
                default:
                    break;
            }
            out[first + i] += float(gain * y * c.env);
        }
    }
}

// Shapes noise into a band by subtracting one low-pass from another: hi holds what lies below
// highHz, and lo filters hi again at lowHz.
void addNoise(Samples& out, double start, double length, double lowHz, double highHz, double gain,
              double decay, uint64_t seed) {
    const size_t first = size_t(start * kSampleRate), n = size_t(length * kSampleRate);
    ensure(out, first + n);
    Noise noise(seed);
    double lo = 0, hi = 0, aHi = onePole(highHz), aLo = onePole(lowHz);
    for (size_t i = 0; i < n; ++i) {
        double t = double(i) / kSampleRate;
        double x = noise.next();
        hi += (x - hi) * aHi;   // below highHz
        lo += (hi - lo) * aLo;  // the part below lowHz, removed
        // Fades in over 0.5 ms and out over the last 5 ms, so the burst ends near zero whatever
        // the decay.
        double env =
            std::exp(-t * decay) * std::min(1.0, t * 2000) * std::min(1.0, (length - t) * 200);
        out[first + i] += float(gain * (hi - lo) * env * 2.5);
    }
}

void addSweep(Samples& out, double start, double length, double hz0, double hz1, double gain,
              double decay, double harmonics) {
    const size_t first = size_t(start * kSampleRate), n = size_t(length * kSampleRate);
    ensure(out, first + n);
    double phase = 0;
    for (size_t i = 0; i < n; ++i) {
        double t = double(i) / kSampleRate, u = t / length;
        // Glides by equal ratios, as pitch is heard: from 200 to 800 Hz it passes 400 halfway.
        // Both frequencies must be above zero.
        double hz = hz0 * std::pow(hz1 / hz0, u);
        // The phase is summed up step by step, because multiplying the changing frequency by t
        // would bend the pitch.
        phase += kTau * hz / kSampleRate;
        double y = std::sin(phase);
        // The count is cut to a whole number; below 2 the sweep is a plain sine. The second
        // harmonic has a third of the fundamental's strength.
        for (int h = 2; h <= int(harmonics); ++h) y += std::sin(phase * h) / (h * 1.5);
        double env =
            std::exp(-t * decay) * std::min(1.0, t * 1000) * std::min(1.0, (length - t) * 100);
        out[first + i] += float(gain * y * env);
    }
}

void reverb(Samples& s, double wet, double size) {
    // Schroeder: four damped combs in parallel, then two all-passes.
    const int combs[4] = {1557, 1617, 1491, 1422}, passes[2] = {556, 225};
    s.resize(s.size() + kSampleRate, 0.0f);  // room for the tail; callers fade it
    Samples sum(s.size(), 0.0f);
    for (int c : combs) {
        // size stretches the comb delays alone, not the all-passes, and must leave at least one
        // sample.
        int len = int(c * size);
        std::vector<double> buf(len, 0.0);
        double store = 0;
        int idx = 0;
        for (size_t i = 0; i < s.size(); ++i) {
            double y = buf[idx];
            // Smooths the feedback, so high tones die away sooner. The weights add up to 1, so the
            // 0.82 below keeps the loop decaying.
            store = y * 0.7 + store * 0.3;
            buf[idx] = s[i] + store * 0.82;
            idx = (idx + 1) % len;
            sum[i] += float(y * 0.25);
        }
    }
    for (int p : passes) {
        std::vector<double> buf(p, 0.0);
        int idx = 0;
        for (float& x : sum) {
            double y = buf[idx];
            buf[idx] = x + y * 0.5;
            x = float(y - x * 0.5);
            idx = (idx + 1) % p;
        }
    }
    // The dry sound gives way by half the wet amount: wet 0.3 mixes 0.85 dry with 0.3 reverb.
    for (size_t i = 0; i < s.size(); ++i) s[i] = float(s[i] * (1 - wet * 0.5) + sum[i] * wet);
}

void normalise(Samples& s, double peak) {
    float max = 0;
    for (float x : s) max = std::max(max, std::fabs(x));
    // Silence or an empty buffer is left alone, which avoids a division by zero.
    if (max <= 0) return;
    // The loudest sample lands on `peak` and quieter ones are lifted by the curve: half of the
    // maximum comes out at about 0.63 of the peak.
    const double k = 1.15 / max, top = std::tanh(1.15);
    for (float& x : s) x = float(std::tanh(x * k) / top * peak);
}

// Squared ramps, with the very first and last samples at zero. A fade of zero length skips its
// loop, and fades longer than the buffer are cut short by its end.
void fadeEnds(Samples& s, double in, double out) {
    const size_t n = s.size(), fi = size_t(in * kSampleRate), fo = size_t(out * kSampleRate);
    for (size_t i = 0; i < std::min(fi, n); ++i) {
        double u = double(i) / fi;
        s[i] *= float(u * u);
    }
    for (size_t i = 0; i < std::min(fo, n); ++i) {
        double u = double(i) / fo;
        s[n - 1 - i] *= float(u * u);
    }
}

std::vector<unsigned char> encodeMp3(const Samples& s, int kbps) {
    std::vector<short> pcm(s.size());
    // Clamping first keeps loud samples from wrapping round; 32000 stays a little below the 16-bit
    // limit.
    for (size_t i = 0; i < s.size(); ++i)
        pcm[i] = short(std::lround(std::clamp(double(s[i]), -1.0, 1.0) * 32000));
    lame_t gf = lame_init();
    lame_set_num_channels(gf, 1);
    lame_set_in_samplerate(gf, kSampleRate);
    lame_set_out_samplerate(gf, kSampleRate);
    lame_set_mode(gf, MONO);
    lame_set_VBR(gf, vbr_off);
    lame_set_brate(gf, kbps);
    lame_set_quality(gf, 2);  // near best: the loops are small, the time is well spent
    lame_set_bWriteVbrTag(gf, 0);
    if (lame_init_params(gf) < 0) {
        std::fprintf(stderr, "assetgen: LAME rejects the encoder settings\n");
        std::exit(1);
    }
    // LAME's stated worst case, 1.25 bytes per sample plus 7200, with extra room for the flush.
    std::vector<unsigned char> mp3(pcm.size() * 5 / 4 + 7200 + 16384);
    int bytes = lame_encode_buffer(gf, pcm.data(), pcm.data(), int(pcm.size()), mp3.data(),
                                   int(mp3.size()));
    if (bytes < 0) {
        std::fprintf(stderr, "assetgen: LAME failed (%d)\n", bytes);
        std::exit(1);
    }
    // Writes the frames LAME still holds, right behind the others; without it the end of the sound
    // would be missing.
    int tail = lame_encode_flush(gf, mp3.data() + bytes, int(mp3.size()) - bytes);
    lame_close(gf);
    mp3.resize(size_t(bytes + std::max(0, tail)));
    return mp3;
}

}  // namespace assetgen
