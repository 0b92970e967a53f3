// Synth: the small instrument set the sounds and music loops are made of, rendering into mono
// float buffers at 44.1 kHz. All noise comes from a seeded generator, so output is repeatable.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace assetgen {

constexpr int kSampleRate = 44100;
using Samples = std::vector<float>;

enum class Voice { Pad, Bell, EPiano, Marimba, Pluck, Flute, MusicBox, Bass, Glass, Harp };

/// Frequency of a MIDI note number.
double midiToHz(double note);
/// Adds one note of `voice` to `out` starting at `start` seconds, lasting `length` seconds
/// (plus the voice's own release), at amplitude `gain`.
void addNote(Samples& out, Voice voice, double start, double length, double hz, double gain,
             uint64_t seed = 1);
/// Adds a noise burst: band-limited between lowHz and highHz, exponential decay `decay` per s.
void addNoise(Samples& out, double start, double length, double lowHz, double highHz, double gain,
              double decay, uint64_t seed);
/// Adds a sine sweeping exponentially from hz0 to hz1 with an exponential decay.
void addSweep(Samples& out, double start, double length, double hz0, double hz1, double gain,
              double decay, double harmonics = 0);
/// A room reverb mixed in at `wet`.
void reverb(Samples& s, double wet, double size = 1.0);
/// Scales to the given peak and applies gentle saturation.
void normalise(Samples& s, double peak);
/// Fades in over `in` seconds and out over `out` seconds, to exact silence at both ends.
void fadeEnds(Samples& s, double in, double out);
/// Encodes as a mono CBR MP3 (no tag frames, so two runs give the same bytes).
std::vector<unsigned char> encodeMp3(const Samples& s, int kbps);

}  // namespace assetgen
