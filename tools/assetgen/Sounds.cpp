// The sounds: short clean effects and six music loops. Each loop has its own key, tempo,
// chord progression and instruments, and fades to silence at both ends so that the encoder's
// padding makes no click where the loop restarts.
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>

#include "Canvas.h"
#include "Jobs.h"
#include "Pack.h"
#include "Synth.h"

namespace assetgen {

namespace {

constexpr int kEffectKbps = 64, kMusicKbps = 48;

// An effect with its length: rings and reverb are let go over the last third, so every
// effect stays short and ends in silence.
struct EffectSpec {
    std::string name;
    double seconds;
    double wet;
};

const EffectSpec kEffects[] = {
    {"Select", 0.25, 0.15},        {"tileDrop", 0.15, 0.0},    {"tileBomb1", 1.0, 0.2},
    {"tileBomb2", 1.3, 0.2},       {"Coin", 0.45, 0.15},       {"clockTick", 0.1, 0.0},
    {"LevelCompleted", 2.0, 0.25}, {"GameOver", 2.4, 0.25},    {"gemClear5", 0.8, 0.22},
    {"firework", 1.8, 0.2},        {"laserCharge3", 1.3, 0.2}, {"tileClear01", 0.6, 0.22},
    {"tileClear02", 0.6, 0.22},    {"tileClear03", 0.6, 0.22}, {"tileClear04", 0.6, 0.22},
    {"tileClear05", 0.6, 0.22},    {"tileClear06", 0.6, 0.22}, {"tileClear07", 0.6, 0.22},
    {"tileClear08", 0.6, 0.22},
};

void finishEffect(Samples& s, const EffectSpec& e, const std::string& path) {
    if (e.wet > 0) reverb(s, e.wet, 0.6);
    s.resize(size_t(e.seconds * kSampleRate), 0.0f);
    normalise(s, 0.85);
    fadeEnds(s, 0.002, e.seconds / 3);
    writeBytes(path, encodeMp3(s, kEffectKbps));
}

Samples effect(const std::string& name) {
    Samples s;
    if (name == "Select") {
        addNote(s, Voice::Bell, 0, 0.02, 1318.5, 0.5);
        addNote(s, Voice::Glass, 0.045, 0.02, 1975.5, 0.35);
    } else if (name == "tileDrop") {
        addSweep(s, 0, 0.14, 240, 120, 0.8, 28);
        addNoise(s, 0, 0.012, 1500, 5000, 0.25, 200, 3);
    } else if (name == "tileBomb1") {
        addNoise(s, 0, 1.0, 40, 1800, 1.0, 4.5, 11);
        addNoise(s, 0, 0.25, 800, 6000, 0.4, 14, 12);
        addSweep(s, 0, 0.9, 90, 38, 1.0, 4.0);
    } else if (name == "tileBomb2") {
        addSweep(s, 0, 0.28, 300, 1800, 0.45, 1.0, 3);
        addNoise(s, 0.26, 1.0, 40, 2500, 0.9, 4.0, 21);
        addSweep(s, 0.26, 0.8, 80, 36, 0.9, 4.0);
        for (int i = 0; i < 5; ++i)
            addNote(s, Voice::Glass, 0.3 + 0.06 * i, 0.05, midiToHz(84 + 3 * i), 0.18, 30 + i);
    } else if (name.rfind("tileClear", 0) == 0) {
        // The chain climbs a pentatonic scale: C6 D6 E6 G6 A6 C7 D7 E7.
        static const int kSteps[8] = {84, 86, 88, 91, 93, 96, 98, 100};
        int n = std::atoi(name.c_str() + 9);
        double hz = midiToHz(kSteps[std::clamp(n, 1, 8) - 1]);
        addNote(s, Voice::Glass, 0, 0.05, hz, 0.6, n);
        addNote(s, Voice::Bell, 0.01, 0.05, hz * 2, 0.16, n + 10);
        addNoise(s, 0, 0.25, 4000, 12000, 0.06, 14, n + 20);
    } else if (name == "Coin") {
        addNote(s, Voice::MusicBox, 0, 0.06, 987.8, 0.5);
        addNote(s, Voice::MusicBox, 0.07, 0.2, 1318.5, 0.6);
        addNote(s, Voice::Glass, 0.07, 0.05, 2637, 0.15);
    } else if (name == "clockTick") {
        addSweep(s, 0, 0.09, 1900, 1500, 0.5, 55);
        addNoise(s, 0, 0.02, 2000, 8000, 0.4, 180, 5);
    } else if (name == "LevelCompleted") {
        const int notes[] = {72, 76, 79, 84};
        for (int i = 0; i < 4; ++i)
            addNote(s, Voice::Bell, 0.12 * i, 0.3, midiToHz(notes[i]), 0.4, i);
        for (int n : {60, 64, 67, 72}) addNote(s, Voice::Pad, 0.45, 0.9, midiToHz(n), 0.12);
        addNote(s, Voice::Glass, 0.48, 0.2, midiToHz(96), 0.2);
    } else if (name == "GameOver") {
        const int notes[] = {67, 63, 60, 55};
        for (int i = 0; i < 4; ++i)
            addNote(s, Voice::EPiano, 0.28 * i, 0.35, midiToHz(notes[i]), 0.45, i);
        for (int n : {48, 55, 60, 63}) addNote(s, Voice::Pad, 0.84, 0.8, midiToHz(n), 0.1);
    } else if (name == "gemClear5") {
        const int notes[] = {84, 88, 91, 95, 98};
        for (int i = 0; i < 5; ++i)
            addNote(s, Voice::Glass, 0.05 * i, 0.05, midiToHz(notes[i]), 0.35, i);
        addNoise(s, 0, 0.5, 5000, 14000, 0.08, 6, 9);
    } else if (name == "firework") {
        addSweep(s, 0, 0.7, 700, 2600, 0.25, 0.5);
        addNoise(s, 0.7, 0.5, 30, 1500, 0.9, 7, 41);
        Random r("crackle");
        for (int i = 0; i < 40; ++i)
            addNoise(s, 0.8 + r.range(0, 0.8), 0.02, 2000, 9000, r.range(0.2, 0.5), 150, 100 + i);
    } else if (name == "laserCharge3") {
        addSweep(s, 0, 1.0, 180, 1400, 0.4, 0.2, 4);
        addSweep(s, 0, 1.0, 182, 1420, 0.3, 0.2);
        addNote(s, Voice::Glass, 1.0, 0.1, 2093, 0.4);
    }
    return s;
}

// Music: one chord per bar, given as a root (semitones above the key) and its quality.
struct Chord {
    int root;
    bool minor;
};

struct Track {
    std::string name;
    int key;     // MIDI note of the tonic
    bool minor;  // the melody's scale
    double bpm;
    int bars;
    std::vector<Chord> progression;
    Voice pad, arp, melody;
};

const Track kTracks[] = {
    {"title",
     60,
     false,
     92,
     16,
     {{0, 0}, {7, 0}, {9, 1}, {5, 0}, {0, 0}, {7, 0}, {5, 0}, {0, 0}},
     Voice::Pad,
     Voice::Harp,
     Voice::EPiano},
    {"th01",
     57,
     true,
     84,
     12,
     {{0, 1}, {8, 0}, {3, 0}, {10, 0}},
     Voice::Pad,
     Voice::Marimba,
     Voice::Flute},
    {"th02",
     62,
     false,
     108,
     16,
     {{0, 0}, {9, 1}, {5, 0}, {7, 0}},
     Voice::Pad,
     Voice::Pluck,
     Voice::Bell},
    {"th03",
     64,
     true,
     72,
     10,
     {{0, 1}, {8, 0}, {3, 0}, {10, 0}, {0, 1}, {5, 1}, {8, 0}, {7, 0}},
     Voice::Pad,
     Voice::EPiano,
     Voice::EPiano},
    {"th04",
     65,
     false,
     100,
     14,
     {{0, 0}, {9, 1}, {5, 0}, {7, 0}},
     Voice::Pad,
     Voice::Pluck,
     Voice::MusicBox},
    {"th05",
     67,
     false,
     90,
     12,
     {{0, 0}, {4, 1}, {5, 0}, {7, 0}, {0, 0}, {10, 0}, {5, 0}, {0, 0}},
     Voice::Pad,
     Voice::Harp,
     Voice::Flute},
};

int scaleNote(const Track& t, int degree) {
    static const int kMajor[7] = {0, 2, 4, 5, 7, 9, 11}, kMinor[7] = {0, 2, 3, 5, 7, 8, 10};
    int octave = degree >= 0 ? degree / 7 : (degree - 6) / 7, step = degree - octave * 7;
    return t.key + 12 * octave + (t.minor ? kMinor : kMajor)[step];
}

bool inChord(const Track& t, const Chord& c, int midi) {
    int pc = ((midi - t.key - c.root) % 12 + 12) % 12;
    return pc == 0 || pc == (c.minor ? 3 : 4) || pc == 7;
}

// Rhythms of one bar in eighth notes: (onset, length) pairs.
const std::vector<std::vector<std::pair<int, int>>> kRhythms = {
    {{0, 2}, {2, 2}, {4, 2}, {6, 2}}, {{0, 3}, {3, 1}, {4, 4}},
    {{0, 1}, {1, 1}, {2, 2}, {4, 4}}, {{0, 4}, {4, 2}, {6, 2}},
    {{0, 2}, {2, 1}, {3, 1}, {4, 3}}, {{0, 6}, {6, 2}},
};

struct Note {
    double beat, beats;
    int midi;
};

// A melody for two passes of the progression; later bars repeat it, so the tune comes back.
std::vector<Note> composeMelody(const Track& t) {
    // A walk over the scale in small steps that turns back toward the middle of its range
    // (degrees 5 to 13, an octave above the tonic); strong beats land on chord tones, no
    // note sounds three times in a row, and every fourth bar rests on a long chord tone.
    static const int kSteps[6] = {-2, -1, -1, 1, 1, 2};
    Random rnd(t.name + "-melody");
    const int period = int(t.progression.size()) * 2;
    std::vector<Note> notes;
    int degree = 9, repeats = 0;
    for (int bar = 0; bar < period; ++bar) {
        const Chord& chord = t.progression[bar % t.progression.size()];
        bool cadence = bar % 4 == 3;
        const auto& rhythm = cadence ? kRhythms[5] : kRhythms[size_t(rnd.range(0, 5))];
        for (auto [onset, len] : rhythm) {
            bool strong = onset == 0 || onset == 4;
            int step = kSteps[size_t(rnd.range(0, 6))];
            if ((degree >= 12 && step > 0) || (degree <= 6 && step < 0)) step = -step;
            int target = degree + step;
            if (strong) {
                int toward = step > 0 ? 1 : -1;
                for (int d = 0; d < 4; ++d) {
                    if (inChord(t, chord, scaleNote(t, target + toward * d))) {
                        target += toward * d;
                        break;
                    }
                    if (inChord(t, chord, scaleNote(t, target - toward * d))) {
                        target -= toward * d;
                        break;
                    }
                }
            }
            target = std::clamp(target, 5, 13);
            repeats = target == degree ? repeats + 1 : 0;
            if (repeats >= 2) {
                target += degree > 9 ? -1 : 1;
                repeats = 0;
            }
            degree = target;
            notes.push_back({bar * 4 + onset * 0.5, len * 0.5, scaleNote(t, degree)});
        }
    }
    return notes;
}

void renderTrack(const Track& t, const std::string& path) {
    const double beat = 60.0 / t.bpm;
    Samples s;
    uint64_t seed = 1;
    std::vector<Note> melody = composeMelody(t);
    const int period = int(t.progression.size()) * 2;
    for (int bar = 0; bar < t.bars; ++bar) {
        const Chord& c = t.progression[bar % t.progression.size()];
        double t0 = bar * 4 * beat;
        int root = t.key + c.root - 12;
        int third = c.minor ? 3 : 4;
        // pad: the chord held over the bar
        for (int n : {root + 12, root + 12 + third, root + 19})
            addNote(s, t.pad, t0, 4 * beat, midiToHz(n), 0.07);
        // the livelier loops get a soft kit after the first bar: a low thump on one and
        // three, a brushed shaker on the eighths, stronger off the beat
        if (t.bpm >= 92 && bar >= 1 && bar < t.bars - 1) {
            for (int b : {0, 2}) addSweep(s, t0 + b * beat, 0.16, 110, 48, 0.22, 16);
            for (int e = 0; e < 8; ++e)
                addNoise(s, t0 + e * 0.5 * beat, 0.06, 5000, 12000, e % 2 ? 0.05 : 0.028, 55,
                         uint64_t(bar * 8 + e + 1000));
        }
        // bass on beats one and three
        addNote(s, Voice::Bass, t0, 1.8 * beat, midiToHz(root - 12), 0.32);
        addNote(s, Voice::Bass, t0 + 2 * beat, 1.6 * beat, midiToHz(bar % 2 ? root - 5 : root - 12),
                0.26);
        // arpeggio: up and back on even bars, broken on odd ones; slow loops take quarters
        const int upAndBack[8] = {0, third, 7, 12, 12 + third, 12, 7, third};
        const int broken[8] = {0, 7, 12, 7, 12 + third, 7, 12, 7};
        const int* arp = bar % 2 ? broken : upAndBack;
        const int step = t.bpm < 80 ? 2 : 1;
        for (int i = 0; i < 8; i += step)
            addNote(s, t.arp, t0 + i * 0.5 * beat, (0.45 * step) * beat,
                    midiToHz(root + 12 + arp[i]), 0.11, seed++);
        // melody from the third bar on, quiet near the end
        if (bar >= 2 && bar < t.bars - 1)
            for (const Note& n : melody)
                if (int(n.beat / 4) == bar % period)
                    addNote(s, t.melody, t0 + (n.beat - (bar % period) * 4) * beat,
                            n.beats * beat * 0.95, midiToHz(n.midi), 0.2, seed++);
    }
    // the last bar closes on the tonic
    addNote(s, t.melody, (t.bars - 1) * 4 * beat, 3 * beat, midiToHz(t.key + 12), 0.18, seed++);
    s.resize(size_t(t.bars * 4 * beat * kSampleRate));
    reverb(s, 0.3);
    s.resize(size_t(t.bars * 4 * beat * kSampleRate));
    normalise(s, 0.7);
    fadeEnds(s, 1.2, 2.5);
    writeBytes(path, encodeMp3(s, kMusicKbps));
}

}  // namespace

void addSoundJobs(const std::string& dir, JobList& jobs) {
    for (const Track& t : kTracks)
        jobs.push_back(
            {t.name + ".mp3", [&dir, &t] { renderTrack(t, dir + "/" + t.name + ".mp3"); }});
    for (const EffectSpec& e : kEffects)
        jobs.push_back({e.name + ".mp3", [&dir, &e] {
                            Samples s = effect(e.name);
                            finishEffect(s, e, dir + "/" + e.name + ".mp3");
                        }});
}

}  // namespace assetgen
