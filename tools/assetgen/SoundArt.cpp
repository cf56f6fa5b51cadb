// Sounds: every effect synthesised from oscillators, noise and envelopes; the two
// songs sequenced from notes and wrapped so that their loops are seamless.
#include <algorithm>
#include <cmath>
#include <functional>
#include <map>
#include <stdexcept>
#include <string>

#include "Math.h"
#include "Painters.h"

namespace assetgen {

namespace {

constexpr float kTwoPi = 6.2831853f;
// Samples per second for every buffer and time step here: a time t in seconds maps to sample index
// t × 44100, so 0.01 s is 441 samples.
constexpr int kRate = 44100;

// Deterministic white noise.
class Noise {
public:
    // The seed is scrambled by a multiply and offset by one, so nearby seeds start far apart and
    // seed 0 does not start at state 0; the same seed always gives the same sequence, so each
    // sound is the same on every run.
    explicit Noise(std::uint32_t seed) : state_(seed * 2654435761u + 1) {}
    float Next() {
        // A 32-bit linear congruential step; unsigned overflow wraps modulo 2^32 by the language's
        // rules, which the recurrence relies on.
        state_ = state_ * 1664525u + 1013904223u;
        // The top 24 bits, 0 to 2^24−1, divided by 2^23 give [0, 2), so the result lies in [−1,
        // 1): e.g. state_>>8 = 2^23 maps to 0.
        return float(state_ >> 8) / float(1u << 23) - 1.0f;
    }

private:
    std::uint32_t state_;
};

// A one-pole low-pass, a one-pole high-pass and a state-variable band-pass.
struct LowPass {
    // Filter memory, the last output, kept between calls, so one instance must serve a single
    // continuous stream.
    float y = 0;
    float Run(float x, float cutoff) {
        // Recomputed on every sample so the cutoff may change over time. For 400 Hz, a = 1 −
        // e^(−2π·400/44100) ≈ 0.055, so the output moves about 5.5% of the way to the input per
        // sample.
        const float a = 1.0f - math::Exp(-kTwoPi * cutoff / kRate);
        y += a * (x - y);
        return y;
    }
};
struct BandPass {
    // Integrator states of a state-variable filter; both persist between calls, so each layer
    // needs its own instance.
    float low = 0, band = 0;
    float Run(float x, float centre, float q) {
        // The centre is capped at kRate/6 = 7350 Hz, which keeps f at most 2·sin(π/6) = 1.
        const float f = 2.0f * math::Sin(3.14159265f * std::min(centre, kRate / 6.0f) / kRate);
        low += f * band;
        // Dividing band by q sets the damping: a larger q feeds back less of the band output and
        // gives a narrower peak; q must not be zero.
        const float high = x - low - band / q;
        band += f * high;
        return band;
    }
};

// Zero before its start, a linear ramp to 1 over attack seconds, then exponential decay with time
// constant decay. With attack 0 the ramp is skipped (t < 0 is caught first), so there is no
// division by zero; e.g. Env(0.1, 0, 0.05) = e^−2 ≈ 0.135.
float Env(float t, float attack, float decay) {
    if (t < 0) return 0;
    if (t < attack) return t / attack;
    return math::Exp(-(t - attack) / decay);
}

// The waves take a phase in cycles, not radians, and repeat every 1.0: Saw rises from −1 to just
// under 1, Square is +1 on the first half, and Tri is −1 at whole phases and +1 at half phases
// (phase 0.5 gives 4·|0.5 − 1| − 1 = 1).
float Saw(float phase) { return 2.0f * (phase - std::floor(phase)) - 1.0f; }
float Square(float phase) { return (phase - std::floor(phase)) < 0.5f ? 1.0f : -1.0f; }
float Tri(float phase) { return 4.0f * std::abs(phase - std::floor(phase + 0.5f)) - 1.0f; }

// A mono buffer with helpers that add layers.
struct Mono {
    std::vector<float> s;
    // The length is truncated to whole samples (0.25 s gives 11025). Every layer added later ends
    // at this length, so a layer that runs past it is cut, and Finish fades the cut end.
    explicit Mono(double seconds) : s(std::size_t(seconds * kRate), 0.0f) {}
    std::size_t Size() const { return s.size(); }
    float T(std::size_t i) const { return float(i) / kRate; }
    // Tone with a frequency curve f(t) and an amplitude curve a(t).
    template <class F, class A, class W>
    void Tone(F freq, A amp, W wave, float start = 0) {
        // Phase is accumulated in cycles (freq/kRate per sample) rather than computed as freq·t,
        // so a changing frequency never jumps in phase. Samples before start are left as they are,
        // t restarts at zero from start, and a start past the end adds nothing.
        float phase = 0;
        for (std::size_t i = std::size_t(start * kRate); i < s.size(); ++i) {
            const float t = T(i) - start;
            phase += freq(t) / kRate;
            s[i] += amp(t) * wave(phase);
        }
    }
    template <class A, class Filter>
    void NoiseLayer(std::uint32_t seed, A amp, Filter filter, float start = 0) {
        // Each layer owns a generator seeded by the caller, so layers with different seeds are
        // uncorrelated and the same seed repeats exactly; the filter gets the raw sample and the
        // time since start.
        Noise n(seed);
        for (std::size_t i = std::size_t(start * kRate); i < s.size(); ++i) {
            const float t = T(i) - start;
            s[i] += amp(t) * filter(n.Next(), t);
        }
    }
    // Vowel-like voice: a buzzy saw through two formant band-passes.
    template <class F, class A>
    void Voice(F pitch, A amp, float f1, float f2, float start = 0) {
        // Fresh filters on each call, so formant state never leaks between voices; formant f1 (q
        // 6) is weighted 0.9 and f2 (q 8) 0.5 over the same saw source.
        BandPass b1, b2;
        float phase = 0;
        for (std::size_t i = std::size_t(start * kRate); i < s.size(); ++i) {
            const float t = T(i) - start;
            phase += pitch(t) / kRate;
            const float src = Saw(phase);
            s[i] += amp(t) * (b1.Run(src, f1, 6) * 0.9f + b2.Run(src, f2, 8) * 0.5f);
        }
    }
    // A metallic ring: inharmonic partials with their own decays.
    void Ring(float base, float amp, float decay, float start = 0) {
        // Partial k sounds at base × ratio with amplitude amp/(k+1) and decay decay/(1+0.5k). For
        // base 420 and decay 0.2 the four partials are 420, 1159, 2268 and 3751 Hz, with decays of
        // 0.2, 0.13, 0.1 and 0.08 s.
        const float ratios[] = {1.0f, 2.76f, 5.40f, 8.93f};
        for (int k = 0; k < 4; ++k)
            Tone([=](float) { return base * ratios[k]; }, [=](float t) { return amp / (k + 1) * Env(t, 0.001f, decay / (1 + k * 0.5f)); },
                 [](float p) { return math::Sin(kTwoPi * p); }, start);
    }
    void Whoosh(std::uint32_t seed, float from, float to, float length, float amp, float start = 0) {
        // The band-pass lives in this frame and is captured by reference; NoiseLayer has finished
        // before this function returns, so the reference never outlives it.
        BandPass bp;
        // The amplitude is a half sine over length seconds and zero after it. The centre slides
        // linearly from from to to over the same span and then holds.
        NoiseLayer(seed, [=](float t) { return t < length ? amp * math::Sin(3.14159f * t / length) : 0.0f; },
                   [&bp, from, to, length](float x, float t) { return bp.Run(x, from + (to - from) * std::min(1.0f, t / length), 3); }, start);
    }
    void Thump(float freq, float amp, float decay, float start = 0) {
        // The pitch starts at 2.5 × freq and falls back to freq with a 1/30 s time constant: for
        // 55 Hz it begins near 137.5 Hz, giving the drop of a drum hit.
        Tone([=](float t) { return freq * (1.0f + 1.5f * math::Exp(-t * 30)); }, [=](float t) { return amp * Env(t, 0.002f, decay); },
             [](float p) { return math::Sin(kTwoPi * p); }, start);
    }
    void Boom(std::uint32_t seed, float amp, float decay, float cutoff, float start = 0) {
        LowPass lp;
        // The cutoff starts at the given value and sinks towards 30% of it with a 0.25 s time
        // constant; the ×3 gain makes up the level lost in the low-pass.
        NoiseLayer(seed, [=](float t) { return amp * Env(t, 0.004f, decay); },
                   [&lp, cutoff](float x, float t) { return lp.Run(x, cutoff * (0.3f + 0.7f * math::Exp(-t * 4))) * 3.0f; }, start);
        // A 55 Hz thump, slightly quieter and shorter, adds a pitched body beneath the noise.
        Thump(55, amp * 0.9f, decay * 0.8f, start);
    }
    void Chime(float freq, float amp, float start, float decay = 0.5f) {
        // A fixed sine plus its octave at 0.3 gives a bell-like tone.
        Tone([=](float) { return freq; }, [=](float t) { return amp * Env(t, 0.004f, decay); },
             [](float p) { return math::Sin(kTwoPi * p) + 0.3f * math::Sin(2 * kTwoPi * p); }, start);
    }
    // Keeps the peak at -3 dB and fades the last 10 ms so nothing clicks.
    std::vector<float> Finish(float peak = 0.7f) {
        // Starting at 1e-6 rather than 0 keeps peak/m finite for a silent buffer.
        float m = 1e-6f;
        for (float v : s) m = std::max(m, std::abs(v));
        // The fade covers 441 samples (10 ms), or the whole buffer if it is shorter.
        const std::size_t fade = std::min<std::size_t>(s.size(), kRate / 100);
        for (std::size_t i = 0; i < s.size(); ++i) {
            float g = peak / m;
            // Over the last fade samples the gain falls linearly: with fade 441, sample size−441
            // keeps full gain and the final sample keeps 1/441.
            if (i + fade >= s.size()) g *= float(s.size() - i) / fade;
            // The first 32 samples ramp up from zero, so a layer that starts at full amplitude
            // does not click at the start either.
            if (i < 32) g *= float(i) / 32;
            s[i] *= g;
        }
        return s;
    }
};

// Converts a MIDI number to hertz in equal temperament: 69 is 440 Hz and each semitone multiplies
// by 2^(1/12), so 72 gives about 523.3 Hz.
float Note(int midi) { return 440.0f * math::Pow(2.0f, (midi - 69) / 12.0f); }
// A sine with its phase in cycles, like Saw, Square and Tri, so any of them can be passed as a
// wave.
float Sine(float p) { return math::Sin(kTwoPi * p); }

using Recipe = std::function<void(Mono&)>;

// Recipes keyed by a sound file's name without folder or extension; each adds layers to a Mono
// already sized by the entry. The map is built once, on the first call, as a function-local
// static, and its keys view string literals that last for the whole program.
const std::map<std::string_view, Recipe>& Recipes() {
    static const std::map<std::string_view, Recipe> recipes = {
        {"Click", [](Mono& m) {
             m.Tone([](float) { return 1800.0f; }, [](float t) { return Env(t, 0.0005f, 0.008f); }, Sine);
             BandPass bp;
             // A 3500 Hz band-passed noise burst on top of the 1800 Hz blip.
             m.NoiseLayer(1, [](float t) { return 0.6f * Env(t, 0.0005f, 0.006f); }, [&bp](float x, float) { return bp.Run(x, 3500, 2); });
         }},
        {"Hover", [](Mono& m) {
             m.Tone([](float t) { return 1100.0f + 2500.0f * t; }, [](float t) { return 0.5f * Env(t, 0.005f, 0.025f); }, Sine);
         }},
        {"BossDeath", [](Mono& m) {
             m.Boom(2, 1.0f, 0.6f, 900);
             // The voice enters 0.05 s in and the low saw drone 0.2 s in, both over the boom.
             m.Voice([](float t) { return 110.0f - 45.0f * t; }, [](float t) { return 1.4f * Env(t, 0.05f, 0.7f); }, 500, 900, 0.05f);
             m.Tone([](float t) { return 70.0f - 20.0f * t; }, [](float t) { return 0.5f * Env(t, 0.3f, 0.8f); }, Saw, 0.2f);
         }},
        {"DraskDead", [](Mono& m) {
             m.Voice([](float t) { return 95.0f - 40.0f * t; }, [](float t) { return 1.6f * Env(t, 0.03f, 0.6f); }, 420, 800);
             m.Ring(180, 0.4f, 0.9f, 0.5f);
             m.Boom(3, 0.8f, 0.35f, 600, 0.7f);
         }},
        {"BossHeal", [](Mono& m) {
             const int notes[] = {72, 76, 79, 84, 88};
             for (int i = 0; i < 5; ++i) m.Chime(Note(notes[i]), 0.35f, i * 0.08f, 0.35f);
             Noise n(4);
             // Twelve short sparkles at pitches from 3000 to 6000 Hz, since (n.Next()+1)·0.5 lies
             // in [0, 1); seed 4 fixes them.
             for (int i = 0; i < 12; ++i) m.Chime(3000.0f + 3000.0f * (n.Next() + 1) * 0.5f, 0.08f, 0.1f + i * 0.05f, 0.08f);
         }},
        {"HealBuff", [](Mono& m) {
             const int notes[] = {76, 80, 83};
             for (int i = 0; i < 3; ++i) m.Chime(Note(notes[i]), 0.4f, i * 0.07f, 0.3f);
             m.Tone([](float t) { return 600.0f + 900.0f * t; }, [](float t) { return 0.15f * Env(t, 0.2f, 0.2f); }, Sine);
         }},
        {"BossIntro", [](Mono& m) {
             m.Boom(5, 0.9f, 0.5f, 500);
             // Four sustained saw notes with a 5 Hz, 0.3% vibrato, starting 0.15 s in.
             for (int n : {33, 40, 45, 48})
                 m.Tone([=](float t) { return Note(n) * (1 + 0.003f * math::Sin(kTwoPi * 5 * t)); },
                        [](float t) { return 0.22f * std::min(1.0f, t / 0.4f) * Env(t - 0.4f, 0.0001f, 1.2f); }, Saw, 0.15f);
             m.Voice([](float t) { return 70.0f + 10 * math::Sin(t * 3); }, [](float t) { return 1.0f * Env(t, 0.4f, 0.8f); }, 350, 700, 0.6f);
         }},
        {"DraskIntro", [](Mono& m) {
             // The pitch rises from 80 to 140 Hz over the first half second, holds, and falls 40
             // Hz per second after 1 s.
             m.Voice([](float t) { return 80.0f + 60.0f * std::min(1.0f, t * 2) - 40 * std::max(0.0f, t - 1.0f); },
                     [](float t) { return 2.0f * Env(t, 0.15f, 0.9f); }, 450, 1100);
             BandPass bp;
             m.NoiseLayer(6, [](float t) { return 0.5f * Env(t, 0.2f, 0.7f); }, [&bp](float x, float) { return bp.Run(x, 700, 2); });
             m.Ring(140, 0.5f, 1.2f, 0.05f);
             m.Boom(7, 0.7f, 0.5f, 400, 0.0f);
         }},
        {"CalvalryDeath", [](Mono& m) {
             // A whinny falling away, then the thud of the fall.
             m.Voice([](float t) { return (700.0f - 350.0f * t) * (1 + 0.06f * math::Sin(kTwoPi * 14 * t)); },
                     [](float t) { return 1.2f * Env(t, 0.03f, 0.35f); }, 900, 2200);
             // The fall lands at 0.7 s, after the whinny has decayed.
             m.Thump(70, 0.9f, 0.25f, 0.7f);
             LowPass lp;
             m.NoiseLayer(8, [](float t) { return 0.5f * Env(t, 0.002f, 0.15f); }, [&lp](float x, float) { return lp.Run(x, 400) * 3; }, 0.7f);
         }},
        {"MaleDeath-converted", [](Mono& m) {
             m.Voice([](float t) { return 190.0f - 110.0f * t; }, [](float t) { return 1.5f * Env(t, 0.02f, 0.4f); }, 700, 1150);
         }},
        {"Grunt2", [](Mono& m) {
             m.Voice([](float t) { return 150.0f - 60.0f * t; }, [](float t) { return 1.5f * Env(t, 0.01f, 0.09f); }, 550, 950);
         }},
        {"HUMAN-GRUNT_GEN-HDF-15069-converted", [](Mono& m) {
             m.Voice([](float t) { return 125.0f - 40.0f * t; }, [](float t) { return 1.5f * Env(t, 0.008f, 0.1f); }, 480, 1300);
         }},
        {"DraskNormalAttack1", [](Mono& m) {
             m.Whoosh(9, 300, 1400, 0.2f, 1.0f);
             m.Ring(420, 0.5f, 0.2f, 0.18f);
             m.Thump(90, 0.7f, 0.12f, 0.18f);
         }},
        {"DraskNormalAttack2", [](Mono& m) {
             m.Whoosh(10, 250, 1100, 0.22f, 1.0f);
             m.Ring(330, 0.5f, 0.25f, 0.2f);
             m.Thump(75, 0.8f, 0.14f, 0.2f);
         }},
        {"DraskSpearRain4", [](Mono& m) {
             // Four whooshes 0.18 s apart, each starting 200 Hz higher than the last.
             for (int i = 0; i < 4; ++i) m.Whoosh(11 + i, 500 + 200.0f * i, 2500, 0.3f, 0.8f, i * 0.18f);
             m.Voice([](float t) { return 90.0f + 30 * t; }, [](float t) { return 0.8f * Env(t, 0.05f, 0.3f); }, 450, 900);
         }},
        {"SpikeAttack", [](Mono& m) {
             m.Boom(15, 0.7f, 0.3f, 300);
             Noise n(16);
             // Six rising thumps from 0.1 s, 0.07 s apart, each moved by up to ±0.02 s from seed
             // 16 so the timing is uneven.
             for (int i = 0; i < 6; ++i) m.Thump(200.0f + 80 * i, 0.25f, 0.04f, 0.1f + i * 0.07f + 0.02f * n.Next());
             BandPass bp;
             m.NoiseLayer(17, [](float t) { return 0.6f * Env(t - 0.1f, 0.01f, 0.2f); }, [&bp](float x, float) { return bp.Run(x, 2500, 3); }, 0.1f);
         }},
        {"EXPLOSION-MEDIUM_GEN-HDF-10856-converted", [](Mono& m) {
             m.Boom(18, 1.0f, 0.4f, 1200);
             Noise n(19);
             // Ten debris clicks between 300 and 1100 Hz, every 0.05 s from 0.15 s.
             for (int i = 0; i < 10; ++i) m.Thump(300.0f + 400 * (n.Next() + 1), 0.1f, 0.02f, 0.15f + i * 0.05f);
         }},
        {"FB_down", [](Mono& m) {
             m.Tone([](float t) { return 1800.0f - 1400.0f * t; }, [](float t) { return 0.4f * Env(t, 0.02f, 0.5f); }, Tri);
             m.Whoosh(20, 2000, 400, 0.7f, 0.7f);
         }},
        {"FireBall-converted", [](Mono& m) {
             m.Whoosh(21, 400, 1800, 0.3f, 0.8f);
             m.Boom(22, 0.9f, 0.35f, 1500, 0.25f);
             Noise n(23);
             // Fourteen 10 ms crackles between 700 and 2300 Hz after the boom.
             for (int i = 0; i < 14; ++i) m.Thump(1500.0f + 800 * n.Next(), 0.08f, 0.01f, 0.3f + i * 0.045f);
         }},
        {"FlameGrounds", [](Mono& m) {
             BandPass bp;
             m.NoiseLayer(24, [](float t) { return 0.7f * std::min(1.0f, t / 0.15f) * Env(t - 0.15f, 0.001f, 0.6f); },
                          [&bp](float x, float t) { return bp.Run(x, 500 + 900 * t, 1.5f); });
             Noise n(25);
             for (int i = 0; i < 20; ++i) m.Thump(2000.0f + 1500 * n.Next(), 0.12f, 0.006f, 0.05f + i * 0.05f + 0.02f * n.Next());
         }},
        {"Hypnosis", [](Mono& m) {
             // Three sweeps 40 Hz apart, each wobbling at its own rate (5, 6 and 7 Hz); the
             // amplitude is a half sine that peaks at 0.6 s and is close to silent from 1.2 s.
             for (int k = 0; k < 3; ++k)
                 m.Tone([=](float t) { return (600.0f - 200 * t + 40 * k) * (1 + 0.05f * math::Sin(kTwoPi * (5 + k) * t)); },
                        [](float t) { return 0.3f * math::Sin(3.14159f * std::min(1.0f, t / 1.2f)); }, Sine);
         }},
        {"MissionStart", [](Mono& m) {
             const int notes[] = {60, 64, 67, 72};
             for (int i = 0; i < 4; ++i) {
                 const float f = Note(notes[i]);
                 // The last note holds for 0.6 s and the others for 0.15 s; the notes start 0.14 s
                 // apart.
                 const float len = i == 3 ? 0.6f : 0.15f;
                 LowPass lp;
                 m.Tone([=](float) { return f; }, [=](float t) { return t < len ? 0.4f * Env(t, 0.01f, len * 2) : 0.4f * Env(t, 0, 0.05f) * 0.3f; },
                        [](float p) { return Saw(p) * 0.6f + Square(p) * 0.2f; }, i * 0.14f);
             }
             m.Thump(110, 0.4f, 0.2f, 0.42f);
         }},
        {"NotEnoughEnergy-converted", [](Mono& m) {
             // Two square beeps, 220 Hz then 180 Hz, 0.15 s apart, each gated off after 0.12 s.
             for (int i = 0; i < 2; ++i)
                 m.Tone([=](float) { return 220.0f - 40 * i; }, [](float t) { return t < 0.12f ? 0.3f * Env(t, 0.005f, 0.1f) : 0.0f; }, Square, i * 0.15f);
         }},
        {"Rally", [](Mono& m) {
             // A horn call: two rising notes, then the held third.
             const int notes[] = {55, 60, 64};
             for (int i = 0; i < 3; ++i) {
                 const float len = i == 2 ? 0.55f : 0.18f;
                 LowPass lp;
                 // Each note swells over 30 ms, holds at 0.45 until len, then dies away with a 60
                 // ms decay.
                 m.Tone([=](float t) { return Note(notes[i]) * (1 + 0.004f * math::Sin(kTwoPi * 6 * t)); },
                        [=](float t) { return t < len ? 0.45f * std::min(1.0f, t / 0.03f) : 0.45f * Env(t - len, 0.0001f, 0.06f); },
                        [](float p) { return Saw(p) * 0.5f + Sine(p) * 0.5f; }, i * 0.2f);
             }
         }},
        {"RangerAutoAttack", [](Mono& m) {
             // The twang of the string and a short whistle of the bolt.
             m.Tone([](float t) { return 180.0f * (1 + 0.3f * math::Exp(-t * 40)); }, [](float t) { return 0.7f * Env(t, 0.001f, 0.08f); }, Tri);
             m.Tone([](float) { return 540.0f; }, [](float t) { return 0.25f * Env(t, 0.001f, 0.05f); }, Sine);
             m.Whoosh(26, 3000, 1500, 0.2f, 0.4f, 0.02f);
         }},
        {"RangerSnipe", [](Mono& m) {
             // A charge-up: the pitch rises with t², from 400 Hz to about 886 Hz at 0.45 s; the
             // amplitude grows linearly to 0.25 and cuts off at 0.45 s, when the release twang
             // starts.
             m.Tone([](float t) { return 400.0f + 2400.0f * t * t; }, [](float t) { return t < 0.45f ? 0.25f * t / 0.45f : 0.0f; }, Sine);
             m.Tone([](float t) { return 160.0f * (1 + 0.4f * math::Exp(-t * 40)); }, [](float t) { return 0.9f * Env(t, 0.001f, 0.12f); }, Tri, 0.45f);
             m.Whoosh(27, 4000, 1200, 0.25f, 0.5f, 0.46f);
         }},
        {"SWORD_GEN-HDF-22291-converted", [](Mono& m) {
             m.Ring(1200, 0.5f, 0.25f);
             BandPass bp;
             m.NoiseLayer(28, [](float t) { return 0.8f * Env(t, 0.001f, 0.03f); }, [&bp](float x, float) { return bp.Run(x, 4000, 2); });
         }},
        {"SwordAttack-converted", [](Mono& m) {
             m.Whoosh(29, 600, 2400, 0.18f, 1.0f);
             m.Ring(900, 0.3f, 0.15f, 0.16f);
         }},
        {"Warrior Strike", [](Mono& m) {
             m.Voice([](float t) { return 170.0f - 50 * t; }, [](float t) { return 1.3f * Env(t, 0.02f, 0.2f); }, 650, 1100);
             m.Whoosh(30, 300, 2200, 0.3f, 1.0f, 0.2f);
             m.Thump(80, 0.7f, 0.15f, 0.45f);
         }},
        {"Warrior Taunt", [](Mono& m) {
             m.Voice([](float t) { return 200.0f + 40 * math::Sin(t * 8); }, [](float t) { return 1.5f * Env(t, 0.02f, 0.3f); }, 750, 1200);
             m.Ring(600, 0.4f, 0.4f, 0.35f);
             m.Thump(120, 0.5f, 0.1f, 0.35f);
         }},
        {"StoneWall Sound", [](Mono& m) {
             LowPass lp;
             m.NoiseLayer(31, [](float t) { return 0.9f * std::min(1.0f, t / 0.1f) * Env(t - 0.1f, 0.001f, 0.4f); },
                          [&lp](float x, float) { return lp.Run(x, 350) * 3; });
             Noise n(32);
             // Twelve knocks every 0.06 s, between 120 and 360 Hz.
             for (int i = 0; i < 12; ++i) m.Thump(120.0f + 120 * (n.Next() + 1), 0.3f, 0.05f, i * 0.06f);
         }},
    };
    return recipes;
}

// ---------------------------------------------------------------- songs

struct SongSpec {
    // Beats per minute; a bar here is always four beats, and chords cycles every four bars.
    float bpm;
    int bars;
    int root;                  // midi note of the key
    std::array<int, 4> chords;  // scale degrees (semitones from root) of the chord roots, one per bar
    float drive;               // 0 calm .. 1 intense
};

// Stereo loop: every event wraps around the end, so the loop point is seamless.
std::vector<float> Song(const Entry& e, const SongSpec& spec) {
    // The loop's length in frames; every event index below is reduced modulo this.
    const std::size_t frames = std::size_t(e.seconds * e.sampleRate);
    std::vector<float> L(frames, 0.0f), R(frames, 0.0f);
    const float beat = 60.0f / spec.bpm;
    // Adds length seconds of a generated sample at start and wraps indices past the end back to
    // the start, so a note still sounding at the loop point continues from frame 0. Pan weights
    // the channels by (1 − pan) and (1 + pan), so 0.35 makes the right channel about twice as loud
    // as the left.
    auto add = [&](float start, float length, float pan, auto&& sample) {
        const std::size_t s0 = std::size_t(start * kRate), n = std::size_t(length * kRate);
        for (std::size_t i = 0; i < n; ++i) {
            const float v = sample(float(i) / kRate);
            const std::size_t k = (s0 + i) % frames;
            L[k] += v * (1 - pan);
            R[k] += v * (1 + pan);
        }
    };
    Noise noise(77);
    // A tenth of a second of fixed noise shared by every snare and hat hit, so each hit sounds the
    // same on every beat.
    std::vector<float> hat(kRate / 10);
    for (float& h : hat) h = noise.Next();
    const int minorThird = 3, fifth = 7;
    for (int bar = 0; bar < spec.bars; ++bar) {
        const float t0 = bar * 4 * beat;
        const int chordRoot = spec.root + spec.chords[bar % 4];
        // Chord roots 3, 8 and 10 semitones above the key's root take a major third and the rest a
        // minor one: in BattleBGM's {0, 10, 8, 7} the first and last chords are minor and the
        // middle two major.
        const bool major = spec.chords[bar % 4] == 3 || spec.chords[bar % 4] == 8 || spec.chords[bar % 4] == 10;
        const int third = major ? 4 : minorThird;
        // Pad: the chord held over the bar.
        for (int iv : {0, third, fifth, 12}) {
            // Pad voices sit an octave above the chord root; the third is panned right at 0.3 and
            // the others left at −0.2.
            const float f = Note(chordRoot + iv + 12);
            // The pad runs 0.3 s past its bar, so consecutive chords crossfade; its envelope rises
            // over the first 0.3 s and falls over the last 0.3 s.
            add(t0, 4 * beat + 0.3f, iv == third ? 0.3f : -0.2f, [=](float t) {
                const float env = std::min(1.0f, t / 0.3f) * std::min(1.0f, (4 * beat + 0.3f - t) / 0.3f);
                // f·t is a phase in cycles, so the frequency is f; the sine is detuned by 0.3% to
                // thicken the sound.
                return 0.045f * env * (Saw(f * t) * 0.4f + Sine(f * t * 1.003f) * 0.6f);
            });
        }
        // Bass on the beats (eighths when driven).
        const int steps = spec.drive > 0.5f ? 8 : 4;
        for (int s = 0; s < steps; ++s) {
            const float f = Note(chordRoot - 12 + (s % 4 == 3 ? fifth : 0));
            const float len = 4 * beat / steps;
            add(t0 + s * len, len, 0.0f, [=](float t) { return 0.16f * Env(t, 0.005f, len * 0.6f) * (Square(f * t) * 0.4f + Sine(f * t) * 0.6f); });
        }
        // Melody: an arpeggio figure over the chord, varied per bar.
        const int pattern[8] = {0, third, fifth, 12, fifth, third, 12 + third, fifth};
        for (int s = 0; s < 8; ++s) {
            // The fourth bar of each group drops its last two notes, leaving a gap before the
            // chords repeat.
            if ((bar % 4 == 3) && s > 5) continue;
            // The figure starts one step later in each bar: bar 0 begins on the root, bar 1 on the
            // third, bar 2 on the fifth.
            const int idx = (s + bar) % 8;
            const float f = Note(chordRoot + 12 + pattern[idx]);
            const float len = beat / 2;
            // Notes last 1.5 eighths so that they overlap a little, and they alternate left and
            // right.
            add(t0 + s * len, len * 1.5f, (s % 2 ? 0.35f : -0.35f), [=](float t) {
                return 0.08f * Env(t, 0.004f, len * 0.7f) * (Tri(f * t) * 0.7f + Sine(2 * f * t) * 0.3f);
            });
        }
        // Drums: kick, snare, hats.
        for (int b = 0; b < 4; ++b) {
            const float tb = t0 + b * beat;
            // The kick plays on beats 1 and 3, or on every beat when drive exceeds 0.5; the phase
            // term 6·(1 − e^(−30t)) added to 50 Hz gives its pitch drop.
            if (b % 2 == 0 || spec.drive > 0.5f)
                add(tb, 0.3f, 0.0f, [](float t) { return 0.35f * Env(t, 0.001f, 0.09f) * Sine(50 * t + 6 * (1 - math::Exp(-t * 30))); });
            // The snare plays on beats 2 and 4: the shared noise read straight through, plus a 190
            // Hz tone.
            if (b % 2 == 1)
                add(tb, 0.2f, 0.1f, [&hat](float t) {
                    const std::size_t i = std::size_t(t * kRate) % hat.size();
                    return 0.16f * Env(t, 0.001f, 0.06f) * (hat[i] * 0.7f + Sine(190 * t) * 0.3f);
                });
            // Hats play on eighths, or on sixteenths when driven; reading the noise with a stride
            // of 7 makes them sound unlike the snare.
            for (int h = 0; h < (spec.drive > 0.5f ? 4 : 2); ++h) {
                const float th = tb + h * beat / (spec.drive > 0.5f ? 4 : 2);
                add(th, 0.05f, -0.4f, [&hat](float t) {
                    const std::size_t i = (std::size_t(t * kRate) * 7) % hat.size();
                    return 0.05f * Env(t, 0.0005f, 0.015f) * hat[i];
                });
            }
        }
    }
    // Interleaved left, right for each frame.
    std::vector<float> out(frames * 2);
    float peak = 1e-6f;
    // One peak is taken across both channels, so normalising to 0.6 keeps the stereo balance.
    for (std::size_t i = 0; i < frames; ++i) peak = std::max({peak, std::abs(L[i]), std::abs(R[i])});
    for (std::size_t i = 0; i < frames; ++i) {
        out[i * 2] = L[i] * 0.6f / peak;
        out[i * 2 + 1] = R[i] * 0.6f / peak;
    }
    return out;
}

}  // namespace

// Takes the text after the last '/' and before the last '.', so "sfx/Click.wav" gives "Click"; a
// path with no '/' or no '.' keeps that whole part. Two-channel entries must be one of the two
// songs, all others go through Recipes, and an unknown name throws.
std::vector<float> SynthesiseSound(const Entry& e) {
    const std::string_view file = e.path.substr(e.path.rfind('/') + 1);
    const std::string_view name = file.substr(0, file.rfind('.'));
    if (e.channels == 2) {
        // 150 bpm gives 0.4 s beats, so 12 bars last 12·4·0.4 = 19.2 s; NormalBattleBGM's drive of
        // 0.3 keeps the bass on quarter notes and the hats on eighths.
        if (name == "BattleBGM") return Song(e, {150, 12, 50, {0, 10, 8, 7}, 1.0f});
        if (name == "NormalBattleBGM") return Song(e, {120, 12, 57, {0, 8, 3, 10}, 0.3f});
        throw std::runtime_error("no song called " + std::string(name));
    }
    const auto& recipes = Recipes();
    const auto it = recipes.find(name);
    if (it == recipes.end()) throw std::runtime_error("no sound recipe for " + std::string(name));
    // The buffer length comes from the entry, so a recipe's layers are cut at e.seconds.
    Mono m(e.seconds);
    it->second(m);
    return m.Finish();
}

}  // namespace assetgen
