// Effect sheets: every cell a stage of a short animation. Cells are filled
// row-major from the top left, as the effect clips read them.
#include <algorithm>
#include <cmath>
#include <functional>
#include <map>
#include <stdexcept>
#include <string>
#include <string_view>

#include "Math.h"
#include "Painters.h"

namespace assetgen {

namespace {

// Used both to turn degrees into radians and to scale phases in [0, 1) to a full sine period.
constexpr float kTwoPi = 6.2831853f;

// f: frame index, n: frames in the clip, s: cell size in pixels.
using CellPainter = std::function<void(Canvas&, int f, int n, float s)>;

// A quadratic ease-out that starts fast and settles: 0 gives 0, 0.5 gives 0.75 and 1 gives 1.
float Ease(float t) { return 1 - (1 - t) * (1 - t); }

// t is the progress from 0 to 1 and seed picks the jitter. The radius grows from 0.3 to 1.0 of s *
// 0.45 * scale: in a 128-pixel cell at scale 1 that is 17.3 pixels at t = 0 and 57.6 at t = 1.
void Explosion(Canvas& c, float t, float s, float scale, std::uint32_t seed) {
    const Vec o{s / 2, s / 2};
    const float r = s * 0.45f * scale * (0.3f + 0.7f * Ease(t));
    // The core, the glow and the sparks fade as heat runs from 1 down to 0.
    const float heat = 1 - t;
    // Smoke ring, fire body, hot core, debris.
    for (int i = 0; i < 9; ++i) {
        // Nine smoke puffs sit 40 degrees apart on a ring of 0.75 r, each turned up to 20 degrees
        // by the hash. The smoke thickens with t, its alpha rising from 0.15 to 0.65.
        const float a = i * 40.0f + 20 * Hash(seed, i);
        const Vec p = o + Rotate(Vec{r * 0.75f, 0}, a);
        Circle(c, p, r * (0.35f + 0.15f * Hash(seed, i, 1)), Rgb(0x3a3436, 0.5f * t + 0.15f));
    }
    for (int i = 0; i < 8; ++i) {
        // The fire puffs lie on a tighter ring, and their colour moves from orange to dark red as
        // t rises.
        const float a = i * 45.0f + 30 * Hash(seed, i, 2);
        const Vec p = o + Rotate(Vec{r * 0.45f, 0}, a);
        Circle(c, p, r * (0.4f + 0.12f * Hash(seed, i, 3)), Mix(Rgb(0xff5a10, 0.95f), Rgb(0x802010, 0.8f), t));
    }
    Circle(c, o, r * 0.6f, Mix(Rgb(0xffb020), Rgb(0xc03010, 0.8f), t));
    // The white-hot core only shows while heat is above 0.2, that is for t below 0.8, and it
    // shrinks with the heat.
    if (heat > 0.2f) Circle(c, o, r * 0.35f * heat, Rgb(0xfff4b0, heat));
    Glow(c, o, r * 1.3f, Rgb(0xffa040, 0.5f * heat));
    for (int i = 0; i < 10; ++i) {
        const float a = i * 36.0f + 17 * Hash(seed, i, 4);
        // The debris flies from 0.9 r out to 1.4 r and is fully transparent by the last frame.
        const Vec p = o + Rotate(Vec{r * (0.9f + 0.5f * t), 0}, a);
        Circle(c, p, 3 + 3 * Hash(seed, i, 5), Rgb(0xffd060, 1 - t));
    }
}

// Fills the part of the circle about o that lies outside a second circle of the same radius moved
// back by `shift`. The band is `thick` wide at the middle angle and thins to nothing on the
// opposite side.
void Crescent(Canvas& c, Vec o, float r, float thick, float fromDeg, float toDeg, Color outer, Color inner) {
    // A sweep: the band between two offset circles, limited to an angle span.
    const float mid = (fromDeg + toDeg) / 2 * kTwoPi / 360.0f;
    const Vec shift{math::Cos(mid) * thick, math::Sin(mid) * thick};
    // lo and hi put the span in order, so the sweep works whichever way the caller gives it.
    const float lo = std::min(fromDeg, toDeg), hi = std::max(fromDeg, toDeg);
    c.Fill({o.x - r - 2, o.y - r - 2, o.x + r + 2, o.y + r + 2},
           [&](float x, float y) {
               // The maximum of the two distances is the usual intersection, here of the outer
               // disc with the outside of the cutting disc.
               const float band = std::max(SdCircle(x, y, o, r), -SdCircle(x, y, o - shift, r));
               // Angles are in degrees, measured from +x towards +y, which is down. The wrap moves
               // them into a window around lo so that spans crossing 180 degrees still compare
               // correctly.
               float a = math::Atan2(y - o.y, x - o.x) * 360.0f / kTwoPi;
               while (a < lo - 180) a += 360;
               while (a > lo + 180) a -= 360;
               // The angle past either end is turned into arc length at radius r, so the ends get
               // the same one-pixel soft edge as the band. At r = 50, being 2 degrees past hi
               // gives a distance of about 1.75 pixels.
               const float outside = std::max(lo - a, a - hi) * r * kTwoPi / 360.0f;
               return std::max(band, outside);
           },
           [&](float x, float y) {
               float a = math::Atan2(y - o.y, x - o.x) * 360.0f / kTwoPi;
               while (a < lo - 180) a += 360;
               // t is 0 at lo and 1 at hi, clamped. The floor of 1 degree keeps a zero span from
               // dividing by zero.
               const float t = std::clamp((a - lo) / std::max(1.0f, hi - lo), 0.0f, 1.0f);
               // The colour always runs from `inner` at fromDeg to `outer` at toDeg, whichever of
               // the two is larger.
               return Mix(inner, outer, toDeg > fromDeg ? t : 1 - t);
           });
}

void Slash(Canvas& c, int f, int n, float s, Color edge, Color glow, bool reverse) {
    // A broad crescent sweeping from the top down the right side.
    const float t = float(f) / (n - 1);
    // The centre sits left of middle, so the blade sweeps through the right half of the cell.
    const Vec o{s * 0.42f, s * 0.5f};
    // The arc widens from 50 to 200 degrees and is full by t = 2/3. With y down, -90 is straight
    // up, so the finished sweep runs from -100 to +100: from just past the top to just past the
    // bottom.
    const float span = 50 + 150 * Ease(std::min(1.0f, t * 1.5f));
    const float from = -100, to = from + span;
    // Only the last frame is drawn at half strength.
    const float alpha = f < n - 1 ? 1.0f : 0.5f;
    (void)reverse;
    Glow(c, o + Vec{s * 0.2f, 0}, s * 0.4f, WithAlpha(glow, 0.25f * alpha));
    // The crescent thins from 0.17 s to 0.10 s. It fades from a transparent glow at its start to
    // the edge colour at its leading end.
    Crescent(c, o, s * 0.42f, s * (0.17f - 0.07f * t), from, to, WithAlpha(edge, alpha), WithAlpha(glow, 0.0f));
    // The white highlight covers only the leading 65 percent of the span and dims with t.
    Crescent(c, o, s * 0.4f, s * 0.06f, from + span * 0.35f, to, Rgb(0xffffff, alpha * (1 - t * 0.5f)),
             Rgb(0xffffff, 0.0f));
    if (f >= 1 && f <= 3) {
        // A sparkle shows at the leading tip in frames 1 to 3, turning 20 degrees each frame.
        const float a = to * kTwoPi / 360.0f;
        Star(c, o + Vec{math::Cos(a), math::Sin(a)} * (s * 0.4f), 26, 8, 4, f * 20.0f, Rgb(0xffffff, 0.95f));
    }
}

void Arrow(Canvas& c, Vec tip, float size, bool up, Color fill) {
    // With y pointing down, d = +1 puts the head and shaft below the tip, so the arrow points up.
    const float d = up ? 1.0f : -1.0f;
    // Seven points: the tip, the head corners at ±0.6 size, and a shaft 0.5 size wide ending 1.2
    // size from the tip.
    Polygon(c,
            {tip, tip + Vec{size * 0.6f, d * size * 0.6f}, tip + Vec{size * 0.25f, d * size * 0.6f},
             tip + Vec{size * 0.25f, d * size * 1.2f}, tip + Vec{-size * 0.25f, d * size * 1.2f},
             tip + Vec{-size * 0.25f, d * size * 0.6f}, tip + Vec{-size * 0.6f, d * size * 0.6f}},
            fill, Shade(fill, 0.45f), 2.5f);
}

void Arrows(Canvas& c, int f, int n, float s, bool up, Color col) {
    // The progress reaches 1 on the last frame.
    const float t = float(f) / (n - 1);
    Glow(c, {s / 2, s * 0.6f}, s * 0.45f, WithAlpha(col, 0.35f * (1 - t * 0.6f)));
    for (int i = 0; i < 3; ++i) {
        const float x = s * (0.28f + 0.22f * i);
        // The three arrows are staggered by 0.3 of a cycle and fmod wraps each one. At t = 0.5
        // their travels are 0.5, 0.8 and 0.1.
        const float phase = t + i * 0.3f;
        const float travel = std::fmod(phase, 1.0f);
        // Rising arrows move from 0.8 s up to 0.3 s. Falling ones move from 0.2 s down to 0.7 s.
        const float y = up ? s * (0.8f - 0.5f * travel) : s * (0.2f + 0.5f * travel);
        // Each arrow fades in and out at the ends of its travel, sin(travel * pi) being 0 at both.
        const float a = math::Sin(travel * 3.14159f);
        // The middle arrow is drawn larger than the two outer ones.
        Arrow(c, {x, y}, s * (i == 1 ? 0.24f : 0.18f), up, WithAlpha(col, a));
    }
    for (int i = 0; i < 6; ++i) {
        // Sparkle columns and start heights come from the hash. For falling effects the sparkles
        // are mirrored top to bottom.
        const Vec p{s * (0.2f + 0.6f * Hash(i, 7)), s * (0.9f - 0.7f * std::fmod(t + Hash(i, 8), 1.0f))};
        Star(c, up ? p : Vec{p.x, s - p.y}, 5, 2, 4, 0, Rgb(0xffffff, 0.8f));
    }
}

// Keys are the manifest paths. The function-local static is built once on first use, which C++
// makes thread-safe, and the string-literal keys live for the whole program.
const std::map<std::string_view, CellPainter>& CellPainters() {
    static const std::map<std::string_view, CellPainter> painters = {
        {"Textures/VFX/BossBOOM.dds",
         [](Canvas& c, int f, int n, float s) { Explosion(c, float(f) / (n - 1), s, 1.0f, 99); }},
        {"Textures/VFX/Buff.dds", [](Canvas& c, int f, int n, float s) { Arrows(c, f, n, s, true, Rgb(0xffc830)); }},
        {"Textures/VFX/Debuff.dds", [](Canvas& c, int f, int n, float s) { Arrows(c, f, n, s, false, Rgb(0xa040e0)); }},
        {"Textures/VFX/Damage.dds",
         [](Canvas& c, int f, int n, float s) {
             // Damage shrinks the burst to half its size over the clip and turns it 11 degrees per
             // frame.
             const float t = float(f) / (n - 1);
             const Vec o{s / 2, s / 2};
             Glow(c, o, s * 0.45f * (1 - t * 0.5f), Rgb(0xff2020, 0.7f * (1 - t)));
             Star(c, o, s * 0.38f * (1 - 0.5f * t), s * 0.14f, 8, f * 11.0f, Rgb(0xff3a2a, 1 - t * 0.6f),
                  Rgb(0x600000, 1 - t * 0.6f), 3);
             // The inner star is offset by 22 degrees, so its points fall between those of the
             // outer star.
             Star(c, o, s * 0.2f * (1 - 0.5f * t), s * 0.08f, 8, f * 11.0f + 22, Rgb(0xffffff, 1 - t));
         }},
        {"Textures/VFX/Death.dds",
         [](Canvas& c, int f, int n, float s) {
             // Cell 0 stays under a corpse: a dark pool. Later cells add a soul leaving it.
             const float t = float(f) / (n - 1);
             // The pool is drawn in every frame, including frame 0.
             Ellipse(c, {s / 2, s * 0.82f}, s * 0.34f, s * 0.08f, Rgb(0x201828, 0.6f));
             Ellipse(c, {s / 2, s * 0.82f}, s * 0.22f, s * 0.05f, Rgb(0x402850, 0.5f));
             if (f == 0) return;
             // The soul rises from 0.75 s to 0.25 s and fades to 30 percent strength.
             const float y = s * (0.75f - 0.5f * t);
             const float a = 1 - t * 0.7f;
             Glow(c, {s / 2, y}, s * 0.22f, Rgb(0xb0a0ff, 0.6f * a));
             Ellipse(c, {s / 2, y}, s * 0.08f, s * 0.12f, Rgb(0xe0d8ff, 0.8f * a));
             // The tail tapers to a 1-pixel tip and sways with sin(9 t).
             Limb(c, {s / 2, y + s * 0.08f}, {s / 2 + s * 0.05f * math::Sin(t * 9), y + s * 0.28f}, s * 0.06f, 1,
                  Rgb(0xc0b0ff, 0.6f * a));
             Circle(c, {s / 2 + s * 0.03f, y - s * 0.02f}, 3, Rgb(0x201040, a));
             Circle(c, {s / 2 - s * 0.03f, y - s * 0.02f}, 3, Rgb(0x201040, a));
         }},
        {"Textures/VFX/EnemySlash.dds",
         [](Canvas& c, int f, int n, float s) { Slash(c, f, n, s, Rgb(0xff4030), Rgb(0xff8060), false); }},
        {"Textures/VFX/PlayerSlash.dds",
         [](Canvas& c, int f, int n, float s) { Slash(c, f, n, s, Rgb(0x60b0ff), Rgb(0xa0e0ff), false); }},
        {"Textures/VFX/Lance.dds",
         [](Canvas& c, int f, int n, float s) {
             // A thrust to the left: speed lines and a point of impact at the left.
             const float t = float(f) / (n - 1);
             // The tip moves left from 0.75 s to 0.2 s and arrives by t = 0.5.
             const float tipX = s * (0.75f - 0.55f * Ease(std::min(1.0f, t * 2)));
             Glow(c, {tipX + s * 0.2f, s * 0.5f}, s * 0.3f, Rgb(0xc0d8ff, 0.4f * (1 - t * 0.6f)));
             for (int i = 0; i < 7; ++i) {
                 const float y = s * (0.32f + 0.06f * i);
                 const float len = s * (0.35f + 0.3f * Hash(i, 3));
                 // The speed lines trail to the right of the tip and widen from 1.5 pixels to 6.
                 Limb(c, {tipX + s * 0.06f, y}, {tipX + len, y}, 1.5f, 6.0f, Rgb(0xffffff, 0.85f * (1 - t * 0.7f)));
             }
             // The triangular head points left, its point at the tip.
             Polygon(c, {{tipX, s * 0.5f}, {tipX + s * 0.3f, s * 0.4f}, {tipX + s * 0.3f, s * 0.6f}},
                     Rgb(0xe0e8ff, 1 - t * 0.5f), Rgb(0x405070, 1 - t * 0.5f), 3);
             // The impact star appears from frame 2 onwards.
             if (f >= 2) Star(c, {tipX, s * 0.5f}, s * 0.22f * (1.2f - t), s * 0.07f, 6, f * 15.0f, Rgb(0xfff0a0, 1.2f - t), Rgb(0x806020, 1.2f - t), 2);
         }},
        {"Textures/VFX/Fireball.dds",
         [](Canvas& c, int f, int n, float s) {
             // Cell 0 also shows again after the clip: keep it a small glowing ember.
             if (f == 0) {
                 Glow(c, {s / 2, s / 2}, s * 0.25f, Rgb(0xffa040, 0.6f));
                 Circle(c, {s / 2, s / 2}, s * 0.08f, Rgb(0xffe080, 0.8f));
                 return;
             }
             // The remaining frames map onto a full explosion, frame 1 to t = 0 and the last frame
             // to 1: with n = 9, frame 5 gives t = 0.5.
             Explosion(c, float(f - 1) / (n - 2), s, 1.0f, 7);
         }},
        {"Textures/VFX/FallingFireball.dds",
         [](Canvas& c, int f, int, float s) {
             // Falls straight down: the ball leads at the bottom, its flames trail upwards.
             const Vec ball{s / 2, s * 0.68f};
             for (int i = 0; i < 6; ++i) {
                 // k runs from 0 at the ball to 1 at the top of the trail. The puffs shrink from
                 // 0.15 s to 0.05 s and fade towards dark red.
                 const float k = i / 5.0f;
                 // The wobble's phase depends on the frame, so the trail flickers while the ball
                 // stays still.
                 const float wob = math::Sin(f * 1.7f + i * 1.3f) * s * 0.025f;
                 Circle(c, ball + Vec{wob, -s * 0.45f * k}, s * (0.15f - 0.1f * k),
                        Mix(Rgb(0xff8020, 0.9f), Rgb(0xc02010, 0.2f), k));
             }
             Glow(c, ball, s * 0.3f, Rgb(0xffa040, 0.6f));
             // Body with a rim, then a bright core drawn slightly below centre.
             Circle(c, ball, s * 0.14f, Rgb(0xffc040), Rgb(0xc04010), 3);
             Circle(c, ball + Vec{0, s * 0.03f}, s * 0.08f, Rgb(0xfff4c0));
         }},
        {"Textures/VFX/FlameGrounds.dds",
         [](Canvas& c, int f, int n, float s) {
             // ph uses f / n rather than f / (n - 1), so the last frame stops one step short of
             // the first and the clip loops without a repeated frame: with n = 8, ph runs 0 to
             // 0.875.
             const float ph = float(f) / n;
             Ellipse(c, {s / 2, s * 0.85f}, s * 0.45f, s * 0.1f, Rgb(0x802010, 0.5f));
             for (int i = 0; i < 5; ++i) {
                 const float x = s * (0.14f + 0.18f * i);
                 // Each flame's height cycles once per loop, its phase offset by the hash.
                 const float h = s * (0.3f + 0.15f * math::Sin(kTwoPi * (ph + Hash(i, 1))));
                 // The sway cycles twice per loop.
                 const float sway = s * 0.04f * math::Sin(kTwoPi * (ph * 2 + Hash(i, 2)));
                 Polygon(c, {{x - s * 0.08f, s * 0.86f}, {x + sway, s * 0.86f - h}, {x + s * 0.08f, s * 0.86f}},
                         Rgb(0xff5a10, 0.9f), Rgb(0xa02008, 0.9f), 3);
                 // An inner yellow tongue at 60 percent of the flame's height.
                 Polygon(c, {{x - s * 0.04f, s * 0.86f}, {x + sway * 0.6f, s * 0.86f - h * 0.6f}, {x + s * 0.04f, s * 0.86f}},
                         Rgb(0xffd040, 0.95f));
             }
         }},
        {"Textures/VFX/FlameGroundsStart.dds",
         [](Canvas& c, int f, int n, float s) {
             const float t = float(f) / (n - 1);
             Glow(c, {s / 2, s * 0.75f}, s * 0.5f * (0.4f + t), Rgb(0xffa040, 0.8f * (1 - t)));
             for (int i = 0; i < 7; ++i) {
                 const float x = s * (0.1f + 0.13f * i);
                 // The flames reach full height by t = 0.4. The hash varies each flame's final
                 // height between 60 and 100 percent.
                 const float h = s * (0.1f + 0.5f * Ease(std::min(1.0f, t * 2.5f)) * (0.6f + 0.4f * Hash(i, 4)));
                 Polygon(c, {{x - s * 0.06f, s * 0.86f}, {x, s * 0.86f - h}, {x + s * 0.06f, s * 0.86f}},
                         Rgb(0xff7020, 1 - t * 0.5f), Rgb(0xa02008, 1 - t * 0.5f), 2);
             }
             // The shock ring spreads with the eased t and fades to nothing.
             Ring(c, {s / 2, s * 0.8f}, s * 0.45f * Ease(t), 5, Rgb(0xffd080, 1 - t));
         }},
        {"Textures/VFX/Gunshot.dds",
         [](Canvas& c, int f, int, float s) {
             const Vec o{s / 2, s / 2};
             // Frames 0 to 2 show the bolt in flight.
             if (f < 3) {
                 // The bolt in flight reads the same both ways: a glowing spindle with a spinning spark.
                 Glow(c, o, s * 0.3f, Rgb(0xffe080, 0.5f));
                 Ellipse(c, o, s * 0.3f, s * 0.05f, Rgb(0xffd060, 0.9f), Rgb(0x805010), 2);
                 Ellipse(c, o, s * 0.2f, s * 0.025f, Rgb(0xffffff));
                 Star(c, o, s * 0.1f, s * 0.03f, 4, f * 30.0f, Rgb(0xffffff, 0.9f));
                 return;
             }
             // Frame 3 is the start of the impact. Every later frame uses the spent state, t = 1.
             const float t = f == 3 ? 0.0f : 1.0f;
             Star(c, o, s * (0.25f + 0.1f * t), s * 0.08f, 8, 10 * t, Rgb(0xffe080, 1 - 0.5f * t), Rgb(0x805010, 1 - 0.5f * t), 2);
             Circle(c, o, s * 0.08f * (1 - t * 0.5f), Rgb(0xffffff, 1 - 0.5f * t));
             for (int i = 0; i < 6; ++i) {
                 // Six rays 60 degrees apart, turned 15 degrees, reaching further out in the spent
                 // state.
                 const Vec d = Rotate(Vec{1, 0}, i * 60.0f + 15);
                 Limb(c, o + d * (s * (0.2f + 0.1f * t)), o + d * (s * (0.3f + 0.12f * t)), 3, 1, Rgb(0xfff0c0, 1 - 0.6f * t));
             }
         }},
        {"Textures/VFX/Heal.dds",
         [](Canvas& c, int f, int n, float s) {
             const float t = float(f) / (n - 1);
             Glow(c, {s / 2, s * 0.6f}, s * 0.48f, Rgb(0x40ff70, 0.45f * (1 - 0.5f * t)));
             for (int i = 0; i < 4; ++i) {
                 // Four crosses rise staggered by 0.27 of a cycle and wrap with fmod. They fade at
                 // both ends of their travel.
                 const float travel = std::fmod(t + i * 0.27f, 1.0f);
                 const Vec p{s * (0.25f + 0.17f * i), s * (0.85f - 0.6f * travel)};
                 const float a = math::Sin(travel * 3.14159f);
                 // The crosses alternate between two sizes.
                 const float k = s * (i % 2 ? 0.05f : 0.07f);
                 // Two limbs of equal radius, one horizontal and one vertical, make each cross.
                 Limb(c, p - Vec{k, 0}, p + Vec{k, 0}, k * 0.45f, k * 0.45f, Rgb(0x60ff80, a), Rgb(0x106020, a), 2);
                 Limb(c, p - Vec{0, k}, p + Vec{0, k}, k * 0.45f, k * 0.45f, Rgb(0x60ff80, a), Rgb(0x106020, a), 2);
             }
             for (int i = 0; i < 8; ++i) {
                 // The sparkle columns and phases come from the hash, and the sparkles rise from
                 // 0.95 s.
                 const Vec p{s * (0.15f + 0.7f * Hash(i, 9)), s * (0.95f - 0.8f * std::fmod(t + Hash(i, 10), 1.0f))};
                 Star(c, p, 6, 2, 4, 0, Rgb(0xe0ffe0, 0.9f));
             }
         }},
        {"Textures/VFX/Rock.dds",
         [](Canvas& c, int f, int n, float s) {
             // Cell 0 comes back after the burst: a small heap of rubble.
             const float t = float(f) / (n - 1);
             const Color rock = Rgb(0x8a8278), dark = Rgb(0x3a3630);
             // The dust cloud widens with the eased t and fades. Frame 0 has no cloud.
             if (f > 0) Ellipse(c, {s / 2, s * 0.8f}, s * 0.4f * Ease(t), s * 0.12f * Ease(t), Rgb(0xc8b89a, 0.5f * (1 - t)));
             for (int i = 0; i < 9; ++i) {
                 // Launch angles fan ±70 degrees around -90, which is straight up because y points
                 // down.
                 const float dir = -90 + (Hash(i, 11) - 0.5f) * 140;
                 const float speed = s * (0.25f + 0.3f * Hash(i, 12));
                 Vec p{s / 2, s * 0.8f};
                 if (f > 0) {
                     const float tt = t * 0.9f;
                     // Each piece flies along its direction at speed * tt and falls by 0.6 s *
                     // tt², where tt = 0.9 t.
                     p = p + Rotate(Vec{speed * tt, 0}, dir) + Vec{0, s * 0.6f * tt * tt};
                 } else {
                     // In frame 0 the pieces rest in a low heap around the launch point.
                     p = p + Vec{(Hash(i, 13) - 0.5f) * s * 0.3f, -Hash(i, 14) * s * 0.06f};
                 }
                 const float r = s * (0.06f + 0.06f * Hash(i, 15));
                 // Each piece is a triangle that turns 40 degrees per frame.
                 Polygon(c, {p + Rotate(Vec{r, 0}, f * 40.0f + i * 30), p + Rotate(Vec{r, 0}, f * 40.0f + i * 30 + 120),
                             p + Rotate(Vec{r * 1.2f, 0}, f * 40.0f + i * 30 + 220)},
                         rock, dark, 2);
             }
         }},
        {"Textures/VFX/Spike.dds",
         [](Canvas& c, int f, int, float s) {
             // Frames 0-3 rise; cell (0,1) is the spike field at rest.
             const float grow = f >= 4 ? 1.0f : Ease((f + 1) / 4.0f);
             // The shadow under the spikes is the same size in every frame.
             Ellipse(c, {s / 2, s * 0.86f}, s * 0.42f, s * 0.08f, Rgb(0x4a3a2a, 0.7f));
             for (int i = 0; i < 5; ++i) {
                 const float x = s * (0.18f + 0.16f * i);
                 // The hash sets each spike's full height.
                 const float h = s * (0.35f + 0.2f * Hash(i, 16)) * grow;
                 Polygon(c, {{x - s * 0.06f, s * 0.87f}, {x + s * 0.01f, s * 0.87f - h}, {x + s * 0.06f, s * 0.87f}},
                         Rgb(0xa8a0a0), Rgb(0x2a2426), 2.5f);
                 // A thin light streak runs up the left side of each spike.
                 Limb(c, {x - s * 0.01f, s * 0.85f}, {x + s * 0.005f, s * 0.87f - h * 0.8f}, 1.5f, 0.5f, Rgb(0xffffff, 0.6f));
             }
             // The dust ring shows only while the spikes rise. It widens and fades as they grow.
             if (f < 4) Ring(c, {s / 2, s * 0.85f}, s * 0.3f * grow + 10, 4, Rgb(0xd0c0a0, 0.6f * (1 - grow * 0.8f)));
         }},
        {"Textures/VFX/Stun.dds",
         [](Canvas& c, int f, int n, float s) {
             // ph = f / n, so the loop has no repeated frame.
             const float ph = float(f) / n;
             const Vec o{s / 2, s * 0.4f};
             // abs(distance) - 2 turns the ellipse's edge into a band about 4 pixels wide. The
             // bounds cover the whole cell.
             c.Fill({0, 0, s, s}, [&](float x, float y) { return std::abs(SdEllipse(x, y, o, s * 0.34f, s * 0.12f)) - 2; },
                    Rgb(0xfff0a0, 0.5f));
             for (int i = 0; i < 4; ++i) {
                 // Four stars orbit the ellipse, a quarter turn apart.
                 const float a = kTwoPi * (ph + i / 4.0f);
                 const Vec p = o + Vec{math::Cos(a) * s * 0.34f, math::Sin(a) * s * 0.12f};
                 // The sine of the angle is largest on the lower, front half of the ellipse. Stars
                 // there are drawn larger, which gives the orbit depth.
                 const float depth = 0.6f + 0.4f * math::Sin(a);
                 Star(c, p, s * 0.11f * depth + 6, s * 0.045f * depth + 3, 5, f * 25.0f, Rgb(0xffe040), Rgb(0x806000), 3);
             }
         }},
        {"Textures/VFX/Summon.dds",
         [](Canvas& c, int f, int n, float s) {
             const float ph = float(f) / n;
             const Vec o{s / 2, s * 0.7f};
             Glow(c, o, s * 0.45f, Rgb(0xa050ff, 0.45f));
             // Two nested ring outlines, made the same way as Stun's band.
             c.Fill({0, 0, s, s}, [&](float x, float y) { return std::abs(SdEllipse(x, y, o, s * 0.4f, s * 0.13f)) - 3; },
                    Rgb(0xd0a0ff, 0.9f));
             c.Fill({0, 0, s, s}, [&](float x, float y) { return std::abs(SdEllipse(x, y, o, s * 0.3f, s * 0.095f)) - 2; },
                    Rgb(0xb070ff, 0.8f));
             for (int i = 0; i < 6; ++i) {
                 // ph / 2 turns the ring 180 degrees per loop. That is a multiple of the 60-degree
                 // spacing, so the last frame flows back into the first.
                 const float a = kTwoPi * (ph / 2 + i / 6.0f);
                 const Vec p = o + Vec{math::Cos(a) * s * 0.35f, math::Sin(a) * s * 0.115f};
                 Star(c, p, 7, 3, 4, 45, Rgb(0xf0e0ff));
             }
             for (int i = 0; i < 5; ++i) {
                 // Each mote rises from the ring, its phase offset by the hash, and fades in and
                 // out along the way.
                 const float travel = std::fmod(ph + Hash(i, 17), 1.0f);
                 const Vec p{s * (0.25f + 0.5f * Hash(i, 18)), o.y - s * 0.55f * travel};
                 Limb(c, p, p + Vec{0, s * 0.1f}, 2, 1, Rgb(0xe0c0ff, math::Sin(travel * 3.14159f)));
             }
         }},
        {"Textures/HUD/Selection.png",
         [](Canvas& c, int f, int n, float s) {
             // A bouncing marker pointing down at the unit.
             const float b = math::Sin(kTwoPi * f / n);
             // The marker bounces once per loop: its tip moves between 0.64 s and 0.80 s.
             const Vec tip{s / 2, s * (0.72f + 0.08f * b)};
             Glow(c, tip - Vec{0, s * 0.2f}, s * 0.4f, Rgb(0xffe060, 0.35f));
             // A downward-pointing arrow whose point is at the tip.
             Polygon(c, {tip, tip + Vec{-s * 0.26f, -s * 0.3f}, tip + Vec{-s * 0.1f, -s * 0.3f},
                         tip + Vec{-s * 0.1f, -s * 0.55f}, tip + Vec{s * 0.1f, -s * 0.55f}, tip + Vec{s * 0.1f, -s * 0.3f},
                         tip + Vec{s * 0.26f, -s * 0.3f}},
                     Rgb(0xffd030), Rgb(0x6a4a00), 4);
             // A light stripe on the left of the shaft.
             Limb(c, tip + Vec{-s * 0.04f, -s * 0.5f}, tip + Vec{-s * 0.04f, -s * 0.32f}, 2, 2, Rgb(0xffffff, 0.7f));
         }},
    };
    return painters;
}

}  // namespace

Image PaintEffectSheet(const Entry& e) {
    const auto& painters = CellPainters();
    const auto it = painters.find(e.path);
    // Every effect entry must have a painter. A missing one stops generation with an exception
    // rather than writing blank art.
    if (it == painters.end()) throw std::runtime_error("no effect painter for " + std::string(e.path));
    // Integer division: every cell is the same size, and any leftover pixels at the right or
    // bottom stay transparent.
    const int cw = e.width / e.columns, ch = e.height / e.rows;
    Image sheet{e.width, e.height, std::vector<std::uint8_t>(std::size_t(e.width) * e.height * 4, 0)};
    std::vector<Canvas> frames;
    // The box starts inverted, so it holds nothing until the first frame's box is joined in.
    Box content{1e9f, 1e9f, -1e9f, -1e9f};
    for (int f = 0; f < e.frames; ++f) {
        // Padded, so smoke or sparks past the cell edge are kept and fitted back in.
        frames.emplace_back(cw, ch, std::max(cw, ch) / 2);
        // Painters get the smaller side as s, so designs made for a square stay inside a
        // non-square cell.
        it->second(frames.back(), f, e.frames, float(std::min(cw, ch)));
        content = Union(content, frames.back().OpaqueBounds());
    }
    // Scaling about the cell centre shrinks oversized content towards the middle.
    const Vec centre{cw / 2.0f, ch / 2.0f};
    // One fit for all frames, computed from their combined box.
    const Fit fit = FitInside(content, cw, ch, kCellMargin, centre);
    for (int f = 0; f < e.frames; ++f)
        frames[std::size_t(f)].Transformed(cw, ch, fit.scale, centre, fit.shift)
            .PasteInto(sheet, (f % e.columns) * cw, (f / e.columns) * ch);
    return sheet;
}

}  // namespace assetgen
