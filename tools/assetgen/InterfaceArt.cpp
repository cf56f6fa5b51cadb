// Pictures drawn by name: cards, menus, HUD, icons and backgrounds.
#include <algorithm>
#include <array>
#include <cmath>
#include <string>

#include "Math.h"
#include "Painters.h"
#include "Text.h"

namespace assetgen {

namespace {

// Only the overworld road uses it, to turn the road parameter t in 0..1 into a half-sine hump.
constexpr float kPi = 3.14159265f;

// ---------------------------------------------------------------- shared pieces

const Color kGold = Rgb(0xe8c050), kGoldDark = Rgb(0x6a4a10), kInk = Rgb(0x201810), kParchment = Rgb(0xf0e2c0);
// These are Panel's default gradient ends. PauseBack passes the same two colours with alpha 0.92,
// so what lies beneath shows through a little.
const Color kPanelTop = Rgb(0x2c3448), kPanelBottom = Rgb(0x161a26);

// Returns a canvas of the entry's size with nothing painted on it. It is registered as the
// transparent picture.
Canvas Blank(const Entry& e) { return Canvas(e.width, e.height); }

// Draws a framed panel in two passes. First comes a gradient rounded box with a 4-pixel kGoldDark
// rim. Then a thin kGold line is drawn 7 pixels inside it. The inner corner radius is radius - 5,
// so the default 18 gives 13 and the line follows the outer curve.
void Panel(Canvas& c, float x, float y, float w, float h, float radius = 18, Color top = kPanelTop,
           Color bottom = kPanelBottom) {
    RoundRectGradient(c, x, y, w, h, radius, top, bottom, kGoldDark, 4);
    c.Fill({x, y, x + w, y + h},
           [&](float px, float py) {
               // abs of the distance to the inset box, minus 1.5, is negative only within 1.5
               // pixels of that box's edge. So this fills a 3-pixel band and not the box itself.
               return std::abs(SdRoundBox(px, py, {x + w / 2, y + h / 2}, {w / 2 - 7, h / 2 - 7}, radius - 5)) - 1.5f;
           },
           WithAlpha(kGold, 0.85f));
}

void Parchment(Canvas& c, float x, float y, float w, float h, float radius = 14) {
    RoundRectGradient(c, x, y, w, h, radius, Rgb(0xf6ead0), Rgb(0xe2cfa4), Rgb(0x6a4a20), 4);
    c.Fill({x, y, x + w, y + h},
           [&](float px, float py) {
               // As in Panel, abs minus 1.0 keeps only a 2-pixel band along the inset outline.
               return std::abs(SdRoundBox(px, py, {x + w / 2, y + h / 2}, {w / 2 - 9, h / 2 - 9}, radius - 6)) - 1.0f;
           },
           Rgb(0x9a7a40, 0.8f));
}

// Draws centred text. The size comes from FitSize with maxWidth and maxSize, so one call serves
// short and long text within the same width. The text is always centred on cx at the given
// baseline.
void Label(Canvas& c, std::string_view text, float cx, float baseline, float maxWidth, int maxSize, Color color,
           float outline = 0, Color outlineColor = Rgb(0x000000), const TextFace& face = LabelFace()) {
    const int size = face.FitSize(text, maxWidth, maxSize);
    face.Draw(c, text, cx, baseline, size, color, Align::Centre, outline, outlineColor);
}

// A Label in TitleFace with a fixed 3-pixel outline. The colour defaults to kGold.
void Title(Canvas& c, std::string_view text, float cx, float baseline, float maxWidth, int maxSize, Color color = kGold) {
    Label(c, text, cx, baseline, maxWidth, maxSize, color, 3, Rgb(0x100808), TitleFace());
}

// Sky, hills and a keep: the world the menus sit on.
void Landscape(Canvas& c, Color skyTop, Color skyBottom, float dusk) {
    // dusk scales only the sun's alpha. MainMenu passes 1.0 for the full glow, the other pages
    // pass 0.2 to 0.3 for a faint one, and 0 would hide the sun. The sky gradient ignores dusk.
    VerticalGradient(c, skyTop, skyBottom);
    const float w = float(c.Width()), h = float(c.Height());
    // The glow and the sun disc share one centre, 72% across and 38% down. The disc radius is 7%
    // of the height.
    Glow(c, {w * 0.72f, h * 0.38f}, h * 0.5f, Rgb(0xffc070, 0.5f * dusk));
    Circle(c, {w * 0.72f, h * 0.38f}, h * 0.07f, Rgb(0xffe0a0, 0.9f * dusk));
    // Fills everything below a wavy crest, crest = base - amp·(0.6·sin(x·freq+seed) +
    // 0.4·sin(2.7·x·freq+3·seed)). crest - y is negative below it. The weights sum to 1, so the
    // crest stays within base ± amp, and a fill box starting at base - 2·amp clears its highest
    // point.
    auto ridge = [&](float base, float amp, float freq, float seed, Color col) {
        c.Fill({0, base - amp * 2, w, h},
               [&](float x, float y) {
                   const float top = base - amp * (0.6f * math::Sin(x * freq + seed) + 0.4f * math::Sin(x * freq * 2.7f + seed * 3));
                   return top - y;
               },
               col);
    };
    // The far ridge is painted before the keep and the two nearer ridges after it. So the keep
    // stands on the far hills and the nearer hills hide its foot.
    ridge(h * 0.55f, h * 0.08f, 0.004f, 1.0f, Mix(Rgb(0x4a5070), skyBottom, 0.3f));
    // The keep on the far ridge.
    const float kx = w * 0.3f, ky = h * 0.5f;
    const Color stone = Rgb(0x2a2e40);
    // The central tower is 120 wide and 170 tall, with a lower tower on each side. All are in one
    // stone colour, so they merge into one silhouette.
    RoundRect(c, kx - 60, ky - 150, 120, 170, 2, stone);
    RoundRect(c, kx - 130, ky - 80, 60, 100, 2, stone);
    RoundRect(c, kx + 70, ky - 90, 60, 110, 2, stone);
    // Places three merlons, 22 pixels apart, from each tower's left edge. The centre tower (tx ==
    // kx - 60) gets them at ky - 170, just above its top at ky - 150. The side towers get them at
    // ky - 100.
    for (float tx : {kx - 130.0f, kx + 70.0f, kx - 60.0f})
        for (int i = 0; i < 3; ++i) RoundRect(c, tx + i * 22.0f, (tx == kx - 60 ? ky - 170 : ky - 100), 14, 22, 1, stone);
    // A thin spire rises from the central tower's top at ky - 150 to ky - 230. The next polygon
    // hangs a pennant from its peak.
    Polygon(c, {{kx - 10, ky - 150}, {kx, ky - 230}, {kx + 4, ky - 150}}, stone);
    Polygon(c, {{kx, ky - 230}, {kx + 46, ky - 218}, {kx, ky - 206}}, Rgb(0x2a64d0));
    // Five lit windows across the central tower, 18 pixels apart. Every other one sits 30 pixels
    // lower.
    for (int i = 0; i < 5; ++i) RoundRect(c, kx - 40 + i * 18.0f, ky - 110 + (i % 2) * 30.0f, 6, 12, 2, Rgb(0xffd070, 0.9f));
    // The two nearer ridges are drawn lower and later, each over the last, so they overlap the far
    // ridge and the keep's base.
    ridge(h * 0.7f, h * 0.06f, 0.006f, 4.0f, Rgb(0x2a3a2a));
    ridge(h * 0.84f, h * 0.05f, 0.009f, 2.0f, Rgb(0x1a261a));
}

// Darkens the picture toward its edges. dx and dy are scaled so each edge midpoint is at distance
// 1, and the first 0.6 stays clear. At an edge midpoint d = 0.4, giving alpha 0.4·strength. At a
// corner the distance is about 1.41, so d ≈ 0.81.
void Vignette(Canvas& c, float strength) {
    const float w = float(c.Width()), h = float(c.Height());
    c.Fill({0, 0, w, h}, [](float, float) { return -1.0f; },
           [&](float x, float y) {
               const float dx = (x - w / 2) / (w / 2), dy = (y - h / 2) / (h / 2);
               // The clamp keeps d in 0..1, so the alpha never exceeds strength however large the
               // canvas.
               const float d = std::clamp(std::sqrt(dx * dx + dy * dy) - 0.6f, 0.0f, 1.0f);
               return Rgb(0x000000, strength * d);
           });
}

// ---------------------------------------------------------------- icons

void SwordIcon(Canvas& c, Vec o, float s, float angle) {
    // d is straight up turned by angle, and side is d turned a quarter. Every part below is a
    // multiple of s along these two vectors, so the whole icon rotates with angle and scales with
    // s.
    const Vec d = Rotate(Vec{0, -1}, angle), side{-d.y, d.x};
    // The blade is 0.18s wide where it meets the guard, 0.15s behind o. It narrows to 0.14s at
    // 0.75s and ends in a point at s. The outline is at least 2 pixels.
    Polygon(c, {o - d * (s * 0.15f) + side * (s * 0.09f), o + d * (s * 0.75f) + side * (s * 0.07f), o + d * s,
                o + d * (s * 0.75f) - side * (s * 0.07f), o - d * (s * 0.15f) - side * (s * 0.09f)},
            Rgb(0xe0e8f0), Rgb(0x38404a), std::max(2.0f, s * 0.03f));
    // The crossguard spans 0.6s across the blade base.
    Limb(c, o - d * (s * 0.15f) + side * (s * 0.3f), o - d * (s * 0.15f) - side * (s * 0.3f), s * 0.06f, s * 0.06f, kGold,
         kGoldDark, 2);
    // The grip runs from 0.2s to 0.45s behind o, ending at the pommel disc 0.5s back.
    Limb(c, o - d * (s * 0.2f), o - d * (s * 0.45f), s * 0.06f, s * 0.06f, Rgb(0x6a4020), Rgb(0x2a1008), 2);
    Circle(c, o - d * (s * 0.5f), s * 0.08f, kGold, kGoldDark, 2);
}

// A shield about o with a flat top at -0.5s and sides down to 0.1s, ending in a point at 0.6s. The
// outline is at least 2.5 pixels and grows with s.
void ShieldIcon(Canvas& c, Vec o, float s, Color face) {
    Polygon(c, {o + Vec{-s * 0.45f, -s * 0.5f}, o + Vec{s * 0.45f, -s * 0.5f}, o + Vec{s * 0.42f, s * 0.1f},
                o + Vec{0, s * 0.6f}, o + Vec{-s * 0.42f, s * 0.1f}},
            face, Rgb(0x181818), std::max(2.5f, s * 0.05f));
    // Two kGold bars, one vertical and one horizontal at -0.1s, form the cross on the face.
    Limb(c, o + Vec{0, -s * 0.38f}, o + Vec{0, s * 0.42f}, s * 0.06f, s * 0.06f, kGold, kGoldDark, 2);
    Limb(c, o + Vec{-s * 0.32f, -s * 0.1f}, o + Vec{s * 0.32f, -s * 0.1f}, s * 0.06f, s * 0.06f, kGold, kGoldDark, 2);
}

// tip is the top point. The head is s wide and 0.5s tall, and the shaft is 0.4s wide and reaches
// tip.y + s. The outline is col shaded by 0.4, at least 2 pixels.
void UpArrow(Canvas& c, Vec tip, float s, Color col) {
    Polygon(c, {tip, tip + Vec{s * 0.5f, s * 0.5f}, tip + Vec{s * 0.2f, s * 0.5f}, tip + Vec{s * 0.2f, s},
                tip + Vec{-s * 0.2f, s}, tip + Vec{-s * 0.2f, s * 0.5f}, tip + Vec{-s * 0.5f, s * 0.5f}},
            col, Shade(col, 0.4f), std::max(2.0f, s * 0.06f));
}

void CrossIcon(Canvas& c, Vec o, float s, Color col) {
    RoundRect(c, o.x - s * 0.16f, o.y - s * 0.5f, s * 0.32f, s, s * 0.06f, col, Shade(col, 0.4f), 3);
    RoundRect(c, o.x - s * 0.5f, o.y - s * 0.16f, s, s * 0.32f, s * 0.06f, col, Shade(col, 0.4f), 3);
    // A borderless square over the crossing hides the outline strokes that the second bar leaves
    // across the first. The square is 0.26s, inside the 0.32s bar width, so the cross reads as one
    // shape.
    RoundRect(c, o.x - s * 0.13f, o.y - s * 0.13f, s * 0.26f, s * 0.26f, 2, col);
}

// Paints a glow behind, then the outer flame polygon, then a smaller core polygon over its lower
// middle.
void FireIcon(Canvas& c, Vec o, float s) {
    Glow(c, o, s * 0.9f, Rgb(0xff9030, 0.6f));
    Polygon(c, {o + Vec{-s * 0.35f, s * 0.2f}, o + Vec{-s * 0.25f, -s * 0.35f}, o + Vec{-s * 0.05f, -s * 0.1f},
                o + Vec{0, -s * 0.65f}, o + Vec{s * 0.2f, -s * 0.2f}, o + Vec{s * 0.3f, -s * 0.4f},
                o + Vec{s * 0.38f, s * 0.2f}, o + Vec{0, s * 0.45f}},
            Rgb(0xff6a1a), Rgb(0x801808), 3);
    Polygon(c, {o + Vec{-s * 0.18f, s * 0.22f}, o + Vec{-s * 0.08f, -s * 0.15f}, o + Vec{s * 0.05f, -s * 0.35f},
                o + Vec{s * 0.2f, s * 0.22f}, o + Vec{0, s * 0.36f}},
            Rgb(0xffd040));
}

void CrosshairIcon(Canvas& c, Vec o, float s, Color col) {
    // Two rings of radius 0.42s and 0.16s.
    Ring(c, o, s * 0.42f, s * 0.07f, col);
    Ring(c, o, s * 0.16f, s * 0.05f, col);
    for (int i = 0; i < 4; ++i) {
        // Four ticks at 0, 90, 180 and 270 degrees run from 0.25s to 0.58s. They cross the outer
        // ring and stop short of the inner one.
        const Vec d = Rotate(Vec{1, 0}, i * 90.0f);
        Limb(c, o + d * (s * 0.25f), o + d * (s * 0.58f), s * 0.04f, s * 0.04f, col);
    }
}

void HorseIcon(Canvas& c, Vec o, float s, Color col) {
    // The head silhouette is one polygon, outlined in col shaded by 0.4. An eye dot and a mane
    // stroke along its back follow.
    Polygon(c, {o + Vec{-s * 0.1f, s * 0.5f}, o + Vec{-s * 0.25f, -s * 0.05f}, o + Vec{-s * 0.05f, -s * 0.45f},
                o + Vec{s * 0.0f, -s * 0.62f}, o + Vec{s * 0.1f, -s * 0.45f}, o + Vec{s * 0.45f, -s * 0.05f},
                o + Vec{s * 0.42f, s * 0.1f}, o + Vec{s * 0.2f, s * 0.1f}, o + Vec{s * 0.25f, s * 0.5f}},
            col, Shade(col, 0.4f), 2.5f);
    Circle(c, o + Vec{s * 0.08f, -s * 0.25f}, s * 0.05f, Rgb(0x101010));
    Limb(c, o + Vec{-s * 0.05f, -s * 0.45f}, o + Vec{-s * 0.2f, s * 0.2f}, s * 0.06f, s * 0.04f, Rgb(0x2a1a10));
}

void CrossbowIcon(Canvas& c, Vec o, float s) {
    Limb(c, o + Vec{-s * 0.45f, s * 0.1f}, o + Vec{s * 0.4f, s * 0.1f}, s * 0.07f, s * 0.06f, Rgb(0x8a5a30), Rgb(0x3a2010), 2);
    // The bow is the part of a ring lying right of x = o.x + 0.22s. The ring is 0.1s thick, radius
    // 0.5s, centred 0.55s right of o. The max of two distances gives their intersection.
    c.Fill({o.x - s, o.y - s, o.x + s, o.y + s},
           [&](float x, float y) { return std::max(std::abs(SdCircle(x, y, o + Vec{s * 0.55f, s * 0.1f}, s * 0.5f)) - s * 0.05f, o.x + s * 0.22f - x); },
           Rgb(0x5a3a20), Rgb(0x1a0a00), 2);
    // Both strings run from near the bow's ends to one nock point at (-0.2s, 0.1s) on the stock.
    Limb(c, o + Vec{s * 0.22f, -s * 0.33f}, o + Vec{-s * 0.2f, s * 0.1f}, 1.5f, 1.5f, Rgb(0xf0f0e0));
    Limb(c, o + Vec{s * 0.22f, s * 0.53f}, o + Vec{-s * 0.2f, s * 0.1f}, 1.5f, 1.5f, Rgb(0xf0f0e0));
    Polygon(c, {o + Vec{s * 0.62f, s * 0.1f}, o + Vec{s * 0.45f, s * 0.02f}, o + Vec{s * 0.45f, s * 0.18f}}, Rgb(0xd0d8e0), Rgb(0x303030), 1.5f);
}

void Padlock(Canvas& c, Vec o, float s) {
    // The shackle arc (centre 0.2s above o, radius 0.3s) is drawn first. The body then covers its
    // lower ends, and a keyhole dot and slot go on the body.
    Arc(c, o - Vec{0, s * 0.2f}, s * 0.3f, s * 0.12f, 180, 360, Rgb(0xa0a4b0));
    RoundRect(c, o.x - s * 0.45f, o.y - s * 0.2f, s * 0.9f, s * 0.7f, s * 0.1f, Rgb(0xc8a040), Rgb(0x4a3008), 3);
    Circle(c, o + Vec{0, s * 0.08f}, s * 0.1f, Rgb(0x2a1a08));
    Limb(c, o + Vec{0, s * 0.1f}, o + Vec{0, s * 0.3f}, s * 0.05f, s * 0.04f, Rgb(0x2a1a08));
}

void Flag(Canvas& c, Vec base, float s, Color col) {
    // The pole rises s from base. A triangular pennant hangs from its top down to 0.65s.
    Limb(c, base, base - Vec{0, s}, s * 0.04f, s * 0.04f, Rgb(0x5a3a20), Rgb(0x2a1008), 2);
    Polygon(c, {base - Vec{0, s}, base + Vec{s * 0.6f, -s * 0.85f}, base - Vec{0, s * 0.65f}}, col, Shade(col, 0.4f), 2);
}

// ---------------------------------------------------------------- cards

enum class Category { Buff, Control, Manipulation, WarriorSkill, RangerSkill };

// Describes one card picture. path is its key in PicturePainters and name and target are printed
// on it. cost goes on the gem, category picks the frame colour and banner text, and art draws the
// picture.
struct CardFace {
    std::string_view path, name, target;
    int cost;
    Category category;
    // A plain function pointer, called with the art window's centre and a half-size. Every lambda
    // in kCards must capture nothing, since only captureless lambdas convert to it.
    void (*art)(Canvas&, Vec, float);
};

Color CategoryColour(Category c) {
    switch (c) {
        case Category::Buff: return Rgb(0x3a9a4a);
        case Category::Control: return Rgb(0x8a4ad0);
        case Category::Manipulation: return Rgb(0xc07a2a);
        case Category::WarriorSkill: return Rgb(0xc0392b);
        case Category::RangerSkill: return Rgb(0x2a8ac0);
    }
    // A fallback colour for a value outside the enum, which no case matches.
    return Rgb(0x808080);
}

std::string_view CategoryName(Category c) {
    switch (c) {
        case Category::Buff: return "Buff";
        case Category::Control: return "Control";
        case Category::Manipulation: return "Manipulation";
        case Category::WarriorSkill: return "Warrior Skill";
        case Category::RangerSkill: return "Ranger Skill";
    }
    // An out-of-range category yields an empty banner text.
    return "";
}

// Fourteen entries, one per card picture, and the array size matches that count. Each path becomes
// a key in PicturePainters, and each art lambda works in units of s about the window centre o.
const std::array<CardFace, 14> kCards = {{
    {"Cards/AtkUp.png", "Attack Up", "Ally", 2, Category::Buff,
     [](Canvas& c, Vec o, float s) {
         // The sword is tilted 35 degrees and set low and left, leaving the upper right for the
         // arrow.
         SwordIcon(c, o + Vec{-s * 0.12f, s * 0.1f}, s * 0.8f, 35);
         UpArrow(c, o + Vec{s * 0.3f, -s * 0.45f}, s * 0.45f, Rgb(0xff5040));
     }},
    {"Cards/DefUp.png", "Defense Up", "Ally", 2, Category::Buff,
     [](Canvas& c, Vec o, float s) {
         ShieldIcon(c, o + Vec{-s * 0.1f, 0}, s * 0.8f, Rgb(0x2a64d0));
         UpArrow(c, o + Vec{s * 0.35f, -s * 0.45f}, s * 0.45f, Rgb(0x60a0ff));
     }},
    {"Cards/Entrap.png", "Entrap", "Empty Tiles", 2, Category::RangerSkill,
     [](Canvas& c, Vec o, float s) {
         // A net over the ground.
         Ellipse(c, o + Vec{0, s * 0.3f}, s * 0.6f, s * 0.18f, Rgb(0x3a2a1a, 0.7f));
         // Seven pairs of crossing diagonals, 0.14s apart, form a diamond mesh. Each strand leans
         // 0.2s either way between y -0.4s and 0.35s, over a shadow ellipse.
         for (int i = -3; i <= 3; ++i) {
             Limb(c, o + Vec{i * s * 0.14f - s * 0.2f, -s * 0.4f}, o + Vec{i * s * 0.14f + s * 0.2f, s * 0.35f}, 2.5f, 2.5f, Rgb(0xd8c890), Rgb(0x5a4a20), 1);
             Limb(c, o + Vec{i * s * 0.14f + s * 0.2f, -s * 0.4f}, o + Vec{i * s * 0.14f - s * 0.2f, s * 0.35f}, 2.5f, 2.5f, Rgb(0xd8c890), Rgb(0x5a4a20), 1);
         }
         Ring(c, o, s * 0.5f, 4, Rgb(0xd8c890));
     }},
    {"Cards/Fireball.png", "Fire Ball", "Enemy", 4, Category::Control,
     [](Canvas& c, Vec o, float s) {
         // Five trailing circles step toward the upper left, each 0.12s further, 0.05s smaller and
         // 0.15 less opaque. At i = 4 the radius is 0.1s and the alpha 0.3. The trail is drawn
         // before the glow and the ball so the ball stays on top.
         for (int i = 0; i < 5; ++i)
             Circle(c, o + Vec{-s * 0.12f * i, -s * 0.12f * i}, s * (0.3f - 0.05f * i), Rgb(0xff7020, 0.9f - 0.15f * i));
         Glow(c, o, s * 0.7f, Rgb(0xffa040, 0.6f));
         Circle(c, o, s * 0.28f, Rgb(0xffb030), Rgb(0xa03010), 4);
         Circle(c, o + Vec{s * 0.05f, s * 0.05f}, s * 0.15f, Rgb(0xfff0b0));
     }},
    {"Cards/FlameGrounds.png", "Flame Grounds", "Empty Tiles", 3, Category::Manipulation,
     [](Canvas& c, Vec o, float s) {
         // A 3 x 3 grid of ground slabs, each 0.38s by 0.15s, spaced 0.4s across and 0.17s down
         // below o. One flame then sits above each column.
         for (int r = 0; r < 3; ++r)
             for (int q = 0; q < 3; ++q)
                 RoundRect(c, o.x - s * 0.6f + q * s * 0.4f, o.y + s * 0.05f + r * s * 0.17f, s * 0.38f, s * 0.15f, 3, Rgb(0x6a3020), Rgb(0x2a1008), 2);
         for (int q = 0; q < 3; ++q) FireIcon(c, o + Vec{-s * 0.4f + q * s * 0.4f, -s * 0.05f}, s * 0.35f);
     }},
    {"Cards/Heal.png", "Heal Up", "Ally", 4, Category::Buff,
     [](Canvas& c, Vec o, float s) {
         Glow(c, o, s * 0.8f, Rgb(0x60ff80, 0.5f));
         CrossIcon(c, o, s * 0.8f, Rgb(0x50e070));
     }},
    {"Cards/Hypnosis.png", "Hypnosis", "Enemy", 4, Category::Control,
     [](Canvas& c, Vec o, float s) {
         // A spiral.
         std::vector<Vec> pts;
         // Builds 121 spiral points, with the angle growing 0.16 rad and the radius 0.0048s per
         // step from 0.05s. At i = 120 the angle is 19.2 rad, about three turns, and the radius is
         // 0.626s.
         for (int i = 0; i <= 120; ++i) {
             const float a = i * 0.16f, r = s * 0.05f + s * 0.0048f * i;
             pts.push_back(o + Vec{math::Cos(a) * r, math::Sin(a) * r});
         }
         Glow(c, o, s * 0.8f, Rgb(0xc080ff, 0.5f));
         // Joins consecutive points with equal-width strokes. i + 1 < size stops at the last pair,
         // so the loop never reads past the end.
         for (std::size_t i = 0; i + 1 < pts.size(); ++i) Limb(c, pts[i], pts[i + 1], s * 0.045f, s * 0.045f, Rgb(0xf0d0ff));
         Star(c, o + Vec{s * 0.45f, -s * 0.45f}, s * 0.12f, s * 0.05f, 5, 0, Rgb(0xffe040), Rgb(0x806000), 2);
     }},
    {"Cards/Mark.png", "Mark", "Enemy", 2, Category::RangerSkill,
     [](Canvas& c, Vec o, float s) { CrosshairIcon(c, o, s, Rgb(0xff4030)); }},
    {"Cards/Rally.png", "Rally", "Ally", 4, Category::Buff,
     [](Canvas& c, Vec o, float s) {
         Glow(c, o, s * 0.8f, Rgb(0xffd040, 0.4f));
         // A pole, a banner with a notched fly end, and a star on the banner, over a glow.
         Limb(c, o + Vec{-s * 0.3f, s * 0.6f}, o + Vec{-s * 0.3f, -s * 0.6f}, s * 0.04f, s * 0.04f, Rgb(0x6a4020), Rgb(0x2a1008), 2);
         Polygon(c, {o + Vec{-s * 0.28f, -s * 0.6f}, o + Vec{s * 0.5f, -s * 0.5f}, o + Vec{s * 0.3f, -s * 0.25f},
                     o + Vec{s * 0.5f, 0}, o + Vec{-s * 0.28f, -s * 0.05f}},
                 Rgb(0x2a64d0), Rgb(0x0a2050), 3);
         Star(c, o + Vec{s * 0.08f, -s * 0.3f}, s * 0.12f, s * 0.05f, 5, 0, kGold, kGoldDark, 2);
     }},
    {"Cards/Rockwall.png", "Rock Wall", "Empty Tiles", 2, Category::Manipulation,
     [](Canvas& c, Vec o, float s) {
         // Three courses of bricks: rows 0 and 2 have three, row 1 has two. Odd rows shift half a
         // step (0.19s) so the joints alternate.
         for (int r = 0; r < 3; ++r)
             for (int q = 0; q < 3 - (r % 2); ++q) {
                 // Rows rise 0.3s each from o.y + 0.3s, so row 2 is centred at o.y - 0.3s. Each
                 // brick is 0.36s by 0.28s.
                 const float x = o.x - s * 0.55f + q * s * 0.38f + (r % 2) * s * 0.19f, y = o.y + s * 0.3f - r * s * 0.3f;
                 RoundRect(c, x, y - s * 0.14f, s * 0.36f, s * 0.28f, s * 0.06f, Rgb(0x9a9088), Rgb(0x3a3430), 3);
             }
     }},
    {"Cards/Snipe.png", "Snipe", "Enemy", 3, Category::RangerSkill,
     [](Canvas& c, Vec o, float s) {
         // The crosshair is shifted right. A motion streak ends in a small arrowhead inside it.
         CrosshairIcon(c, o + Vec{s * 0.2f, 0}, s * 0.7f, Rgb(0xa0e8ff));
         Limb(c, o + Vec{-s * 0.7f, 0}, o + Vec{s * 0.05f, 0}, 2, 4, Rgb(0xffffff, 0.8f));
         Polygon(c, {o + Vec{s * 0.12f, 0}, o + Vec{-s * 0.02f, -s * 0.06f}, o + Vec{-s * 0.02f, s * 0.06f}}, Rgb(0xe0e8f0), Rgb(0x303840), 2);
     }},
    {"Cards/SpdUp.png", "Speed Up", "Ally", 2, Category::Buff,
     [](Canvas& c, Vec o, float s) {
         // A winged boot and speed lines.
         for (int i = 0; i < 3; ++i) Limb(c, o + Vec{-s * 0.7f, -s * 0.2f + i * s * 0.2f}, o + Vec{-s * 0.3f, -s * 0.2f + i * s * 0.2f}, 2, 4, Rgb(0xffffff, 0.8f));
         // The boot body, then a wing at its heel, then an up arrow at the upper right. Three
         // speed lines are drawn before these, behind the boot.
         Polygon(c, {o + Vec{-s * 0.2f, -s * 0.45f}, o + Vec{s * 0.15f, -s * 0.45f}, o + Vec{s * 0.15f, s * 0.1f},
                     o + Vec{s * 0.55f, s * 0.2f}, o + Vec{s * 0.55f, s * 0.38f}, o + Vec{-s * 0.2f, s * 0.38f}},
                 Rgb(0x8a5a30), Rgb(0x2a1808), 3);
         Polygon(c, {o + Vec{-s * 0.2f, -s * 0.3f}, o + Vec{-s * 0.55f, -s * 0.6f}, o + Vec{-s * 0.35f, -s * 0.25f},
                     o + Vec{-s * 0.6f, -s * 0.35f}, o + Vec{-s * 0.2f, -s * 0.1f}},
                 Rgb(0xf0f0f0), Rgb(0x505050), 2);
         UpArrow(c, o + Vec{s * 0.45f, -s * 0.6f}, s * 0.35f, Rgb(0x60e060));
     }},
    {"Cards/Strike.png", "Strike", "Enemy", 2, Category::WarriorSkill,
     [](Canvas& c, Vec o, float s) {
         // The slash arc goes behind the sword, and a six-point star flash is added at the upper
         // right.
         Arc(c, o, s * 0.55f, s * 0.1f, 200, 330, Rgb(0xffffff, 0.7f));
         SwordIcon(c, o + Vec{-s * 0.1f, s * 0.15f}, s * 0.85f, 50);
         Star(c, o + Vec{s * 0.4f, -s * 0.3f}, s * 0.2f, s * 0.07f, 6, 0, Rgb(0xfff0a0), Rgb(0x806020), 2);
     }},
    {"Cards/Taunt.png", "Taunt", "Enemy", 2, Category::WarriorSkill,
     [](Canvas& c, Vec o, float s) {
         ShieldIcon(c, o + Vec{-s * 0.15f, s * 0.05f}, s * 0.75f, Rgb(0x2a64d0));
         // An exclamation mark beside the shield: a bar from -0.65s to -0.15s and a dot below it.
         RoundRect(c, o.x + s * 0.35f, o.y - s * 0.65f, s * 0.16f, s * 0.5f, s * 0.06f, Rgb(0xff4030), Rgb(0x500000), 3);
         Circle(c, o + Vec{s * 0.43f, s * 0.05f}, s * 0.09f, Rgb(0xff4030), Rgb(0x500000), 3);
     }},
}};

// Builds one card at size w x h. Frame, banners and gem use fixed pixel offsets, while the art
// window and the lower panels scale with W and H.
Canvas PaintCard(const CardFace& card, int w, int h) {
    Canvas c(w, h);
    const Color cat = CategoryColour(card.category);
    const float W = float(w), H = float(h);
    // Frame in the category colour, dark art window, name banner, cost gem, category banner.
    RoundRectGradient(c, 2, 2, W - 4, H - 4, 18, Shade(cat, 1.25f), Shade(cat, 0.6f), Rgb(0x141414), 4);
    RoundRect(c, 10, 10, W - 20, H - 20, 13, Rgb(0, 0.0f), Shade(cat, 0.35f), 2);
    // The art window starts under the name banner at y 62 and takes half the height. For H = 560
    // it runs from 62 to 342.
    const float artX = 20, artY = 62, artW = W - 40, artH = H * 0.5f;
    RoundRectGradient(c, artX, artY, artW, artH, 10, Rgb(0x30384a), Rgb(0x10141c), kGoldDark, 3);
    Glow(c, {W / 2, artY + artH / 2}, artW * 0.6f, WithAlpha(Shade(cat, 1.3f), 0.35f));
    // The art is given the window centre, 4 pixels low. Its size s is half the window's shorter
    // side.
    card.art(c, {W / 2, artY + artH / 2 + 4}, std::min(artW, artH) * 0.5f);
    // Name banner.
    RoundRectGradient(c, 18, 14, W - 36, 42, 10, Rgb(0xfaf0d8), Rgb(0xe0cca0), Rgb(0x5a4020), 3);
    // The name is centred 14 pixels right of the middle and limited to W - 100. This keeps it
    // clear of the cost gem in the upper left corner.
    Label(c, card.name, W / 2 + 14, 44, W - 100, 26, kInk);
    // Cost gem.
    Circle(c, {30, 30}, 25, Rgb(0x2a70e0), Rgb(0x0a1a40), 4);
    // A translucent highlight up and left of the gem's centre at (30, 30).
    Circle(c, {24, 23}, 8, Rgb(0xffffff, 0.35f));
    // The cost digits are centred on the gem with baseline 42. FitSize keeps them within 36
    // pixels, so two digits shrink to fit.
    Label(c, std::to_string(card.cost), 30, 42, 36, 34, Rgb(0xffffff), 2.5f, Rgb(0x0a1a40));
    // Category and target.
    const float by = artY + artH + 12;
    // by sits 12 pixels under the art window. For H = 560, by = 354. The category banner covers
    // 354 to 390, and the parchment runs from 398 to 544, leaving 16 pixels below.
    RoundRectGradient(c, 24, by, W - 48, 36, 10, Shade(cat, 0.9f), Shade(cat, 0.55f), Rgb(0x141414), 3);
    Label(c, CategoryName(card.category), W / 2, by + 26, W - 70, 22, Rgb(0xffffff), 2, Shade(cat, 0.3f));
    Parchment(c, 24, by + 44, W - 48, H - by - 44 - 16, 10);
    const std::string target = "Target: " + std::string(card.target);
    // The target baseline is the parchment's middle plus 8. With H = 560 that is 398 + 73 + 8 =
    // 479.
    Label(c, target, W / 2, by + 44 + (H - by - 60) / 2 + 8, W - 80, 22, kInk);
    return c;
}

// ---------------------------------------------------------------- buttons

enum class Glyph { None, Gear, Question, Play, Map, Minus, Plus, Left, Yes, No, Door, Scroll, Swords };

// Draws one button symbol centred on o at size s. Map and Swords use their own colours and ignore
// col. None draws nothing.
void DrawGlyph(Canvas& c, Glyph g, Vec o, float s, Color col) {
    const Color rim = Rgb(0x101010);
    switch (g) {
        case Glyph::Gear:
            // The gear's teeth are an 8-point star. A disc covers its inner part, and a hub sits
            // on top.
            Star(c, o, s * 0.5f, s * 0.38f, 8, 0, col, rim, 3);
            Circle(c, o, s * 0.32f, col);
            Circle(c, o, s * 0.15f, Rgb(0x2a3040), rim, 2);
            break;
        // Drawn as text at size 1.2s, with the baseline 0.4s below o so the mark sits centred.
        case Glyph::Question: TitleFace().Draw(c, "?", o.x, o.y + s * 0.4f, int(s * 1.2f), col, Align::Centre, 3, rim); break;
        case Glyph::Play: Polygon(c, {o + Vec{-s * 0.3f, -s * 0.45f}, o + Vec{s * 0.45f, 0}, o + Vec{-s * 0.3f, s * 0.45f}}, col, rim, 3); break;
        case Glyph::Map:
            Polygon(c, {o + Vec{-s * 0.5f, -s * 0.35f}, o + Vec{-s * 0.15f, -s * 0.45f}, o + Vec{s * 0.15f, -s * 0.35f},
                        o + Vec{s * 0.5f, -s * 0.45f}, o + Vec{s * 0.5f, s * 0.35f}, o + Vec{s * 0.15f, s * 0.45f},
                        o + Vec{-s * 0.15f, s * 0.35f}, o + Vec{-s * 0.5f, s * 0.45f}},
                    Rgb(0xf0e0b0), rim, 3);
            // A route of two strokes ending in a star, over the folded map.
            Limb(c, o + Vec{-s * 0.3f, s * 0.2f}, o + Vec{s * 0.05f, -s * 0.05f}, 3, 3, Rgb(0xc03030));
            Limb(c, o + Vec{s * 0.05f, -s * 0.05f}, o + Vec{s * 0.3f, s * 0.1f}, 3, 3, Rgb(0xc03030));
            Star(c, o + Vec{s * 0.3f, s * 0.1f}, s * 0.12f, s * 0.05f, 5, 0, Rgb(0xc03030));
            break;
        case Glyph::Minus: RoundRect(c, o.x - s * 0.4f, o.y - s * 0.1f, s * 0.8f, s * 0.2f, s * 0.05f, col, rim, 3); break;
        case Glyph::Plus:
            RoundRect(c, o.x - s * 0.4f, o.y - s * 0.1f, s * 0.8f, s * 0.2f, s * 0.05f, col, rim, 3);
            RoundRect(c, o.x - s * 0.1f, o.y - s * 0.4f, s * 0.2f, s * 0.8f, s * 0.05f, col, rim, 3);
            // As in CrossIcon, this borderless square hides the outline lines inside the crossing
            // of the two bars.
            RoundRect(c, o.x - s * 0.08f, o.y - s * 0.08f, s * 0.16f, s * 0.16f, 1, col);
            break;
        case Glyph::Left:
            // The point is at -0.45s and the head is 0.8s tall. The shaft is 0.3s tall and reaches
            // 0.42s right.
            Polygon(c, {o + Vec{-s * 0.45f, 0}, o + Vec{0, -s * 0.4f}, o + Vec{0, -s * 0.15f}, o + Vec{s * 0.42f, -s * 0.15f},
                        o + Vec{s * 0.42f, s * 0.15f}, o + Vec{0, s * 0.15f}, o + Vec{0, s * 0.4f}},
                    col, rim, 3);
            break;
        case Glyph::Yes:
            // The short arm runs down to (-0.1s, 0.02s), and the long arm rises to the upper
            // right.
            Polygon(c, {o + Vec{-s * 0.45f, 0}, o + Vec{-s * 0.28f, -s * 0.17f}, o + Vec{-s * 0.1f, s * 0.02f},
                        o + Vec{s * 0.32f, -s * 0.42f}, o + Vec{s * 0.48f, -s * 0.26f}, o + Vec{-s * 0.1f, s * 0.35f}},
                    col, rim, 3);
            break;
        case Glyph::No:
            Limb(c, o + Vec{-s * 0.35f, -s * 0.35f}, o + Vec{s * 0.35f, s * 0.35f}, s * 0.1f, s * 0.1f, col, rim, 3);
            Limb(c, o + Vec{s * 0.35f, -s * 0.35f}, o + Vec{-s * 0.35f, s * 0.35f}, s * 0.1f, s * 0.1f, col, rim, 3);
            break;
        case Glyph::Door:
            // A rounded door with a centre line and a kGold knob.
            RoundRect(c, o.x - s * 0.3f, o.y - s * 0.45f, s * 0.6f, s * 0.9f, s * 0.25f, Rgb(0x8a5a30), rim, 3);
            Limb(c, o + Vec{0, -s * 0.4f}, o + Vec{0, s * 0.45f}, 1.5f, 1.5f, Rgb(0x3a2010));
            Circle(c, o + Vec{s * 0.15f, s * 0.05f}, s * 0.06f, kGold, rim, 1.5f);
            break;
        case Glyph::Scroll:
            RoundRect(c, o.x - s * 0.35f, o.y - s * 0.4f, s * 0.7f, s * 0.8f, s * 0.05f, Rgb(0xf0e0b0), rim, 3);
            // Four text lines on the page. The rolled ends at ±0.42s are drawn after, over the
            // page's top and bottom edges.
            for (int i = 0; i < 4; ++i)
                Limb(c, o + Vec{-s * 0.22f, -s * 0.22f + i * s * 0.14f}, o + Vec{s * 0.22f, -s * 0.22f + i * s * 0.14f}, 2, 2, Rgb(0x6a5030));
            Limb(c, o + Vec{-s * 0.42f, -s * 0.42f}, o + Vec{s * 0.42f, -s * 0.42f}, s * 0.08f, s * 0.08f, Rgb(0xd8c490), rim, 2);
            Limb(c, o + Vec{-s * 0.42f, s * 0.42f}, o + Vec{s * 0.42f, s * 0.42f}, s * 0.08f, s * 0.08f, Rgb(0xd8c490), rim, 2);
            break;
        case Glyph::Swords:
            // Two swords crossed at ±40 degrees, each 0.15s off centre.
            SwordIcon(c, o + Vec{-s * 0.15f, s * 0.15f}, s * 0.7f, 40);
            SwordIcon(c, o + Vec{s * 0.15f, s * 0.15f}, s * 0.7f, -40);
            break;
        case Glyph::None: break;
    }
}

// A tall menu button with a glyph above its label.
Canvas TallButton(const Entry& e, std::string_view label, Glyph g, bool hover) {
    // Hover draws a glow first, brightens the gradient, and thickens the rim from 4 to 6. It also
    // raises the inner line and the text to full brightness. Everything else is identical, so the
    // normal and hover pictures line up.
    Canvas c(e.width, e.height);
    const float W = float(e.width), H = float(e.height);
    if (hover) Glow(c, {W / 2, H / 2}, W * 0.75f, Rgb(0xffe080, 0.5f));
    const Color top = hover ? Rgb(0x4a5a88) : Rgb(0x34405e), bottom = hover ? Rgb(0x263052) : Rgb(0x1a2036);
    // The 8-pixel margin leaves room for the rim and the hover glow.
    RoundRectGradient(c, 8, 8, W - 16, H - 16, 22, top, bottom, hover ? Rgb(0xffe070) : kGoldDark, hover ? 6 : 4);
    RoundRect(c, 16, 16, W - 32, H - 32, 16, Rgb(0, 0.0f), WithAlpha(kGold, hover ? 1.0f : 0.7f), 2);
    // The glyph disc is centred at 38% of the height with radius 0.3W. The glyph drawn on it is
    // 0.38W.
    Circle(c, {W / 2, H * 0.38f}, W * 0.3f, Rgb(0x10141f, 0.8f), WithAlpha(kGold, 0.9f), 3);
    DrawGlyph(c, g, {W / 2, H * 0.38f}, W * 0.38f, hover ? Rgb(0xffffff) : Rgb(0xf0e0b0));
    // The label baseline is at 80% of the height, within W - 36.
    Label(c, label, W / 2, H * 0.8f, W - 36, 28, hover ? Rgb(0xffffff) : Rgb(0xf0e0b0), 2, Rgb(0x000000));
    return c;
}

// A round button (120 x 120) with a glyph.
Canvas RoundButton(const Entry& e, Glyph g, Color base, bool hover, std::string_view label = {}) {
    Canvas c(e.width, e.height);
    const float W = float(e.width), H = float(e.height);
    const Vec o{W / 2, H / 2};
    // The radius leaves 6 pixels for the rim and glow inside the canvas.
    const float r = std::min(W, H) / 2 - 6;
    if (hover) Glow(c, o, r + 6, Rgb(0xffe080, 0.7f));
    // The gradient is set by t = (y - (o.y - r)) / (2r), which is 0 at the circle's top and 1 at
    // its bottom. So the shade runs from 1.1 (1.35 on hover) down to 0.55.
    c.Fill({0, 0, W, H}, [&](float x, float y) { return SdCircle(x, y, o, r); },
           [&](float, float y) { return Mix(Shade(base, hover ? 1.35f : 1.1f), Shade(base, 0.55f), (y - (o.y - r)) / (2 * r)); },
           hover ? Rgb(0xffe070) : kGoldDark, hover ? 5.0f : 4.0f);
    // A kGold ring 8 pixels inside the edge, then a translucent gloss ellipse over the upper half.
    Ring(c, o, r - 8, 2, WithAlpha(kGold, 0.8f));
    Ellipse(c, o - Vec{0, r * 0.45f}, r * 0.55f, r * 0.25f, Rgb(0xffffff, 0.18f));
    // A non-empty label replaces the glyph. The Yes and No buttons pass labels, so their glyph
    // argument is not drawn.
    if (label.empty()) {
        DrawGlyph(c, g, o, r * 1.1f, Rgb(0xffffff));
    } else {
        // The label is at most 0.75r in size within 1.5r of width, with its baseline 0.22r below
        // the centre.
        Label(c, label, o.x, o.y + r * 0.22f, r * 1.5f, int(r * 0.75f), Rgb(0xffffff), 2.5f, Rgb(0x101010));
    }
    return c;
}

// ---------------------------------------------------------------- full-screen pictures

// Overworld node positions in pixels (the world's origin is the picture's centre, y up).
constexpr Vec kTutorialNode{960 - 617, 540 + 109}, kLevel1Node{960 - 45, 540 + 289}, kLevel2Node{960 + 585, 540 - 45};

// Draws the world map. The node constants above are world positions turned into pixels as (960 +
// x, 540 - y), so the tutorial node at world (-617, -109) lands at pixel (343, 649). progress
// decides which roads turn gold and whether flags and the closing title appear.
void OverworldMap(Canvas& c, int progress) {
    const float w = float(c.Width()), h = float(c.Height());
    // The sea fills the whole picture first, and the land is painted over it.
    VerticalGradient(c, Rgb(0x3a6a9a), Rgb(0x24507a));  // sea
    // Land masses and their texture.
    c.Fill({0, 0, w, h},
           [&](float x, float y) {
               // n adds up to ±90 pixels (40 + 30 + 20) to the rounded box's distance, so the
               // coast is ragged. The 10-pixel outline then traces it as a beach.
               const float n = 40 * math::Sin(x * 0.01f) + 30 * math::Sin(y * 0.013f + 1) + 20 * math::Sin((x + y) * 0.02f);
               return SdRoundBox(x, y, {w / 2, h / 2}, {w * 0.44f, h * 0.4f}, 160) + n;
           },
           [&](float x, float y) {
               // v mixes two land colours in a sine checker for field texture.
               const float v = 0.5f + 0.5f * math::Sin(x * 0.05f) * math::Sin(y * 0.045f);
               return Mix(Rgb(0x6a9a4a), Rgb(0x5a8a3e), v);
           },
           Rgb(0xd8c890), 10);
    // Mountains to the north-east, forests to the south-west.
    for (int i = 0; i < 9; ++i) {
        // Nine peaks run from 55% to 95% across, set in three heights by i % 3. Each gets a cap
        // triangle over its top 22 pixels.
        const Vec p{w * (0.55f + 0.05f * i), h * (0.22f + 0.03f * (i % 3))};
        Polygon(c, {p + Vec{-60, 50}, p + Vec{0, -60}, p + Vec{60, 50}}, Rgb(0x8a8078), Rgb(0x3a342e), 3);
        Polygon(c, {p + Vec{-18, -38}, p + Vec{0, -60}, p + Vec{18, -38}}, Rgb(0xf0f0f0));
    }
    for (int i = 0; i < 22; ++i) {
        // Each of the 22 trees is placed at (0.12w, 0.25h) plus Hash(i, 31) and Hash(i, 32) times
        // 0.3w and 0.3h.
        const Vec p{w * (0.12f + 0.3f * Hash(i, 31)), h * (0.25f + 0.3f * Hash(i, 32))};
        Circle(c, p, 22, Rgb(0x2a5a2a), Rgb(0x143014), 3);
        Limb(c, p + Vec{0, 18}, p + Vec{0, 30}, 4, 4, Rgb(0x5a3a20));
    }
    // The road between the nodes.
    auto road = [&](Vec a, Vec b, bool done) {
        // The road is drawn as dashes. Of 26 segments only the even ones are drawn, giving 13
        // dashes, each 1/26 of the way.
        const int steps = 26;
        for (int i = 0; i < steps; ++i) {
            if (i % 2) continue;
            const float t0 = float(i) / steps, t1 = float(i + 1) / steps;
            // at(t) raises the straight line by 80·sin(πt) pixels. That is 80 at the midpoint and
            // 0 at both nodes, so the road arcs up between them.
            auto at = [&](float t) { return a + (b - a) * t + Vec{0, -80 * math::Sin(t * kPi)}; };
            Limb(c, at(t0), at(t1), 7, 7, done ? Rgb(0xf0c040) : Rgb(0xe8dcc0), Rgb(0x5a4020), 2);
        }
    };
    // The first road turns gold at progress 2 and the second at 3. The registered maps use
    // progress 1 (neither gold) and 4 (both gold, plus the flags and title).
    road(kTutorialNode, kLevel1Node, progress >= 2);
    road(kLevel1Node, kLevel2Node, progress >= 3);
    // Compass and border.
    const Vec cp{w - 170, h - 170};
    // The compass disc is 170 pixels in from the lower right corner. It holds a four-point star,
    // and its letter is drawn 92 pixels above the centre.
    Circle(c, cp, 90, Rgb(0xf0e2c0, 0.9f), Rgb(0x5a4020), 4);
    Star(c, cp, 80, 18, 4, 0, Rgb(0xc03030), Rgb(0x401010), 2);
    TitleFace().Draw(c, "N", cp.x, cp.y - 92, 34, Rgb(0x3a2a10), Align::Centre);
    // A transparent fill with a 10-pixel outline frames the whole map.
    RoundRect(c, 6, 6, w - 12, h - 12, 10, Rgb(0, 0.0f), Rgb(0x5a4020), 10);
    if (progress >= 4) {
        // A flag is planted 60 pixels right of and 40 above each node.
        for (Vec n : {kTutorialNode, kLevel1Node, kLevel2Node}) Flag(c, n + Vec{60, -40}, 90, Rgb(0x2a64d0));
        Title(c, "The Realm is Free", w / 2, 110, w * 0.6f, 80);
    }
}

// A chapter layer: only its own region around the node is drawn.
Canvas ChapterLayer(const Entry& e, Vec node, int chapter, bool locked) {
    // The canvas is full size, but only a circle of radius 230 around node is painted. So each
    // layer lines up with the map it is placed over.
    Canvas c(e.width, e.height);
    const float r = 230;
    if (locked) {
        // For a locked chapter, a disc's alpha falls from 0.85 at the node to 0 at r as 1 - t³. At
        // half the radius it is 0.85 · 0.875 ≈ 0.74.
        c.Fill({node.x - r, node.y - r, node.x + r, node.y + r}, [&](float x, float y) { return SdCircle(x, y, node, r); },
               [&](float x, float y) {
                   const float t = std::clamp(Length(Vec{x, y} - node) / r, 0.0f, 1.0f);
                   return Rgb(0x14141c, 0.85f * (1 - t * t * t));
               });
        // Seven puffs, 51 degrees apart, sit 0.55r from the node.
        for (int i = 0; i < 7; ++i)
            Circle(c, node + Rotate(Vec{r * 0.55f, 0}, i * 51.0f), r * 0.3f, Rgb(0x30303c, 0.45f));
        Padlock(c, node + Vec{0, -10}, 110);
        // The caption sits 150 below the node and fits within 420 pixels.
        Label(c, "Chapter " + std::to_string(chapter) + " - Locked", node.x, node.y + 150, 420, 40, Rgb(0xd0d0d8), 3, Rgb(0x000000));
    } else {
        Glow(c, node, r, Rgb(0xffe070, 0.55f));
        Ring(c, node, 150, 8, Rgb(0xffe070, 0.9f));
        Ring(c, node, 170, 3, Rgb(0xffffff, 0.7f));
        // For an unlocked chapter, the banner spans 225 to 165 above the node, inside the 230
        // radius of the layer.
        RoundRectGradient(c, node.x - 170, node.y - 225, 340, 60, 14, Rgb(0xfaf0d8), Rgb(0xe0cca0), Rgb(0x5a4020), 4);
        Label(c, "Chapter " + std::to_string(chapter), node.x, node.y - 182, 300, 38, kInk);
    }
    return c;
}

Canvas ChapterCard(const Entry& e, int chapter, std::string_view name, Color accent) {
    Canvas c(e.width, e.height);
    VerticalGradient(c, Rgb(0x0c0c12), Rgb(0x1c1a24));
    const float w = float(e.width), h = float(e.height);
    Glow(c, {w / 2, h / 2}, h * 0.7f, WithAlpha(accent, 0.35f));
    Limb(c, {w * 0.2f, h * 0.5f}, {w * 0.8f, h * 0.5f}, 3, 3, kGold);
    // With h = 1080 the title baseline is 486, the name's is 670 and the prompt's is 778. All
    // three lie within rows 263 to 817, the band named below.
    Title(c, "Chapter " + std::to_string(chapter), w / 2, h * 0.45f, w * 0.7f, 150);
    Label(c, name, w / 2, h * 0.62f, w * 0.7f, 70, Rgb(0xf0e8d8), 3, Rgb(0x000000), TitleFace());
    // The prompt lies inside the band that the letterbox bars leave open when
    // they slide in over the card (they cover its top and bottom 263 rows of
    // 1080), and above the energy bar and the hand that the card fades in over.
    Label(c, "Click to continue", w / 2, h * 0.72f, w * 0.5f, 32, Rgb(0xa0a0b0));
    return c;
}

// The band distance is |(y - h/2) - 0.12(x - w/2)| - 0.16h. It is a strip 0.32h tall whose centre
// line drops 0.12 pixels for each pixel to the right. At w = 1920 it lies 115 pixels lower at the
// right edge than in the middle.
Canvas BossOverlay(const Entry& e, std::string_view name, std::string_view title, Color accent) {
    Canvas c(e.width, e.height);
    const float w = float(e.width), h = float(e.height);
    // A slanted band across the screen; the level shows through everywhere else.
    c.Fill({0, 0, w, h},
           [&](float x, float y) { return std::abs((y - h * 0.5f) + (x - w / 2) * -0.12f) - h * 0.16f; },
           [&](float x, float) {
               // t is 0 at the middle column and 1 at the sides. So the band is most opaque behind
               // the text and shifts to the accent tint at its ends.
               const float t = std::abs(x - w / 2) / (w / 2);
               return Mix(Rgb(0x080408, 0.92f), WithAlpha(Shade(accent, 0.4f), 0.6f), t);
           });
    // Taking abs once more and subtracting 4 leaves 8-pixel lines along both edges of the strip.
    c.Fill({0, 0, w, h}, [&](float x, float y) { return std::abs(std::abs((y - h * 0.5f) + (x - w / 2) * -0.12f) - h * 0.16f) - 4; },
           WithAlpha(accent, 0.95f));
    // The title line sits above the band's centre and the name below it.
    Label(c, title, w / 2, h * 0.42f, w * 0.6f, 50, Shade(accent, 1.4f), 2, Rgb(0x000000));
    Title(c, name, w / 2, h * 0.58f, w * 0.8f, 150, Rgb(0xffffff));
    return c;
}

Canvas NamePlate(const Entry& e, std::string_view name, Color accent) {
    Canvas c(e.width, e.height);
    const float w = float(e.width), h = float(e.height);
    // An elongated hexagon with points at mid height and 26-pixel slopes. The fill is at alpha
    // 0.92 and the outline uses accent.
    Polygon(c, {{4, h / 2}, {30, 4}, {w - 30, 4}, {w - 4, h / 2}, {w - 30, h - 4}, {30, h - 4}}, Rgb(0x16121a, 0.92f), accent, 4);
    Title(c, name, w / 2, h * 0.7f, w - 90, 54, Rgb(0xffffff));
    return c;
}

// The whole screen is dimmed at alpha 0.55. Then a 760 x 430 panel runs from h/2 - 250 to h/2 +
// 180 with the question and a note. No buttons are painted here.
Canvas Dialog(const Entry& e) {
    Canvas c(e.width, e.height);
    const float w = float(e.width), h = float(e.height);
    c.Clear(Rgb(0x000000, 0.55f));
    Panel(c, w / 2 - 380, h / 2 - 250, 760, 430);
    Title(c, "Are you sure?", w / 2, h / 2 - 140, 640, 80);
    Label(c, "You will leave where you are now.", w / 2, h / 2 - 80, 640, 34, Rgb(0xe0d8c8));
    return c;
}

// ---------------------------------------------------------------- HUD

Canvas VerticalBar(const Entry& e, Color top, Color bottom, bool frame) {
    Canvas c(e.width, e.height);
    const float w = float(e.width), h = float(e.height);
    // With frame set, the body is inset 1 pixel with a 2.5-pixel rim, for a back. Without it, the
    // body fills the canvas with no rim and gets a highlight over its left 30%, for a fill.
    if (frame) {
        RoundRectGradient(c, 1, 1, w - 2, h - 2, 5, top, bottom, Rgb(0x0a0a0a), 2.5f);
    } else {
        RoundRectGradient(c, 0, 0, w, h, 3, top, bottom);
        RoundRect(c, 3, 3, w * 0.3f, h - 6, 2, Rgb(0xffffff, 0.25f));
    }
    return c;
}

// The frame of a unit's status panel. The panel lays its health and energy
// bars behind the frame, so the frame leaves a window over each bar: drawn
// through the frame the bars would show dimmed to near black. The bars' places
// are in the panel's own units: the frame is 24 x 77.5 about its centre, y up;
// the health bar spans x -7 to 2.5, the energy bar 0.5 to 10, both y -21.75 to
// 36.75, and the class icon covers the frame below y -14.5.
Canvas UnitPanelFrame(const Entry& e) {
    Canvas c(e.width, e.height);
    const float w = float(e.width), h = float(e.height);
    // The frame body is at alpha 0.85 with a 3-pixel kGold rim.
    RoundRectGradient(c, 1, 1, w - 2, h - 2, 10, Rgb(0x2a3040, 0.85f), Rgb(0x141820, 0.85f), kGold, 3);
    // u and v map panel units to pixels. x runs from -12..12 to 0..w, and y from 38.75..-38.75 to
    // 0..h, so y flips. With w = 96 the health bar's x -7 and 2.5 land at 20 and 58.
    const auto u = [w](float x) { return (x + 12.0f) / 24.0f * w; };
    const auto v = [h](float y) { return (38.75f - y) / 77.5f * h; };
    // Each window a pixel inside its bar's rounded rim, so that nothing of
    // the board shows between a bar and the frame.
    const auto window = [&](float left, float right) {
        // The window spans panel y -17 to 36.75. Because v flips y, v(-17) is the lower row, so
        // the half height is (v(-17) - v(36.75)) / 2 - 1.
        const Vec half{(u(right) - u(left)) / 2 - 1, (v(-17.0f) - v(36.75f)) / 2 - 1};
        const Vec centre{(u(left) + u(right)) / 2, (v(36.75f) + v(-17.0f)) / 2};
        return [=](float x, float y) { return SdRoundBox(x, y, centre, half, 5); };
    };
    const auto health = window(-7.0f, 2.5f), energy = window(0.5f, 10.0f);
    // Each pixel is sampled at its centre, and d is its distance to the nearer of the two windows.
    for (int y = 0; y < e.height; ++y)
        for (int x = 0; x < e.width; ++x) {
            const float d = std::min(health(x + 0.5f, y + 0.5f), energy(x + 0.5f, y + 0.5f));
            // open is 1 from half a pixel inside a window and 0 from half a pixel outside. Between
            // them, over one pixel, it is partial: at d = 0 the alpha is halved. Pixels with open
            // 0 are skipped and keep their frame colour.
            const float open = std::clamp(0.5f - d, 0.0f, 1.0f);
            if (open <= 0.0f) continue;
            Color k = c.At(x, y);
            // Only alpha changes, so the rim's colour stays while the bar behind shows through the
            // window.
            k.a *= 1.0f - open;
            c.Set(x, y, k);
        }
    return c;
}

// kind 0 draws a sword, 1 a crossbow and 2 a horse. Any other kind leaves just the tile. The
// registry uses 0 for melee, 1 for ranged and 2 for cavalry.
Canvas ClassIcon(const Entry& e, int kind) {
    Canvas c(e.width, e.height);
    const float s = float(e.width);
    const Vec o{s / 2, s / 2};
    RoundRectGradient(c, 2, 2, s - 4, s - 4, 10, Rgb(0x3a4258), Rgb(0x1a1e2a), kGold, 3);
    if (kind == 0) SwordIcon(c, o + Vec{0, s * 0.08f}, s * 0.45f, 45);
    if (kind == 1) CrossbowIcon(c, o - Vec{s * 0.08f, 0}, s * 0.55f);
    if (kind == 2) HorseIcon(c, o, s * 0.7f, Rgb(0xa87040));
    return c;
}

Canvas FeedbackIcon(const Entry& e, int kind) {
    Canvas c(e.width, e.height);
    const float s = float(e.width);
    const Vec o{s / 2, s / 2};
    // Any kind other than 0 or 1 takes kind 2's ring colour. The up arrow at the end always uses
    // the ring colour.
    const Color ring = kind == 0 ? Rgb(0xd03020) : kind == 1 ? Rgb(0x2a64d0) : Rgb(0x30a040);
    Circle(c, o, s * 0.46f, Rgb(0x14141c, 0.9f), ring, 4);
    if (kind == 0) SwordIcon(c, o + Vec{-s * 0.08f, s * 0.1f}, s * 0.42f, 35);
    if (kind == 1) ShieldIcon(c, o + Vec{-s * 0.06f, s * 0.02f}, s * 0.45f, Rgb(0x2a64d0));
    if (kind == 2) {
        // Three speed lines, 0.12s apart, are kind 2's emblem.
        for (int i = 0; i < 3; ++i) Limb(c, o + Vec{-s * 0.3f, -s * 0.1f + i * s * 0.12f}, o + Vec{s * 0.0f, -s * 0.1f + i * s * 0.12f}, 2, 3, Rgb(0xffffff));
    }
    UpArrow(c, o + Vec{s * 0.2f, -s * 0.32f}, s * 0.32f, ring);
    return c;
}

Canvas TileOverlay(const Entry& e, Color col, bool cross) {
    Canvas c(e.width, e.height);
    const float s = float(e.width);
    // The fill is col at alpha 0.35, with a 5-pixel rim at 0.95.
    RoundRect(c, 3, 3, s - 6, s - 6, 10, WithAlpha(col, 0.35f), WithAlpha(col, 0.95f), 5);
    // With cross set, two diagonals run from 25% to 75% of the side.
    if (cross) {
        Limb(c, {s * 0.25f, s * 0.25f}, {s * 0.75f, s * 0.75f}, 6, 6, WithAlpha(col, 0.95f));
        Limb(c, {s * 0.75f, s * 0.25f}, {s * 0.25f, s * 0.75f}, 6, 6, WithAlpha(col, 0.95f));
    }
    return c;
}

Canvas Pile(const Entry& e, std::string_view label) {
    Canvas c(e.width, e.height);
    const float w = float(e.width), h = float(e.height);
    // A stack of card backs with a plate for the counter near the top.
    for (int i = 3; i >= 0; --i) {
        const float y = 70 + i * 6.0f;
        RoundRectGradient(c, 6 + i * 1.0f, y, w - 12, h - y - 10, 8, Rgb(0x3a3a6a), Rgb(0x1a1a3a), Rgb(0x0a0a14), 2.5f);
        RoundRect(c, 12 + i * 1.0f, y + 6, w - 24, h - y - 22, 5, Rgb(0, 0.0f), WithAlpha(kGold, 0.6f), 1.5f);
    }
    Star(c, {w / 2, h * 0.65f}, w * 0.25f, w * 0.1f, 4, 0, WithAlpha(kGold, 0.8f));
    // A parchment plate across the top (4 to 62) holds the counter.
    Parchment(c, 4, 4, w - 8, 58, 10);
    // The label baseline is 84 + h/2, below the star.
    Label(c, label, w / 2, 84 + h * 0.5f, w - 12, 16, Rgb(0xf0e0b0), 2, Rgb(0x000000));
    return c;
}

Canvas EnergyBar(const Entry& e) {
    Canvas c(e.width, e.height);
    const float w = float(e.width), h = float(e.height);
    // The tray the hand rests on, with sockets for the counter and the six orbs along its top.
    Polygon(c, {{20, h}, {60, 70}, {w - 60, 70}, {w - 20, h}}, Rgb(0x2a2430, 0.92f), kGoldDark, 5);
    Polygon(c, {{70, h}, {96, 96}, {w - 96, 96}, {w - 70, h}}, Rgb(0x16121c, 0.7f));
    // The top plate is 380 wide and runs from 8 to 54. The counter socket at (w/2 - 100, 31),
    // radius 20, sits inside its left half.
    RoundRectGradient(c, w / 2 - 190, 8, 380, 46, 22, Rgb(0x3a3448), Rgb(0x1e1a28), kGoldDark, 4);
    for (int i = 0; i < 6; ++i) {
        // Six sockets 32.9 apart, starting 61 left of centre. Their x centres run from w/2 - 61 to
        // w/2 + 103.5.
        const Vec o{w / 2 + 32.9f * i - 61, h / 2 - 110};
        Circle(c, o, 16, Rgb(0x0a0a14), WithAlpha(kGold, 0.8f), 2.5f);
    }
    Circle(c, {w / 2 - 100, 31}, 20, Rgb(0x0a0a14), kGold, 3);
    return c;
}

Canvas EnergyOrb(const Entry& e) {
    Canvas c(e.width, e.height);
    const float s = float(e.width);
    const Vec o{s / 2, s / 2};
    c.Fill({0, 0, s, s}, [&](float x, float y) { return SdCircle(x, y, o, s / 2 - 2); },
           [&](float x, float y) {
               // t measures distance from a highlight point 0.12s up and left of centre, over
               // 0.55s. So the colour runs from the first Mix colour there to the second at the
               // far rim.
               const float t = std::clamp(Length(Vec{x, y} - (o - Vec{s * 0.12f, s * 0.12f})) / (s * 0.55f), 0.0f, 1.0f);
               return Mix(Rgb(0xc0f4ff), Rgb(0x1a70e0), t);
           },
           Rgb(0x0a2a60), 2.5f);
    // A gloss ellipse on the upper left.
    Ellipse(c, o - Vec{s * 0.1f, s * 0.2f}, s * 0.18f, s * 0.1f, Rgb(0xffffff, 0.7f));
    return c;
}

// ---------------------------------------------------------------- editor icons and handles

Canvas EditorIcon(const Entry& e, int kind) {
    // kind 0 and 1 draw cubes, with a letter on kind 0. Kind 2 draws a speaker, 3 a text sample, 4
    // a shaded ball and 5 a page. Any other kind leaves an empty canvas.
    Canvas c(e.width, e.height);
    const float s = float(e.width);
    const Vec o{s / 2, s / 2};
    switch (kind) {
        case 0:  // Archetype: a wireframe cube
        // Case 0 has no break and shares this block, which tests kind for the face colour and the
        // letter.
        case 1: {  // Prefabs: a solid blue cube
            const Color face = kind == 0 ? Rgb(0xa0a8b8) : Rgb(0x3a7ae0);
            // Three faces meet at o - 0.02s: the top shaded 1.3, the left as given, the right
            // shaded 0.7.
            Polygon(c, {o + Vec{0, -s * 0.42f}, o + Vec{s * 0.38f, -s * 0.22f}, o + Vec{0, -s * 0.02f}, o + Vec{-s * 0.38f, -s * 0.22f}}, Shade(face, 1.3f), Rgb(0x101010), 2.5f);
            Polygon(c, {o + Vec{-s * 0.38f, -s * 0.22f}, o + Vec{0, -s * 0.02f}, o + Vec{0, s * 0.42f}, o + Vec{-s * 0.38f, s * 0.22f}}, face, Rgb(0x101010), 2.5f);
            Polygon(c, {o + Vec{s * 0.38f, -s * 0.22f}, o + Vec{0, -s * 0.02f}, o + Vec{0, s * 0.42f}, o + Vec{s * 0.38f, s * 0.22f}}, Shade(face, 0.7f), Rgb(0x101010), 2.5f);
            if (kind == 0) Label(c, "A", o.x, o.y + s * 0.45f, s, int(s * 0.4f), Rgb(0xffffff), 2, Rgb(0x000000));
            break;
        }
        case 2:  // Audio
            Polygon(c, {o + Vec{-s * 0.4f, -s * 0.12f}, o + Vec{-s * 0.2f, -s * 0.12f}, o + Vec{s * 0.05f, -s * 0.36f},
                        o + Vec{s * 0.05f, s * 0.36f}, o + Vec{-s * 0.2f, s * 0.12f}, o + Vec{-s * 0.4f, s * 0.12f}},
                    Rgb(0xe0e0e8), Rgb(0x202020), 2.5f);
            // Two arcs of radius 0.2s and 0.34s over -45..45 degrees, in front of the speaker.
            Arc(c, o + Vec{s * 0.05f, 0}, s * 0.2f, 3.5f, -45, 45, Rgb(0x60c0ff));
            Arc(c, o + Vec{s * 0.05f, 0}, s * 0.34f, 3.5f, -45, 45, Rgb(0x60c0ff));
            break;
        case 3:  // Font
            RoundRect(c, 4, 4, s - 8, s - 8, 8, Rgb(0xf0f0f0), Rgb(0x303030), 2.5f);
            TitleFace().Draw(c, "Aa", o.x, o.y + s * 0.18f, int(s * 0.5f), Rgb(0x202020), Align::Centre);
            break;
        case 4:  // Shader
            // The disc is filled with a radial gradient whose light point is 0.15s up and left of
            // centre.
            c.Fill({0, 0, s, s}, [&](float x, float y) { return SdCircle(x, y, o, s * 0.42f); },
                   [&](float x, float y) {
                       const float t = std::clamp(Length(Vec{x, y} - (o - Vec{s * 0.15f, s * 0.15f})) / (s * 0.6f), 0.0f, 1.0f);
                       return Mix(Rgb(0xffe0a0), Rgb(0xa02080), t);
                   },
                   Rgb(0x200818), 2.5f);
            break;
        case 5:  // Text
            // A page with a cut corner. Its five lines alternate, every other one 0.08s shorter.
            Polygon(c, {{s * 0.2f, s * 0.08f}, {s * 0.62f, s * 0.08f}, {s * 0.8f, s * 0.26f}, {s * 0.8f, s * 0.92f}, {s * 0.2f, s * 0.92f}},
                    Rgb(0xf8f8f8), Rgb(0x303030), 2.5f);
            for (int i = 0; i < 5; ++i) Limb(c, {s * 0.3f, s * (0.36f + 0.11f * i)}, {s * (0.7f - 0.08f * (i % 2)), s * (0.36f + 0.11f * i)}, 1.8f, 1.8f, Rgb(0x707070));
            break;
    }
    return c;
}

// kind 0 draws a box. 1 and 2 draw a horizontal shaft with a head or a square, 3 and 4 the same
// vertically. 5 is a ring, 6 a play triangle, 7 two pause bars, and any other kind leaves the
// canvas empty.
Canvas Handle(const Entry& e, int kind) {
    Canvas c(e.width, e.height);
    const float w = float(e.width), h = float(e.height);
    const Color red = Rgb(0xf03030), green = Rgb(0x30d040), rim = Rgb(0x101010);
    switch (kind) {
        case 0: RoundRect(c, 2, 2, w - 4, h - 4, 3, Rgb(0xf0f0f0), rim, 3); break;  // box
        case 1:  // right arrow
            // The shaft ends at w - 34, so the head, which starts at w - 36, covers its end.
            Limb(c, {4, h / 2}, {w - 34, h / 2}, 4, 4, red, rim, 1.5f);
            Polygon(c, {{w - 3, h / 2}, {w - 36, 3}, {w - 36, h - 3}}, red, rim, 2);
            break;
        case 2:  // right scale arrow
            Limb(c, {4, h / 2}, {w - 28, h / 2}, 4, 4, red, rim, 1.5f);
            // For a scale handle the square at w - 30 replaces the head and covers the shaft end
            // at w - 28.
            RoundRect(c, w - 30, 3, 27, h - 6, 2, red, rim, 2);
            break;
        case 3:  // up arrow
            Limb(c, {w / 2, h - 4}, {w / 2, 34}, 4, 4, green, rim, 1.5f);
            Polygon(c, {{w / 2, 3}, {3, 36}, {w - 3, 36}}, green, rim, 2);
            break;
        case 4:  // up scale arrow
            Limb(c, {w / 2, h - 4}, {w / 2, 28}, 4, 4, green, rim, 1.5f);
            // The same scale square on the vertical handle, covering the shaft's top end at 28.
            RoundRect(c, 3, 3, w - 6, 27, 2, green, rim, 2);
            break;
        case 5: Ring(c, {w / 2, h / 2}, w / 2 - 8, 7, Rgb(0x4080ff)); break;  // rotator
        case 6: Polygon(c, {{7, 4}, {w - 4, h / 2}, {7, h - 4}}, Rgb(0x40e060), rim, 2.5f); break;  // play
        case 7:  // pause
            RoundRect(c, 6, 4, 7, h - 8, 2, Rgb(0xf0f0f0), rim, 2);
            RoundRect(c, w - 13, 4, 7, h - 8, 2, Rgb(0xf0f0f0), rim, 2);
            break;
    }
    return c;
}

// ---------------------------------------------------------------- the rest

Canvas Cursor(const Entry& e) {
    // The hot spot is the picture's centre, so the arrow's tip sits there.
    Canvas c(e.width, e.height);
    const Vec t{e.width / 2.0f, e.height / 2.0f};
    // All offsets go right and down from t, reaching 21 across and 30 down. The canvas needs that
    // much room beyond its centre.
    Polygon(c, {t, t + Vec{0, 26}, t + Vec{7, 20}, t + Vec{13, 30}, t + Vec{18, 27}, t + Vec{12, 18}, t + Vec{21, 18}},
            Rgb(0xf8f0d8), Rgb(0x101010), 2.5f);
    // A kGold stroke runs along the arrow's left side.
    Limb(c, t + Vec{3, 8}, t + Vec{3, 18}, 1.2f, 1.2f, kGold);
    return c;
}

Canvas Logo(const Entry& e) {
    // Our studio mark in white: a quill over the name.
    Canvas c(e.width, e.height);
    const float w = float(e.width), h = float(e.height);
    const Color white = Rgb(0xffffff);
    // Draws the quill in a square of side h on the left. The ring around it (radius 0.45h about
    // 0.5h) ends at 0.95h, so the text starting at 1.05h clears it.
    const Vec q{h * 0.5f, h * 0.5f};
    Polygon(c, {q + Vec{-h * 0.3f, h * 0.35f}, q + Vec{h * 0.05f, -h * 0.1f}, q + Vec{h * 0.32f, -h * 0.4f},
                q + Vec{h * 0.18f, -h * 0.02f}, q + Vec{-h * 0.26f, h * 0.38f}},
            white);
    // A short stroke extends the quill's lower end as the nib.
    Limb(c, q + Vec{-h * 0.3f, h * 0.35f}, q + Vec{-h * 0.38f, h * 0.42f}, 4, 3, white);
    Ring(c, q, h * 0.45f, 8, white);
    TitleFace().Draw(c, "QUILLMARK", h * 1.05f, h * 0.52f, int(h * 0.3f), white);
    LabelFace().Draw(c, "E A S T H O L M", h * 1.08f, h * 0.8f, int(h * 0.14f), white);
    (void)w;
    return c;
}

Canvas TerrainRock(const Entry& e) {
    Canvas c(e.width, e.height);
    const float s = float(e.width);
    for (int r = 0; r < 3; ++r)
        for (int q = 0; q < 3; ++q) {
            // Odd courses start 20 pixels left and are 20 wider, then are clamped to start at x ≥
            // 4 and end by s - 4. With s = 256 the blocks are 80 wide and 72 tall, and row 1's
            // first block starts at -12, is clamped to 4 and stays 100 wide.
            const float x = 8 + q * (s - 16) / 3 + (r % 2 ? -20.0f : 0.0f), y = 14 + r * (s - 28) / 3;
            // Hash(r, q, 3) mixes the top colour, so the blocks differ.
            RoundRectGradient(c, std::max(4.0f, x), y, std::min((s - 16) / 3 + (r % 2 ? 20.0f : 0.0f), s - 4 - std::max(4.0f, x)), (s - 28) / 3 - 4, 12,
                              Mix(Rgb(0xa8a098), Rgb(0x8a8078), Hash(r, q, 3)), Rgb(0x5a524a), Rgb(0x2a2620), 4);
        }
    // A fill with alpha 0 and only an outline draws a crack across the upper left block.
    Polygon(c, {{s * 0.3f, s * 0.2f}, {s * 0.36f, s * 0.34f}, {s * 0.32f, s * 0.42f}}, Rgb(0x2a2620, 0.0f), Rgb(0x2a2620), 2);
    return c;
}

Canvas DemoTile(const Entry& e) {
    Canvas c(e.width, e.height);
    const float s = float(e.width);
    RoundRectGradient(c, 1, 1, s - 2, s - 2, 6, Rgb(0x6aa04a), Rgb(0x4a8034), Rgb(0x2a4a1a), 3);
    // Ten blade strokes at positions from Hash(i, 41) and Hash(i, 42), within 10% to 90% of the
    // side.
    for (int i = 0; i < 10; ++i) {
        const Vec p{s * (0.1f + 0.8f * Hash(i, 41)), s * (0.1f + 0.8f * Hash(i, 42))};
        Limb(c, p, p + Vec{2, -7}, 1.2f, 0.6f, Rgb(0x8ac060));
    }
    return c;
}

// A key cap with its name, for the keyboard panels.
void KeyCap(Canvas& c, std::string_view name, float x, float y, float w) {
    // The key cap is 64 pixels tall and w wide. The name is drawn at size 30, centred, with its
    // baseline 44 down.
    RoundRectGradient(c, x, y, w, 64, 10, Rgb(0xf4f0e6), Rgb(0xc8c0b0), Rgb(0x2a2418), 3);
    LabelFace().Draw(c, name, x + w / 2, y + 44, 30, kInk, Align::Centre);
}

// The controls of a battle, six panels; the upper left corner stays free for
// the screen's back button (and the pause page's).
Canvas HowToPlay(const Entry& e) {
    Canvas c(e.width, e.height);
    // dusk 0.3 gives a faint sun. The panel starts at x 250, keeping the upper left corner free as
    // the note above says.
    Landscape(c, Rgb(0x20283c), Rgb(0x4a5070), 0.3f);
    Vignette(c, 0.6f);
    const float w = float(e.width);
    Panel(c, 250, 40, w - 300, 1000);
    // Centred 100 right of the middle, which is the panel's centre: 250 + (w - 300) / 2 = w/2 +
    // 100.
    Title(c, "How to Play", w / 2 + 100, 150, 900, 90);
    // body breaks lines with '\n'. An empty key means no cap is drawn.
    struct Tip {
        std::string_view title;
        std::string_view body;
        std::string_view key;  // a key cap under the title, if any
    };
    const std::array<Tip, 6> tips = {{
        {"Your units fight alone", "The warrior and the ranger\nmove, pick targets and attack\nby themselves. Beat every\nwave, then the boss.", ""},
        {"Play a card", "Press the left mouse button\non a card in your hand, drag\nthe arrow onto a unit or a\ntile and let go to play it.", ""},
        {"Energy pays for cards", "The orbs above your hand\nrefill over time. A card costs\nthe number on its gem; you\nhold at most five cards.", ""},
        {"Read a card", "Rest the mouse on a card to\nsee its tip. Right-click it to\nread the whole card.", ""},
        {"Pause menu", "Resume, options, this page,\nor back to the world map.", "Esc"},
        {"Tactical pause", "Freezes the battle; press\nagain to go on. Drag with\nthe middle mouse button\nto move the view.", "Space"},
    }};
    for (std::size_t i = 0; i < tips.size(); ++i) {
        // Column is i % 3 and row is i / 3, 520 apart across and 410 down. So tip 4 sits at (820,
        // 620), and each parchment is 490 x 380.
        const float x = 300 + (i % 3) * 520.0f, y = 210 + (i / 3) * 410.0f;
        Parchment(c, x, y, 490, 380);
        LabelFace().Draw(c, tips[i].title, x + 30, y + 62, 38, Rgb(0x5a2a10));
        float bodyY = y + 120;
        if (!tips[i].key.empty()) {
            // The cap is 150 wide for names over 3 characters, like "Space", and 90 for "Esc". The
            // body then moves from y + 120 to y + 210 to clear it.
            KeyCap(c, tips[i].key, x + 30, y + 88, tips[i].key.size() > 3 ? 150.0f : 90.0f);
            bodyY = y + 210;
        }
        LabelFace().Draw(c, tips[i].body, x + 30, bodyY, 30, kInk);
    }
    // Small pictures under the first four tips.
    const Color rim = Rgb(0x3a2a10);
    // Two fighters facing an enemy.
    for (int k = 0; k < 2; ++k) Circle(c, {400.0f + k * 90, 520}, 30, Rgb(0x3a70d0), rim, 3);
    // These pictures sit low in the first row's parchments (y 210 to 590). Two fighters and the
    // enemy go under tip 0 (x 300 to 790), linked by an arrow.
    Circle(c, {680, 520}, 30, Rgb(0xc03030), rim, 3);
    Limb(c, {560, 520}, {630, 520}, 3, 3, rim);
    Polygon(c, {{640, 520}, {620, 508}, {620, 532}}, rim);
    // A card dragged onto a target along the arrow.
    RoundRectGradient(c, 870, 460, 70, 100, 8, Rgb(0xf8f0e0), Rgb(0xd8c8a0), rim, 3);
    // The card sketch sits in tip 1's parchment (820 to 1310). Its dashes rise toward the ring
    // target at x 1150.
    Circle(c, {905, 480}, 10, Rgb(0x3a70d0));
    for (int k = 0; k < 6; ++k)
        Limb(c, {950.0f + k * 22, 500.0f - k * 6}, {962.0f + k * 22, 497.0f - k * 6}, 3, 3, Rgb(0xd04020));
    Ring(c, {1150, 480}, 30, 5, Rgb(0xd04020));
    // A row of energy orbs, the last one filling.
    for (int k = 0; k < 6; ++k) {
        // The orbs sit in tip 2's parchment (1340 to 1830), 60 apart. k < 4 are lit with a
        // highlight, and the other two use the empty colour.
        const Vec o{1410.0f + k * 60, 510};
        Circle(c, o, 22, k < 4 ? Rgb(0x40a0f0) : Rgb(0x1a2440), rim, 3);
        if (k < 4) Circle(c, o + Vec{-6, -7}, 6, Rgb(0xffffff, 0.6f));
    }
    // A mouse with its right button lit.
    const Vec m{560, 930};
    // The mouse sits under tip 3 (x 300 to 790, y 620 to 1000). Its right half-button is lit, and
    // a line divides the two buttons.
    RoundRect(c, m.x - 35, m.y - 50, 70, 100, 32, Rgb(0xe8e8f0), Rgb(0x202020), 3);
    RoundRect(c, m.x + 2, m.y - 46, 30, 38, 12, Rgb(0xff5030));
    Limb(c, m - Vec{0, 50}, m - Vec{0, 8}, 1.5f, 1.5f, Rgb(0x202020));
    return c;
}

Canvas OptionsBack(const Entry& e) {
    Canvas c(e.width, e.height);
    // dusk 0.2 gives a faint sun, and the panel runs from x 420 to w - 420.
    Landscape(c, Rgb(0x1c2236), Rgb(0x3a4466), 0.2f);
    Vignette(c, 0.6f);
    const float w = float(e.width);
    Panel(c, 420, 90, w - 840, 920);
    Title(c, "Options", w / 2, 210, 700, 100);
    // Rows sit where the code places the buttons (music above, effects below).
    const std::array<std::pair<std::string_view, float>, 3> rows = {{{"Music", 405}, {"Sound Effects", 675}, {"Fullscreen", 890}}};
    // Each row gets a 140-pixel translucent strip centred on its y, with the label at x 560.
    for (const auto& [label, y] : rows) {
        RoundRect(c, 520, y - 70, 920, 140, 18, Rgb(0x0a0c14, 0.45f));
        LabelFace().Draw(c, label, 560, y + 16, 46, Rgb(0xf0e0b0), Align::Left, 2, Rgb(0x000000));
    }
    // Value boxes go only on the music (405) and effects (675) rows. The fullscreen row has none.
    RoundRect(c, 1130, 405 - 45, 120, 90, 12, Rgb(0x000000, 0.5f), kGoldDark, 3);
    RoundRect(c, 1130, 675 - 45, 120, 90, 12, Rgb(0x000000, 0.5f), kGoldDark, 3);
    return c;
}

Canvas PauseBack(const Entry& e) {
    Canvas c(e.width, e.height);
    // The whole screen is dimmed at alpha 0.72. The 1120 x 600 panel is centred 30 pixels above
    // the middle, with the title 205 above it.
    c.Clear(Rgb(0x06080e, 0.72f));
    const float w = float(e.width), h = float(e.height);
    Panel(c, w / 2 - 560, h / 2 - 330, 1120, 600, 24, Rgb(0x2c3448, 0.92f), Rgb(0x161a26, 0.92f));
    Title(c, "Paused", w / 2, h / 2 - 205, 600, 100);
    return c;
}

Canvas TextBox(const Entry& e) {
    Canvas c(e.width, e.height);
    // The parchment fills the entry less a 2-pixel margin. Its corner radius is 8% of the shorter
    // side, so 400 x 200 gives 16.
    Parchment(c, 2, 2, e.width - 4.0f, e.height - 4.0f, std::min(e.width, e.height) * 0.08f);
    return c;
}

Canvas CardInfoBox(const Entry& e) {
    Canvas c(e.width, e.height);
    const float w = float(e.width), h = float(e.height);
    Parchment(c, 2, 2, w - 4, h - 4, 30);
    // The card picture is drawn at local (-220, -5), 390.6 x 548.1.
    const float cx = w / 2 - 220, cy = h / 2 + 5;
    // Local (-220, -5) with y up becomes pixel (w/2 - 220, h/2 + 5). The 410 x 568 slot is about
    // 10 pixels larger each way than the 390.6 x 548.1 card.
    RoundRect(c, cx - 205, cy - 284, 410, 568, 20, Rgb(0x3a2a14, 0.35f), Rgb(0x6a4a20), 3);
    // A rule across the right half at y 60, from w/2 - 10 to w - 60.
    RoundRect(c, w / 2 - 10, 60, w / 2 - 50, 6, 3, Rgb(0x9a7a40));
    return c;
}

Canvas TutorialHint(const Entry& e, int kind) {
    Canvas c(e.width, e.height);
    const float w = float(e.width), h = float(e.height);
    // The finger rises from tip, and the fist below overlaps it by 0.15s.
    auto hand = [&](Vec tip, float s) {
        // A pointing hand: finger up from a fist.
        RoundRect(c, tip.x - s * 0.1f, tip.y, s * 0.2f, s * 0.5f, s * 0.1f, Rgb(0xf8e0c0), Rgb(0x3a2a1a), 2.5f);
        RoundRect(c, tip.x - s * 0.12f, tip.y + s * 0.35f, s * 0.55f, s * 0.45f, s * 0.14f, Rgb(0xf8e0c0), Rgb(0x3a2a1a), 2.5f);
    };
    // kind 0 draws a drag, 1 a hover, and any other kind the right-click picture.
    if (kind == 0) {  // drag
        // A path stroke toward the arrowhead at the upper right, with the hand near its start.
        Limb(c, {w * 0.25f, h * 0.75f}, {w * 0.7f, h * 0.22f}, 5, 5, Rgb(0xffe060, 0.9f), Rgb(0x6a4a00), 2);
        Polygon(c, {{w * 0.82f, h * 0.08f}, {w * 0.58f, h * 0.16f}, {w * 0.74f, h * 0.32f}}, Rgb(0xffe060), Rgb(0x6a4a00), 2);
        hand({w * 0.3f, h * 0.45f}, h * 0.5f);
    } else if (kind == 1) {  // hover
        Ring(c, {w * 0.45f, h * 0.3f}, h * 0.2f, 4, Rgb(0xffe060, 0.9f));
        Ring(c, {w * 0.45f, h * 0.3f}, h * 0.3f, 3, Rgb(0xffe060, 0.5f));
        hand({w * 0.45f, h * 0.3f}, h * 0.65f);
    } else {  // right click: a mouse with its right button lit
        const Vec o{w * 0.5f, h * 0.5f};
        RoundRect(c, o.x - h * 0.3f, o.y - h * 0.45f, h * 0.6f, h * 0.9f, h * 0.28f, Rgb(0xe8e8f0), Rgb(0x202020), 3);
        // The lit button is the mouse body clipped to the right of o.x + 2 and above o.y - 0.08h.
        // The max of the three distances is their intersection.
        c.Fill({o.x, o.y - h * 0.45f, o.x + h * 0.3f, o.y - h * 0.05f},
               [&](float x, float y) {
                   return std::max(SdRoundBox(x, y, o, {h * 0.3f, h * 0.45f}, h * 0.28f), std::max(o.x + 2 - x, y - (o.y - h * 0.08f)));
               },
               Rgb(0xff5030), Rgb(0x202020), 2);
        Limb(c, o - Vec{0, h * 0.45f}, o - Vec{0, h * 0.08f}, 1.5f, 1.5f, Rgb(0x202020));
        // A short arc beside the lit button.
        Arc(c, o + Vec{h * 0.2f, -h * 0.3f}, h * 0.28f, 3, -80, -10, Rgb(0xffe060));
    }
    return c;
}

Canvas Loading(const Entry& e) {
    Canvas c(e.width, e.height);
    const float w = float(e.width), h = float(e.height);
    // The radius h/2 - 4 equals half the inner height, so the ends are semicircles.
    RoundRect(c, 4, 4, w - 8, h - 8, h / 2 - 4, Rgb(0x0a0c14, 0.75f), kGoldDark, 3);
    Title(c, "Loading...", w * 0.42f, h * 0.68f, w * 0.6f, int(h * 0.6f), Rgb(0xf0e0b0));
    // Three dots at 80% across with alpha 0.5, 0.75 and 1.0.
    for (int i = 0; i < 3; ++i) Circle(c, {w * 0.8f + i * 28.0f, h / 2}, 9, WithAlpha(kGold, 0.5f + 0.25f * i));
    return c;
}

Canvas Node(const Entry& e, bool active) {
    Canvas c(e.width, e.height);
    const float s = float(e.width);
    const Vec o{s / 2, s / 2};
    // The active node adds a glow and brighter fills. The star and sizes are the same in both.
    if (active) Glow(c, o, s * 0.5f, Rgb(0xffe070, 0.8f));
    Circle(c, o, s * 0.34f, active ? Rgb(0xffd040) : Rgb(0xc8a040), Rgb(0x3a2a08), 6);
    Circle(c, o, s * 0.26f, active ? Rgb(0xc03030) : Rgb(0x8a2a2a), Rgb(0x3a0a0a), 4);
    Star(c, o, s * 0.18f, s * 0.08f, 5, 0, Rgb(0xfff4d0), Rgb(0x6a4a10), 2);
    return c;
}

Canvas TextPage(const Entry& e, std::string_view title, std::string_view body, Color accent) {
    Canvas c(e.width, e.height);
    // The sky's lower colour takes 30% of accent, so each page gets its tint. Dusk is 0.25.
    Landscape(c, Rgb(0x161a2c), Mix(Rgb(0x3a4466), accent, 0.3f), 0.25f);
    Vignette(c, 0.7f);
    const float w = float(e.width);
    Panel(c, 360, 110, w - 720, 860);
    // Title and body both fit within w - 900, inside the panel that runs from 360 to w - 360.
    Title(c, title, w / 2, 250, w - 900, 110);
    Label(c, body, w / 2, 380, w - 900, 40, Rgb(0xf0e8d8), 2, Rgb(0x000000));
    return c;
}

// Shared by the credits page and the victory credits page, with '\n' separating the lines.
constexpr std::string_view kCredits =
    "Tessaril\n\nDesign, code, art and sound: the Tessaril team\n"
    "Pictures and sounds are drawn and synthesised by our own tools\n\n"
    "Fonts: Liberation (SIL Open Font License)\n"
    "Libraries: SDL2, GLEW, FreeType, stb, libsndfile,\nRapidJSON, GLM, Dear ImGui\n\nThank you for playing!";

// The level's backdrop, stretched by the level scenes over 6400 x 1600 world
// units from (-3200, 900) to (3200, -700): a pale sky, far hills and a tree
// line from row 300 down to the board's top edge (world y 320, row 391), then
// meadow. Its colours stay clear of the units' clothes, the panels' gold and
// blue and the lettering's black, which the screen is read for.
Canvas Battlefield(const Entry& e) {
    Canvas c(e.width, e.height);
    const float w = float(e.width), h = float(e.height);
    // The horizon is at 34% of the height. The far ridge is based 30 above it and the near one on
    // it.
    const float horizon = h * 0.34f;
    VerticalGradient(c, Rgb(0xa8c4dc), Rgb(0xd8e4e8));
    // Like Landscape's ridge, but with a vertical gradient. t = (y - base + amp) / (4·amp),
    // clamped, is 0 at the highest possible crest and 1 at base + 3·amp.
    auto ridge = [&](float base, float amp, float freq, float seed, Color top, Color bottom) {
        c.Fill({0, base - amp * 2, w, h},
               [&](float x, float y) {
                   const float crest = base - amp * (0.6f * math::Sin(x * freq + seed) + 0.4f * math::Sin(x * freq * 2.7f + seed * 3));
                   return crest - y;
               },
               [&](float, float y) { return Mix(top, bottom, std::clamp((y - base + amp) / (amp * 4), 0.0f, 1.0f)); });
    };
    ridge(horizon - 30, 26, 0.011f, 1.0f, Rgb(0x9cb0b4), Rgb(0x8ca49a));
    ridge(horizon, 14, 0.023f, 4.0f, Rgb(0x6e8e62), Rgb(0x5e7e52));
    // The meadow: soft bands, lighter towards the board.
    c.Fill({0, horizon + 10, w, h}, [&](float, float y) { return horizon + 16 - y; },
           [&](float x, float y) {
               // v stays between 0.25 and 0.75, giving soft sine bands.
               const float v = 0.5f + 0.25f * math::Sin(x * 0.011f + y * 0.017f) * math::Sin(y * 0.031f);
               // depth is 0 at the horizon and 1 at the bottom. It pulls the colour up to 60%
               // toward the third colour. The meadow starts at horizon + 16, overlapping the near
               // ridge's foot.
               const float depth = std::clamp((y - horizon) / (h - horizon), 0.0f, 1.0f);
               return Mix(Mix(Rgb(0x6c9848), Rgb(0x78a452), v), Rgb(0x5c8a3e), depth * 0.6f);
           });
    // 160 tufts, each two strokes leaning opposite ways, placed from horizon + 30 to the bottom.
    for (int i = 0; i < 160; ++i) {
        const Vec p{w * Hash(i, 51), horizon + 30 + (h - horizon - 30) * Hash(i, 52)};
        Limb(c, p, p + Vec{2, -7}, 1.2f, 0.6f, Rgb(0x88b464));
        Limb(c, p, p + Vec{-2, -6}, 1.2f, 0.6f, Rgb(0x5e8a3c));
    }
    return c;
}

// The board: 30 x 8 tiles of 64 x 80 pixels, drawn by the level scenes over
// the 3840 x 640 world units of the board (tile 128 x 80). Tiles in a soft
// checker of grass, each edged by a thin darker seam, the whole in a border.
Canvas Board(const Entry& e) {
    Canvas c(e.width, e.height);
    const int columns = 30, rows = 8;
    // For a 1920 x 640 entry, tw = 64 and th = 80, as the comment says.
    const float tw = float(e.width) / columns, th = float(e.height) / rows;
    for (int r = 0; r < rows; ++r)
        for (int q = 0; q < columns; ++q) {
            // A checker: tiles where the row plus column is even use the first base colour.
            const bool light = (r + q) % 2 == 0;
            const Color base = light ? Rgb(0x80ac58) : Rgb(0x74a04e);
            const float x0 = q * tw, y0 = r * th;
            // The distance -1 fills every pixel of the tile's box, and only the colour varies.
            c.Fill({x0, y0, x0 + tw, y0 + th}, [&](float, float) { return -1.0f; },
                   [&](float x, float y) {
                       // q·7 + r shifts each tile's wave phase, so neighbouring tiles do not line
                       // up.
                       const float v = 0.5f + 0.5f * math::Sin(x * 0.09f + y * 0.05f + float(q * 7 + r));
                       Color col = Mix(base, Shade(base, 1.06f), v * 0.5f);
                       // edge is the distance to the nearest tile side. Within 1.5 pixels the
                       // colour moves 85% toward the seam colour, so a shared border is about 3
                       // pixels wide.
                       const float edge = std::min({x - x0, x0 + tw - x, y - y0, y0 + th - y});
                       if (edge < 1.5f) col = Mix(col, Rgb(0x547c38), 0.85f);
                       return col;
                   });
        }
    // A transparent fill with a 3-pixel outline frames the whole board.
    RoundRect(c, 0, 0, float(e.width), float(e.height), 0, Rgb(0x000000, 0.0f), Rgb(0x4a6e32), 3);
    return c;
}

Canvas MainMenu(const Entry& e) {
    Canvas c(e.width, e.height);
    // dusk 1.0 gives the full sun. The title and subtitle sit at baselines 250 and 330.
    Landscape(c, Rgb(0x1a2040), Rgb(0xe08a50), 1.0f);
    Vignette(c, 0.5f);
    Title(c, "TESSARIL", e.width / 2.0f, 250, 1200, 200, Rgb(0xffd860));
    Label(c, "A tale of cards and steel", e.width / 2.0f, 330, 900, 44, Rgb(0xf8ecd8), 3, Rgb(0x000000), TitleFace());
    return c;
}

}  // namespace

// The path-to-painter map is built once, on the first call, by the immediately invoked lambda. C++
// initialises such a static once, even if first calls run at the same time. Keys are string_views
// into literals and kCards, which are static, so they stay valid. Keys compare case-sensitively,
// and a repeated key would replace the earlier painter, since operator[] assigns.
const std::map<std::string_view, PicturePainter>& PicturePainters() {
    static const auto painters = [] {
        std::map<std::string_view, PicturePainter> m;
        for (const CardFace& card : kCards) {
            // The pointer is into the static kCards array, so the captured painter stays valid. It
            // paints the card at the entry's size.
            const CardFace* face = &card;
            m[card.path] = [face](const Entry& e) { return PaintCard(*face, e.width, e.height); };
        }
        // Each TallButton call registers one picture; every button has a normal and a hover key.
        // label is a view of a literal, so capturing it by value is enough.
        auto tall = [&](std::string_view path, std::string_view label, Glyph g, bool hover) {
            m[path] = [label, g, hover](const Entry& e) { return TallButton(e, label, g, hover); };
        };
        tall("UI/Main Menu/Options.png", "Options", Glyph::Gear, false);
        tall("UI/Main Menu/OptionsHover.png", "Options", Glyph::Gear, true);
        tall("UI/Pause Screen/HowToPlay.png", "How to Play", Glyph::Question, false);
        tall("UI/Pause Screen/HowToPlayHover.png", "How to Play", Glyph::Question, true);
        tall("UI/Pause Screen/Resume.png", "Resume", Glyph::Play, false);
        tall("UI/Pause Screen/ResumeHover.png", "Resume", Glyph::Play, true);
        tall("UI/Pause Screen/ToMain.png", "World Map", Glyph::Map, false);
        tall("UI/Pause Screen/ToMainHover.png", "World Map", Glyph::Map, true);
        tall("UI/Main Menu/Play.png", "Play", Glyph::Swords, false);
        tall("UI/Main Menu/PlayHover.png", "Play", Glyph::Swords, true);
        tall("UI/Main Menu/HowToPlay.png", "How to Play", Glyph::Question, false);
        tall("UI/Main Menu/HowToPlayHover.png", "How to Play", Glyph::Question, true);
        tall("UI/Main Menu/Credits.png", "Credits", Glyph::Scroll, false);
        tall("UI/Main Menu/CreditsHover.png", "Credits", Glyph::Scroll, true);
        tall("UI/Main Menu/Quit.png", "Quit", Glyph::Door, false);
        tall("UI/Main Menu/QuitHover.png", "Quit", Glyph::Door, true);
        tall("UI/MenuButton.png", "Main Menu", Glyph::Left, false);
        tall("UI/MenuButtonHover.png", "Main Menu", Glyph::Left, true);
        // Functions with the painter's shape are registered directly. Others are wrapped in
        // lambdas that bind their extra arguments.
        m["Textures/Background/Battlefield.png"] = Battlefield;
        m["Textures/Background/Board.png"] = Board;
        m["Textures/Background/Overworld.png"] = [](const Entry& e) {
            Canvas c(e.width, e.height);
            // Progress 1: no road is gold and no flags or title are drawn.
            OverworldMap(c, 1);
            return c;
        };
        m["UI/Credits.png"] = [](const Entry& e) { return TextPage(e, "Credits", kCredits, Rgb(0x3a7ad0)); };
        m["UI/GameWinCredits.png"] = [](const Entry& e) { return TextPage(e, "Victory!", kCredits, Rgb(0xe0b030)); };
        m["UI/GameWin.png"] = [](const Entry& e) {
            return TextPage(e, "Victory!", "The enemy is beaten.\nOn to the next chapter!", Rgb(0xe0b030));
        };
        m["UI/GameLose.png"] = [](const Entry& e) {
            return TextPage(e, "Defeat", "Your heroes have fallen.\nGather your cards and try again.", Rgb(0xc03030));
        };
        m["UI/BackButton.png"] = [](const Entry& e) { return RoundButton(e, Glyph::Left, Rgb(0x3a4a70), false); };
        m["UI/DecreaseVolume.png"] = [](const Entry& e) { return RoundButton(e, Glyph::Minus, Rgb(0x3a4a70), false); };
        m["UI/IncreaseVolume.png"] = [](const Entry& e) { return RoundButton(e, Glyph::Plus, Rgb(0x3a4a70), false); };
        // These pass a label, so RoundButton draws "Yes" or "No" instead of the glyph.
        m["UI/Quit Confirmation/Yes.png"] = [](const Entry& e) { return RoundButton(e, Glyph::Yes, Rgb(0x2a8a3a), false, "Yes"); };
        m["UI/Quit Confirmation/YesButtonHover.png"] = [](const Entry& e) { return RoundButton(e, Glyph::Yes, Rgb(0x2a8a3a), true, "Yes"); };
        m["UI/Quit Confirmation/No.png"] = [](const Entry& e) { return RoundButton(e, Glyph::No, Rgb(0xa02a2a), false, "No"); };
        m["UI/Quit Confirmation/NoButtonHover.png"] = [](const Entry& e) { return RoundButton(e, Glyph::No, Rgb(0xa02a2a), true, "No"); };
        m["UI/Quit Confirmation/Confirm.png"] = Dialog;
        m["UI/FullscreenCheckbox.png"] = [](const Entry& e) {
            Canvas c(e.width, e.height);
            RoundRectGradient(c, e.width / 2.0f - 42, e.height / 2.0f - 42, 84, 84, 12, Rgb(0xf6ead0), Rgb(0xd8c49a), Rgb(0x3a2a10), 5);
            return c;
        };
        m["UI/FullscreenTick.png"] = [](const Entry& e) {
            Canvas c(e.width, e.height);
            RoundRectGradient(c, e.width / 2.0f - 42, e.height / 2.0f - 42, 84, 84, 12, Rgb(0xf6ead0), Rgb(0xd8c49a), Rgb(0x3a2a10), 5);
            // At size 96 the tick reaches about 46 pixels from its centre, past the box's 42-pixel
            // half width. It is shifted 4 right and 2 up.
            DrawGlyph(c, Glyph::Yes, {e.width / 2.0f + 4, e.height / 2.0f - 2}, 96, Rgb(0x30b040));
            return c;
        };
        m["UI/Transparent.png"] = Blank;
        m["UI/BlackTexture.png"] = [](const Entry& e) {
            Canvas c(e.width, e.height);
            c.Clear(Rgb(0x000000));
            return c;
        };
        m["UI/HowScreen.png"] = HowToPlay;
        m["UI/OptionsBack.png"] = OptionsBack;
        m["UI/Pause Screen/PauseBack.png"] = PauseBack;
        m["UI/Loading.png"] = Loading;
        m["UI/Node.png"] = [](const Entry& e) { return Node(e, false); };
        m["UI/NodeActive.png"] = [](const Entry& e) { return Node(e, true); };
        // RCTooltip and ToolTip share TextBox. Tooltip, with a lower-case t, is a separate key
        // drawn by CardInfoBox.
        m["UI/RCTooltip.png"] = TextBox;
        m["UI/ToolTip.png"] = TextBox;
        m["UI/Tooltip.png"] = CardInfoBox;
        m["UI/Tutorial/Drag.png"] = [](const Entry& e) { return TutorialHint(e, 0); };
        m["UI/Tutorial/Hover.png"] = [](const Entry& e) { return TutorialHint(e, 1); };
        m["UI/Tutorial/RClick.png"] = [](const Entry& e) { return TutorialHint(e, 2); };
        // Chapter 1 has only a current layer. Chapters 2 and 3 also have locked layers, each drawn
        // at its own node.
        m["UI/Chapter1Current.png"] = [](const Entry& e) { return ChapterLayer(e, kTutorialNode, 1, false); };
        m["UI/Chapter2Current.png"] = [](const Entry& e) { return ChapterLayer(e, kLevel1Node, 2, false); };
        m["UI/Chapter2Locked.png"] = [](const Entry& e) { return ChapterLayer(e, kLevel1Node, 2, true); };
        m["UI/Chapter3Current.png"] = [](const Entry& e) { return ChapterLayer(e, kLevel2Node, 3, false); };
        m["UI/Chapter3Locked.png"] = [](const Entry& e) { return ChapterLayer(e, kLevel2Node, 3, true); };
        m["UI/ChapterScreen/Chapter1.png"] = [](const Entry& e) { return ChapterCard(e, 1, "The Training Grounds", Rgb(0x3a7ad0)); };
        m["UI/ChapterScreen/Chapter2.png"] = [](const Entry& e) { return ChapterCard(e, 2, "The Necromancer's Vale", Rgb(0x8040c0)); };
        m["UI/ChapterScreen/Chapter3.png"] = [](const Entry& e) { return ChapterCard(e, 3, "The Impaler's Keep", Rgb(0xc03030)); };
        m["UI/ChapterScreen/ImpalerOverlay.dds"] = [](const Entry& e) { return BossOverlay(e, "DRASK THE IMPALER", "The lord of the keep", Rgb(0xd03020)); };
        m["UI/ChapterScreen/NecromancerOverlay.dds"] = [](const Entry& e) { return BossOverlay(e, "DEVIRIZ", "The necromancer", Rgb(0x9040e0)); };
        m["UI/ChapterScreen/ImpalerTitle.dds"] = [](const Entry& e) { return NamePlate(e, "Drask the Impaler", Rgb(0xd03020)); };
        m["UI/ChapterScreen/NecromancerTitle.dds"] = [](const Entry& e) { return NamePlate(e, "Deviriz", Rgb(0x9040e0)); };
        m["Textures/Background/MainMenuBackground.png"] = MainMenu;
        m["Textures/Background/OverworldComplete.png"] = [](const Entry& e) {
            Canvas c(e.width, e.height);
            // Progress 4 draws both roads gold, the flags and the closing title.
            OverworldMap(c, 4);
            return c;
        };
        m["Textures/CardSelector.png"] = [](const Entry& e) {
            Canvas c(e.width, e.height);
            // The radius is half the width minus 3, which leaves room for the 3-pixel outline.
            Circle(c, {e.width / 2.0f, e.height / 2.0f}, e.width / 2.0f - 3, Rgb(0xffe070), Rgb(0x6a4a00), 3);
            return c;
        };
        m["Textures/CardSelectorArrow.png"] = [](const Entry& e) {
            Canvas c(e.width, e.height);
            const float s = float(e.width);
            Polygon(c, {{s / 2, 6}, {s - 10, s - 14}, {s / 2, s * 0.7f}, {10, s - 14}}, Rgb(0xffe070), Rgb(0x6a4a00), 4);
            return c;
        };
        m["Textures/Cursor.png"] = Cursor;
        m["Textures/EnergyBar/EnergyOrb.png"] = EnergyOrb;
        m["Textures/EnergyBar/Hand_EnergyBar.png"] = EnergyBar;
        // The kinds match FeedbackIcon: 0 attack, 1 defence, 2 speed.
        m["Textures/FeedbackIcon/AtkUpIcon.dds"] = [](const Entry& e) { return FeedbackIcon(e, 0); };
        m["Textures/FeedbackIcon/DefUpIcon.dds"] = [](const Entry& e) { return FeedbackIcon(e, 1); };
        m["Textures/FeedbackIcon/SpdUpIcon.dds"] = [](const Entry& e) { return FeedbackIcon(e, 2); };
        m["Textures/Grid/GT_Enemy.png"] = [](const Entry& e) { return TileOverlay(e, Rgb(0xe03030), false); };
        m["Textures/Grid/GT_Friend.png"] = [](const Entry& e) { return TileOverlay(e, Rgb(0x3070e0), false); };
        m["Textures/Grid/GT_Passable.png"] = [](const Entry& e) { return TileOverlay(e, Rgb(0x40c050), false); };
        m["Textures/Grid/GT_Unpassable.png"] = [](const Entry& e) { return TileOverlay(e, Rgb(0x808080), true); };
        m["Textures/HUD/BossHealth.png"] = [](const Entry& e) {
            Canvas c(e.width, e.height);
            RoundRectGradient(c, 0, 0, float(e.width), float(e.height), 10, Rgb(0xf04030), Rgb(0x801010));
            // A translucent highlight over the fill's top quarter.
            RoundRect(c, 8, 6, e.width - 16.0f, e.height * 0.25f, 6, Rgb(0xffffff, 0.25f));
            return c;
        };
        m["Textures/HUD/BossHealthBack.png"] = [](const Entry& e) {
            Canvas c(e.width, e.height);
            RoundRectGradient(c, 1, 1, e.width - 2.0f, e.height - 2.0f, 12, Rgb(0x1a1014, 0.9f), Rgb(0x0a0608, 0.9f), kGold, 5);
            return c;
        };
        m["Textures/HUD/Cavalry.dds"] = [](const Entry& e) { return ClassIcon(e, 2); };
        m["Textures/HUD/Melee.dds"] = [](const Entry& e) { return ClassIcon(e, 0); };
        m["Textures/HUD/Ranged.dds"] = [](const Entry& e) { return ClassIcon(e, 1); };
        m["Textures/HUD/DeckUI.png"] = [](const Entry& e) { return Pile(e, "Deck"); };
        m["Textures/HUD/DiscardUI.png"] = [](const Entry& e) { return Pile(e, "Used"); };
        // Backs pass frame true and fills pass false.
        m["Textures/HUD/EnemyHealthBack.dds"] = [](const Entry& e) { return VerticalBar(e, Rgb(0x2a1010), Rgb(0x140808), true); };
        m["Textures/HUD/EnemyHealthFill.dds"] = [](const Entry& e) { return VerticalBar(e, Rgb(0xff6040), Rgb(0xbe2814), false); };
        m["Textures/HUD/PlayerHealthBack.dds"] = [](const Entry& e) { return VerticalBar(e, Rgb(0x102a14), Rgb(0x08140a), true); };
        m["Textures/HUD/PlayerHealthFill.dds"] = [](const Entry& e) { return VerticalBar(e, Rgb(0x60f070), Rgb(0x1a9a2a), false); };
        m["Textures/HUD/EnergyBack.dds"] = [](const Entry& e) { return VerticalBar(e, Rgb(0x10183a), Rgb(0x080c1e), true); };
        // This is the unit panel frame whose windows line up with the health and energy bars.
        m["Textures/HUD/HUD.dds"] = UnitPanelFrame;
        m["Textures/Quillmark_Eastholm_WEB_WHITE.png"] = Logo;
        m["Textures/Terrain/Rock.dds"] = TerrainRock;
        m["Textures/demo.png"] = DemoTile;
        m["Engine/Archetype.png"] = [](const Entry& e) { return EditorIcon(e, 0); };
        m["Engine/Prefabs.png"] = [](const Entry& e) { return EditorIcon(e, 1); };
        m["Engine/Audio.png"] = [](const Entry& e) { return EditorIcon(e, 2); };
        m["Engine/Font.png"] = [](const Entry& e) { return EditorIcon(e, 3); };
        m["Engine/Shader.png"] = [](const Entry& e) { return EditorIcon(e, 4); };
        m["Engine/Text.png"] = [](const Entry& e) { return EditorIcon(e, 5); };
        m["Engine/Box.dds"] = [](const Entry& e) { return Handle(e, 0); };
        m["Engine/Right Arrow.dds"] = [](const Entry& e) { return Handle(e, 1); };
        m["Engine/Right Scale Arrow.dds"] = [](const Entry& e) { return Handle(e, 2); };
        m["Engine/Up Arrow.dds"] = [](const Entry& e) { return Handle(e, 3); };
        m["Engine/Up Scale Arrow.dds"] = [](const Entry& e) { return Handle(e, 4); };
        m["Engine/Rotator.dds"] = [](const Entry& e) { return Handle(e, 5); };
        m["Engine/Play.dds"] = [](const Entry& e) { return Handle(e, 6); };
        m["Engine/Pause.dds"] = [](const Entry& e) { return Handle(e, 7); };
        return m;
    }();
    return painters;
}

}  // namespace assetgen
