/*
 * Draws posed humanoid figures and a horse with a rider onto a Canvas from a Style (colours, gear,
 * weapon, size) and a Pose (joint angles). Solve turns a Pose into joint positions around a hip at
 * the origin. The public Draw functions then ground that skeleton by finding its lowest drawn
 * point and shifting it so that point rests on groundY, and DrawFigure paints the parts back to
 * front so nearer limbs cover farther ones. The returned Rig reports where the hip, neck, head,
 * hands, feet and weapon tip ended up on the canvas. Preset Style builders give each character its
 * palette and equipment.
 */
#include "Math.h"
#include "Figures.h"

#include <cmath>
#include <initializer_list>
#include <vector>

namespace assetgen {

namespace {

// Outline width shared by the main body parts; DrawHumanoid also adds it when grounding a cape
// tail, so the cape's outline stays above the ground line.
constexpr float kRim = 2.2f;

// Outline colour derived from a fill by passing a fixed factor of 0.42 to Shade, so every part's
// rim follows its own fill colour.
Color RimOf(Color c) { return Shade(c, 0.42f); }

// Screen up is (0, -1), so y grows downward; this is the direction of a body part leaning by the
// given angle.
Vec Up(float degrees) { return Rotate(Vec{0, -1}, degrees); }

// Joint positions of one solved skeleton. headR and k are carried along so the drawing code can
// size parts without going back to the Style.
struct Joints {
    Vec hip, neck, shoulder, head, kneeF, footF, kneeB, footB, elbowF, handF, elbowB, handB;
    float headR = 0, k = 1;
};

// Builds the skeleton outward from the hip: the torso and head follow the lean, and each limb
// chains the thigh then shin, or upper arm then forearm, with the child angle relative to its
// parent. Every length scales with s.scale. For example, at scale 1.2 with no lean the neck sits
// 64.8 above the hip, the head centre 28.8 above the neck, and the shoulder 8.4 below the neck.
Joints Solve(const Style& s, const Pose& p) {
    const float k = s.scale;
    const float thigh = 36 * k, shin = 36 * k, torso = 54 * k, neckLen = 7 * k, headR = 17 * k, upper = 28 * k,
                fore = 26 * k;
    Joints j;
    j.k = k;
    j.headR = headR;
    // Hip y is 0 here; vertical placement happens later by grounding, so only the horizontal shift
    // comes from the pose.
    j.hip = {p.shiftX, 0};
    const Vec up = Up(p.lean);
    j.neck = j.hip + up * torso;
    j.head = j.neck + Up(p.lean + p.headTilt) * (neckLen + headR);
    // Shoulders sit 7k down the torso from the neck, so arms hang from the upper chest rather than
    // the neck point.
    j.shoulder = j.neck - up * (7 * k);
    j.kneeF = j.hip + FromDown(p.thighF) * thigh;
    // Shin angle is thigh minus knee bend, while the elbow below adds its bend; the two joints
    // bend in opposite senses for the same sign.
    j.footF = j.kneeF + FromDown(p.thighF - p.kneeF) * shin;
    j.kneeB = j.hip + FromDown(p.thighB) * thigh;
    j.footB = j.kneeB + FromDown(p.thighB - p.kneeB) * shin;
    j.elbowF = j.shoulder + FromDown(p.armF) * upper;
    j.handF = j.elbowF + FromDown(p.armF + p.elbowF) * fore;
    j.elbowB = j.shoulder + FromDown(p.armB) * upper;
    j.handB = j.elbowB + FromDown(p.armB + p.elbowB) * fore;
    // A fall tips the whole body about the midpoint of the feet, so a falling figure pivots over
    // its stance. Every joint must be in this list, or it would be left standing.
    if (p.fall != 0.0f) {
        const Vec pivot = (j.footF + j.footB) * 0.5f;
        for (Vec* v : {&j.hip, &j.neck, &j.shoulder, &j.head, &j.kneeF, &j.footF, &j.kneeB, &j.footB, &j.elbowF,
                       &j.handF, &j.elbowB, &j.handB})
            *v = pivot + Rotate(*v - pivot, p.fall);
    }
    return j;
}

// Moves every joint by d and leaves headR and k unchanged; the joint list must match the one in
// Solve.
void Translate(Joints& j, Vec d) {
    for (Vec* v : {&j.hip, &j.neck, &j.shoulder, &j.head, &j.kneeF, &j.footF, &j.kneeB, &j.footB, &j.elbowF, &j.handF,
                   &j.elbowB, &j.handB})
        *v = *v + d;
}

// Reach from grip to tip, scaled by k; for example, the spear at scale 1.16 is 121.8 long. None
// returns 0, so its tip is the grip itself.
float WeaponLength(Weapon w, float k) {
    switch (w) {
        case Weapon::Sword: return 74 * k;
        case Weapon::Axe: return 70 * k;
        case Weapon::Crossbow: return 56 * k;
        case Weapon::Staff: return 92 * k;  // its skull stays in the cell when the healer raises it
        case Weapon::Lance: return 100 * k;
        case Weapon::Spear: return 105 * k;
        case Weapon::None: break;
    }
    return 0;
}

// Draws the held weapon along the direction FromDown gives for p.weapon and returns the point the
// caller stores as the weapon tip. That is the blade or spike tip for most weapons, the bolt point
// for the crossbow and the skull centre for the staff. side is dir turned a quarter turn, used to
// widen parts across the shaft.
Vec DrawWeapon(Canvas& c, const Style& s, const Pose& p, Vec grip, float k) {
    const Vec dir = FromDown(p.weapon);
    const Vec side{-dir.y, dir.x};
    const float len = WeaponLength(s.weapon, k);
    const Vec tip = grip + dir * len;
    const Color wood = Rgb(0x7a5230), steel = Rgb(0xdde4ec), dark = Rgb(0x2a2a30);
    switch (s.weapon) {
        case Weapon::Sword: {
            // The grip runs 12k behind the hand to 4k in front, with a pommel just past its back
            // end.
            Limb(c, grip - dir * (12 * k), grip + dir * (4 * k), 3.5f * k, 3.5f * k, Rgb(0x5a3a22), RimOf(wood), 1.5f);
            Circle(c, grip - dir * (13 * k), 4.5f * k, s.trim, RimOf(s.trim), 1.5f);
            // Blade outline: a wide base at 6k, narrowing 12k before the tip to a point, so its
            // length follows WeaponLength.
            Polygon(c, {grip + dir * (6 * k) + side * (5 * k), grip + dir * (len - 12 * k) + side * (4 * k), tip,
                        grip + dir * (len - 12 * k) - side * (4 * k), grip + dir * (6 * k) - side * (5 * k)},
                    steel, Rgb(0x4a5360), kRim);
            // Thin translucent highlight along the blade's middle, stopping short of both ends.
            Limb(c, grip + dir * (10 * k), grip + dir * (len - 16 * k), 1.0f * k, 0.8f * k, Rgb(0xffffff, 0.8f));
            // Crossguard drawn last, across the blade at 5k, so it covers the blade base.
            Limb(c, grip + dir * (5 * k) + side * (11 * k), grip + dir * (5 * k) - side * (11 * k), 3.2f * k, 3.2f * k,
                 s.trim, RimOf(s.trim), 1.5f);
            break;
        }
        case Weapon::Axe: {
            Limb(c, grip - dir * (14 * k), tip, 3.8f * k, 3.8f * k, wood, RimOf(wood), 1.8f);
            // The axe head is centred 14k back from the tip and flares out on the +side only, so
            // it is single-bladed.
            const Vec head = grip + dir * (len - 14 * k);
            Polygon(c, {head - dir * (10 * k) + side * (4 * k), head - dir * (18 * k) + side * (26 * k),
                        head + dir * (16 * k) + side * (28 * k), head + dir * (10 * k) + side * (4 * k)},
                    Rgb(0xb8c0c8), dark, kRim);
            break;
        }
        case Weapon::Crossbow: {
            // Stock along the aim, bow across its front, a bolt when loaded.
            Limb(c, grip - dir * (22 * k), grip + dir * (34 * k), 5.0f * k, 4.0f * k, wood, RimOf(wood), 1.8f);
            // Both bow arms meet the stock 30k ahead of the grip; the strings run from the arm
            // tips back to just behind the grip, giving a drawn-string look.
            const Vec bowC = grip + dir * (30 * k);
            Limb(c, bowC + side * (22 * k) - dir * (6 * k), bowC, 3.2f * k, 3.2f * k, Rgb(0x4a3020), dark, 1.5f);
            Limb(c, bowC - side * (22 * k) - dir * (6 * k), bowC, 3.2f * k, 3.2f * k, Rgb(0x4a3020), dark, 1.5f);
            Limb(c, bowC + side * (22 * k) - dir * (6 * k), grip - dir * (2 * k), 0.9f * k, 0.9f * k, Rgb(0xf0f0e0));
            Limb(c, bowC - side * (22 * k) - dir * (6 * k), grip - dir * (2 * k), 0.9f * k, 0.9f * k, Rgb(0xf0f0e0));
            // The bolt is drawn only when the weapon is in hand. The returned point is 50k ahead
            // either way, at the bolt's tip.
            if (p.weaponInHand) {
                Limb(c, grip - dir * (2 * k), grip + dir * (44 * k), 1.6f * k, 1.6f * k, Rgb(0x8a6a40), dark, 0.8f);
                Polygon(c, {grip + dir * (50 * k), grip + dir * (42 * k) + side * (3.5f * k),
                            grip + dir * (42 * k) - side * (3.5f * k)},
                        steel, dark, 1.0f);
            }
            return grip + dir * (50 * k);
        }
        case Weapon::Staff: {
            // The shaft extends 28k behind the grip and tapers toward the tip.
            Limb(c, grip - dir * (28 * k), tip, 3.6f * k, 3.0f * k, Rgb(0x3a2a3a), Rgb(0x120a12), 1.6f);
            // Skull on top with glowing eyes.
            const Vec sk = tip + dir * (8 * k);
            Circle(c, sk, 11 * k, Rgb(0xe8e2d0), Rgb(0x4a4438), kRim);
            // Eye offsets are fixed screen x offsets, not along dir, so the eyes stay level
            // whatever angle the staff is held at.
            Circle(c, sk + Vec{4 * k, 1 * k}, 2.6f * k, Rgb(0x60ff90));
            Circle(c, sk + Vec{-3 * k, 1 * k}, 2.6f * k, Rgb(0x60ff90));
            return sk;
        }
        case Weapon::Lance: {
            // The shaft stops 20k short of the tip, and the 26k-long steel head covers the gap.
            Limb(c, grip - dir * (30 * k), tip - dir * (20 * k), 4.2f * k, 3.0f * k, Rgb(0xd8c8a0), RimOf(wood), 1.6f);
            Polygon(c, {tip, tip - dir * (26 * k) + side * (5 * k), tip - dir * (26 * k) - side * (5 * k)}, steel,
                    Rgb(0x4a5360), 1.6f);
            // Pennant in the side colour.
            const Vec pa = tip - dir * (30 * k);
            Polygon(c, {pa, pa - dir * (22 * k), pa - dir * (16 * k) - side * (16 * k)}, s.tunic, RimOf(s.tunic), 1.5f);
            Circle(c, grip + dir * (6 * k), 8 * k, Rgb(0x9aa2ac), dark, 1.5f);  // vamplate
            break;
        }
        case Weapon::Spear: {
            // The shaft ends 30k short of the tip, where the 36k-long blade begins, so the blade
            // overlaps it by 6k.
            Limb(c, grip - dir * (30 * k), tip - dir * (30 * k), 3.8f * k, 3.4f * k, Rgb(0x2a2020), Rgb(0x000000), 1.5f);
            Polygon(c, {tip, tip - dir * (24 * k) + side * (9 * k), tip - dir * (36 * k) + side * (4 * k),
                        tip - dir * (36 * k) - side * (4 * k), tip - dir * (24 * k) - side * (9 * k)},
                    Rgb(0xc0c6d0), Rgb(0x30343a), kRim);
            // A small red tassel behind the blade's base.
            Polygon(c, {tip - dir * (36 * k), tip - dir * (44 * k) + side * (8 * k), tip - dir * (40 * k)},
                    Rgb(0xb02020), Rgb(0x400808), 1.2f);
            break;
        }
        case Weapon::None: break;
    }
    return tip;
}

// Draws the head and its gear. fwd and up are rotated by lean plus head tilt plus fall, the same
// total turn Solve gives the head, so the face and gear follow a falling body. The face lambda is
// called after the skin circle for each open-faced gear, so the eyes sit on top of the skin.
void DrawHead(Canvas& c, const Style& s, const Pose& p, const Joints& j) {
    const float r = j.headR, k = j.k;
    const Vec h = j.head;
    const Vec fwd = Rotate(Vec{1, 0}, p.lean + p.headTilt + p.fall);
    const Vec up = Rotate(Vec{0, -1}, p.lean + p.headTilt + p.fall);
    // The eye sits half a radius forward and slightly up from the head centre.
    const Vec eye = h + fwd * (r * 0.5f) + up * (r * 0.05f);
    // Closed eyes become a short dark line across the eye spot; an open mouth is an ellipse low on
    // the forward side of the face.
    auto face = [&](Color eyes) {
        if (p.eyesClosed)
            Limb(c, eye - fwd * (3 * k), eye + fwd * (3 * k), 1.2f * k, 1.2f * k, Rgb(0x1a1a1a));
        else
            Ellipse(c, eye, 2.6f * k, 3.4f * k, eyes);
        if (p.mouthOpen) Ellipse(c, h + fwd * (r * 0.55f) - up * (r * 0.45f), 3.5f * k, 4.5f * k, Rgb(0x401010));
    };
    switch (s.gear) {
        case HeadGear::Helmet: {
            Circle(c, h, r, s.skin, RimOf(s.skin), kRim);
            face(s.eyes);
            // Steel cap, nose guard, and a crest in the side colour.
            c.Fill({h.x - r - 4, h.y - r - 4, h.x + r + 4, h.y + r + 4},
                   [&](float x, float y) {
                       const Vec q = Vec{x, y} - h;
                       const float below = Dot(q, up) * -1.0f - r * 0.05f;  // > 0 under the brow line
                       return std::max(SdCircle(x, y, h, r + 2.5f * k), below);
                   },
                   s.armour, RimOf(s.armour), kRim);
            // Nose guard running down the front of the face from just above the brow.
            Limb(c, h + fwd * (r * 0.75f) + up * (r * 0.1f), h + fwd * (r * 0.8f) - up * (r * 0.45f), 2.2f * k,
                 1.8f * k, s.armour, RimOf(s.armour), 1.3f);
            // Two crest strokes in the tunic colour arch over and behind the top of the helmet.
            Limb(c, h + up * (r + 2 * k) - fwd * (r * 0.2f), h + up * (r * 0.7f) - fwd * (r * 1.25f), 6 * k, 3 * k,
                 s.tunic, RimOf(s.tunic), 1.6f);
            Limb(c, h + up * (r + 4 * k) + fwd * (r * 0.15f), h + up * (r + 2 * k) - fwd * (r * 0.5f), 5 * k, 5 * k,
                 s.tunic, RimOf(s.tunic), 1.6f);
            break;
        }
        case HeadGear::Hood: {
            // A cape with zero alpha counts as none; the hood then falls back to the darker tunic
            // shade.
            const Color hood = s.cape.a > 0 ? s.cape : s.tunicDark;
            // The hood is a circle shifted back plus a triangle trailing behind the head; the face
            // is a smaller skin circle set forward inside it.
            Circle(c, h - fwd * (2 * k), r + 4 * k, hood, RimOf(hood), kRim);
            Polygon(c, {h - fwd * (r * 0.6f) + up * (r * 0.7f), h - fwd * (r * 1.9f) - up * (r * 0.2f),
                        h - fwd * (r * 0.9f) - up * (r * 0.2f)},
                    hood, RimOf(hood), kRim);
            Circle(c, h + fwd * (r * 0.3f) - up * (r * 0.1f), r * 0.72f, s.skin, Shade(s.skin, 0.6f), 1.5f);
            face(s.eyes);
            break;
        }
        case HeadGear::HornedHelm: {
            Circle(c, h, r, s.skin, RimOf(s.skin), kRim);
            face(s.eyes);
            // Two horn triangles drawn before the cap, so the cap covers their bases; one sweeps
            // back and one forward.
            Polygon(c, {h + up * (r * 0.4f) - fwd * (r * 0.6f), h + up * (r * 1.9f) - fwd * (r * 1.1f),
                        h + up * (r * 0.9f) - fwd * (r * 0.1f)},
                    Rgb(0xe8dcc0), Rgb(0x5a5040), 1.6f);
            Polygon(c, {h + up * (r * 0.5f) + fwd * (r * 0.2f), h + up * (r * 2.0f) + fwd * (r * 0.6f),
                        h + up * (r * 0.9f) + fwd * (r * 0.7f)},
                    Rgb(0xe8dcc0), Rgb(0x5a5040), 1.6f);
            c.Fill({h.x - r - 4, h.y - r - 4, h.x + r + 4, h.y + r + 4},
                   [&](float x, float y) {
                       const Vec q = Vec{x, y} - h;
                       return std::max(SdCircle(x, y, h, r + 2.5f * k), -Dot(q, up) - r * 0.1f);
                   },
                   s.armour, RimOf(s.armour), kRim);
            // Cheek band in the trim colour running back from the face.
            Limb(c, h + fwd * (r * 0.2f) + up * (r * 0.2f), h - fwd * (r * 0.9f) + up * (r * 0.1f), 2.0f * k, 2.0f * k,
                 s.trim, RimOf(s.trim), 1.0f);
            break;
        }
        case HeadGear::KettleHat: {
            Circle(c, h, r, s.skin, RimOf(s.skin), kRim);
            face(s.eyes);
            // A wide, flat ellipse forms the brim, 0.35r above the centre, with the dome drawn
            // over it.
            Ellipse(c, h + up * (r * 0.35f), r * 1.55f, r * 0.32f, s.armour, RimOf(s.armour), kRim);
            c.Fill({h.x - r - 4, h.y - r - 6, h.x + r + 4, h.y + r},
                   [&](float x, float y) {
                       const Vec q = Vec{x, y} - h;
                       // Dome: a circle raised 0.3r, clipped to the part more than 0.3r above the
                       // head centre, so it sits on top of the brim.
                       return std::max(SdCircle(x, y, h + up * (r * 0.3f), r * 0.95f), -Dot(q, up) + r * 0.3f);
                   },
                   s.armour, RimOf(s.armour), kRim);
            Limb(c, h + up * (r * 0.45f) - fwd * r, h + up * (r * 0.45f) + fwd * r, 2.0f * k, 2.0f * k, s.tunic);
            break;
        }
        case HeadGear::BossHelm: {
            // The boss has no skin or face at all: a slightly larger armour circle with a glowing
            // eye slit forward of centre.
            Circle(c, h, r * 1.08f, s.armour, RimOf(s.armour), kRim);
            // Eye slit glowing red.
            Limb(c, h + fwd * (r * 0.15f) - up * (r * 0.05f), h + fwd * (r * 0.95f), 2.6f * k, 2.2f * k,
                 Rgb(0xff3020));
            Glow(c, h + fwd * (r * 0.6f), r * 0.9f, Rgb(0xff4020, 0.5f));
            // Great curved horns.
            for (float sgn : {-1.0f, 1.0f}) {
                const Vec base = h + up * (r * 0.6f) + fwd * (r * 0.35f * sgn);
                Polygon(c, {base - fwd * (r * 0.35f), base + up * (r * 1.4f) - fwd * (r * 0.9f) + fwd * (sgn * r * 0.3f),
                            base + up * (r * 2.1f) + fwd * (r * 0.1f) + fwd * (sgn * r * 0.6f),
                            base + up * (r * 0.8f) + fwd * (r * 0.4f)},
                        Rgb(0xd8ccb0), Rgb(0x3a3020), 1.8f);
            }
            // Red plume trailing back from the crown.
            Limb(c, h + up * (r * 1.0f), h - fwd * (r * 1.4f) + up * (r * 0.3f), 5 * k, 3 * k, Rgb(0xb01818),
                 Rgb(0x400808), 1.5f);
            break;
        }
    }
}

// Paints one solved figure back to front: cape, quiver, back arm with shield, back leg, torso or
// robe, front leg, head, weapon, then the front arm over the grip. Swapping these steps changes
// which parts cover which. The Rig is filled at the end with the final joint positions. Limb
// widths for arms, legs and torso also scale by s.bulk.
void DrawFigure(Canvas& c, const Style& s, const Pose& p, const Joints& j, Rig& rig) {
    const float k = j.k, b = s.bulk;
    const Color tunicRim = RimOf(s.tunic);
    // Back limbs use darker shades so they read as farther away.
    const Color backSkin = Shade(s.skin, 0.8f), backTunic = Shade(s.tunic, 0.75f), backLegs = Shade(s.legs, 0.75f);
    // Cape flowing behind.
    if (s.cape.a > 0 && !s.robe) {
        const Vec back = Rotate(Vec{-1, 0}, p.lean + p.fall), down = Rotate(Vec{0, 1}, p.fall);
        // Quad from the shoulder down to a point past the hip, trailing back; the lower corners
        // use down turned only by the fall, not the lean, so the cape hangs toward the ground.
        Polygon(c, {j.shoulder + back * (4 * k), j.shoulder - back * (6 * k), j.hip + down * (34 * k) + back * (18 * k),
                    j.hip + down * (30 * k) + back * (36 * k)},
                s.cape, RimOf(s.cape), kRim);
    }
    if (s.quiver) {
        const Vec back = Rotate(Vec{-1, 0}, p.lean + p.fall);
        const Vec a = j.shoulder + back * (12 * k), bq = j.hip + back * (16 * k) - Rotate(Vec{0, 1}, p.fall) * (4 * k);
        Limb(c, a, bq, 6 * k, 5 * k, Rgb(0x6a4428), RimOf(Rgb(0x6a4428)), 1.6f);
        // Three arrow shafts spaced -3, 0 and +3 units along back, each poking out past the quiver
        // mouth by a quarter of the quiver's length.
        for (int i = 0; i < 3; ++i)
            Limb(c, a + back * float(i * 3 - 3), a + back * float(i * 3 - 3) + (a - bq) * 0.25f, 1.2f, 1.2f,
                 Rgb(0xeeeeee));
    }
    // Back arm, with the shield on it.
    Limb(c, j.shoulder, j.elbowB, 6.5f * k * b, 5.5f * k * b, backTunic, RimOf(backTunic), kRim);
    Limb(c, j.elbowB, j.handB, 5.5f * k * b, 5 * k * b, backSkin, RimOf(backSkin), kRim);
    if (s.shield) {
        // The shield centre sits 5k from the back hand, with the offset turned by the fall so it
        // stays on the same side as the body tips.
        const Vec centre = j.handB + Rotate(Vec{5 * k, 0}, p.fall);
        Ellipse(c, centre, 19 * k, 27 * k, s.tunic, Rgb(0x202020), 2.6f);
        Ellipse(c, centre, 13 * k, 20 * k, Shade(s.tunic, 1.15f));
        Limb(c, centre - Vec{0, 14 * k}, centre + Vec{0, 14 * k}, 2.5f * k, 2.5f * k, s.trim, RimOf(s.trim), 1.2f);
        Limb(c, centre - Vec{9 * k, 0}, centre + Vec{9 * k, 0}, 2.5f * k, 2.5f * k, s.trim, RimOf(s.trim), 1.2f);
        Circle(c, centre, 4 * k, s.trim, RimOf(s.trim), 1.2f);
    }
    // Legs.
    auto leg = [&](Vec knee, Vec foot, Color cloth) {
        Limb(c, j.hip, knee, 8.5f * k * b, 7.2f * k * b, cloth, RimOf(cloth), kRim);
        Limb(c, knee, foot, 7.2f * k * b, 6.4f * k * b, cloth, RimOf(cloth), kRim);
        const Vec toe = foot + Rotate(Vec{9 * k, 0}, p.fall);
        Limb(c, foot - Rotate(Vec{2 * k, 0}, p.fall), toe, 7 * k, 5.5f * k, s.boots, RimOf(s.boots), kRim);
    };
    // A robe hides both legs, so neither is drawn for robed styles.
    if (!s.robe) leg(j.kneeB, j.footB, backLegs);
    // Torso.
    if (s.robe) {
        // The robe hangs from the shoulders to a hem at the midpoint between the feet. Its axes
        // use only the fall, so the robe stays vertical under a lean.
        const Vec down = Rotate(Vec{0, 1}, p.fall), fwd = Rotate(Vec{1, 0}, p.fall);
        const Vec hemC = (j.footF + j.footB) * 0.5f;
        const float flare = p.robeFlare;
        // robeFlare pushes both hem corners forward: with a flare of 6 the front corner goes to
        // 24k+6 and the back corner to -(26k-6), so the whole skirt sweeps forward.
        Polygon(c, {j.shoulder - fwd * (13 * k), j.shoulder + fwd * (13 * k),
                    hemC + fwd * (24 * k + flare) + down * (2 * k), hemC + fwd * (8 * k) + down * (6 * k),
                    hemC - fwd * (10 * k) + down * (4 * k), hemC - fwd * (26 * k - flare) + down * (2 * k)},
                s.tunic, tunicRim, kRim);
        // Trim panel down the front of the robe, then a sash across it above the hip.
        Polygon(c, {j.shoulder + fwd * (4 * k), j.shoulder + fwd * (10 * k), hemC + fwd * (20 * k + flare),
                    hemC + fwd * (10 * k) + down * (5 * k)},
                s.trim, RimOf(s.trim), 1.2f);
        Limb(c, j.hip - fwd * (14 * k) - down * (14 * k), j.hip + fwd * (14 * k) - down * (14 * k), 3 * k, 3 * k,
             s.trim, RimOf(s.trim), 1.2f);
    } else {
        Limb(c, j.hip, j.neck, 15 * k * b, 16 * k * b, s.tunic, tunicRim, kRim);
        // Chest plate and belt.
        const Vec up = j.neck - j.hip;
        Limb(c, j.hip + up * 0.45f, j.neck - up * 0.1f, 11 * k * b, 12.5f * k * b, s.armour, RimOf(s.armour), kRim);
        Limb(c, j.hip + up * 0.12f, j.hip + up * 0.16f, 15.5f * k * b, 15.5f * k * b, Rgb(0x3a2818), Rgb(0x1a1008),
             1.5f);
        // Buckle 8k forward along the torso's facing, so it follows both lean and fall.
        Circle(c, j.hip + up * 0.14f + Rotate(Vec{8 * k, 0}, p.lean + p.fall), 3.5f * k, s.trim, RimOf(s.trim), 1.0f);
        // Tunic skirt.
        const Vec fwd = Rotate(Vec{1, 0}, p.lean + p.fall);
        const Vec down = Rotate(Vec{0, 1}, p.lean + p.fall);
        // The skirt flares from 15k·bulk at the waist to 17k·bulk at the hem, 6k above to 14k
        // below the hip.
        Polygon(c, {j.hip - fwd * (15 * k * b) - down * (6 * k), j.hip + fwd * (15 * k * b) - down * (6 * k),
                    j.hip + fwd * (17 * k * b) + down * (14 * k), j.hip - fwd * (17 * k * b) + down * (14 * k)},
                s.tunic, tunicRim, kRim);
    }
    if (!s.robe) leg(j.kneeF, j.footF, s.legs);
    // Head.
    DrawHead(c, s, p, j);
    // Weapon, then the front arm over its grip.
    rig.weaponTip = j.handF;
    if (s.weapon != Weapon::None && p.weaponInHand) rig.weaponTip = DrawWeapon(c, s, p, j.handF, k);
    else if (s.weapon == Weapon::Crossbow) rig.weaponTip = DrawWeapon(c, s, p, j.handF, k);
    Limb(c, j.shoulder, j.elbowF, 7 * k * b, 6 * k * b, s.tunic, tunicRim, kRim);
    // The pauldron is drawn after the upper arm so it caps the shoulder joint.
    Circle(c, j.shoulder, 9 * k * b, s.armour, RimOf(s.armour), kRim);  // pauldron
    Limb(c, j.elbowF, j.handF, 6 * k * b, 5.5f * k * b, s.skin, RimOf(s.skin), kRim);
    // The hand is drawn after the weapon, so it closes over the grip.
    Circle(c, j.handF, 6 * k, s.skin, RimOf(s.skin), kRim);
    rig.hip = j.hip;
    rig.neck = j.neck;
    rig.head = j.head;
    rig.handF = j.handF;
    rig.handB = j.handB;
    rig.footF = j.footF;
    rig.footB = j.footB;
}

}  // namespace

// Solves the pose at the origin, finds the lowest drawn point and translates so that point lands
// on groundY, raised by pose.lift. The padding added to each joint roughly matches that part's
// drawn thickness. For example, if the feet solve to y = 86.4 at k = 1.2, lowest is 93.6 and every
// joint moves down by groundY - 93.6 - lift.
Rig DrawHumanoid(Canvas& canvas, const Style& style, const Pose& pose, float centreX, float groundY) {
    Joints j = Solve(style, pose);
    // Ground the lowest point: the feet when standing, any part once fallen.
    float lowest = std::max({j.footF.y + 6 * j.k, j.footB.y + 6 * j.k, j.head.y + j.headR, j.hip.y + 14 * j.k,
                             j.neck.y + 14 * j.k, j.kneeF.y + 7 * j.k, j.kneeB.y + 7 * j.k});
    // A cape's tail lies on the ground too, not under it.
    if (style.cape.a > 0 && !style.robe) {
        // These tail points must match the cape quad's lower corners in DrawFigure, or the
        // grounded cape would sink below or float above the ground.
        const Vec back = Rotate(Vec{-1, 0}, pose.lean + pose.fall), down = Rotate(Vec{0, 1}, pose.fall);
        for (const Vec tail : {j.hip + down * (34 * j.k) + back * (18 * j.k), j.hip + down * (30 * j.k) + back * (36 * j.k)})
            lowest = std::max(lowest, tail.y + kRim);
    }
    // Grounding uses the solved joints before any drawing, so DrawFigure receives final canvas
    // positions.
    Translate(j, Vec{centreX, groundY - lowest - pose.lift});
    Rig rig;
    DrawFigure(canvas, style, pose, j, rig);
    return rig;
}

// Builds a horse skeleton around body centre B, animates its legs from the gait phase, pitches it
// for rearing, grounds it, draws it in layers and then seats the rider by moving the rider's hip
// onto the saddle. All horse sizes use the rider's scale, so a smaller rider also gets a smaller
// horse.
Rig DrawCavalry(Canvas& c, const Style& rider, const Pose& riderPose, const HorsePose& h, float centreX,
                float groundY) {
    const float k = rider.scale;
    const Color coat = Rgb(0x6e4226), coatRim = RimOf(coat), mane = Rgb(0x2a1a10), hoof = Rgb(0x1e1e1e);
    const float pi2 = 6.2831853f;
    // Horse skeleton around the body centre B (before pitch), legs hang to the ground.
    const float legUpper = 27 * k, legLower = 27 * k;
    // B is placed so that straight legs plus the 22k body depth reach y = 0; at scale 0.9 that is
    // y = -68.4.
    const float bodyY = -(legUpper + legLower + 22 * k);
    const Vec B{0, bodyY};
    // top is the leg's hip or shoulder socket relative to the origin, offset is its phase lag in
    // cycles, and front picks the foreleg bend rules.
    struct Leg {
        Vec top;
        float offset;
        bool front;
    };
    // Index 0 and 1 are hind legs and 2 and 3 are forelegs; 1 and 3 are the far pair, drawn behind
    // the body. Above a stride of 1.5 the phase offsets switch to a gallop pattern.
    const Leg legs[4] = {{{-40 * k, bodyY + 10 * k}, 0.0f, false},
                         {{-46 * k, bodyY + 10 * k}, h.stride > 1.5f ? 0.12f : 0.5f, false},
                         {{38 * k, bodyY + 12 * k}, h.stride > 1.5f ? 0.55f : 0.25f, true},
                         {{44 * k, bodyY + 12 * k}, h.stride > 1.5f ? 0.68f : 0.75f, true}};
    // Swing amplitude in degrees: 38 above a stride of 1.5, 22 above 0.5, otherwise 0 and the legs
    // stand still.
    const float amp = h.stride > 1.5f ? 38.0f : (h.stride > 0.5f ? 22.0f : 0.0f);
    // Body bob repeats twice per phase cycle; when standing, the breath value is used directly
    // instead.
    const float bob = h.stride > 1.5f ? 7 * k * math::Sin(pi2 * 2 * h.phase) : (h.stride > 0.5f ? 2.5f * k * math::Sin(pi2 * 2 * h.phase) : h.breath);
    const float fold = h.fall;
    // Each leg swings by amp·sin of its own phase. Knee lift comes from the positive half of the
    // cosine and only while moving, deepening the bend from 10 to 55 degrees. Forelegs bend the
    // opposite way to hind legs. fold adds extra thigh and bend angles so the legs tuck under as
    // the horse collapses.
    auto legPoints = [&](const Leg& L, Vec& knee, Vec& foot) {
        const float swing = amp * math::Sin(pi2 * (h.phase + L.offset));
        const float lift = std::max(0.0f, math::Cos(pi2 * (h.phase + L.offset))) * (amp > 0 ? 1.0f : 0.0f);
        float upperA = swing * (L.front ? 1.0f : 0.8f);
        float bend = (L.front ? -1.0f : 1.0f) * (10 + 45 * lift);
        upperA += fold * (L.front ? 70.0f : -60.0f);
        bend += fold * (L.front ? -120.0f : 120.0f);
        knee = L.top + FromDown(upperA) * legUpper;
        foot = knee + FromDown(upperA + bend) * legLower;
    };
    Vec knees[4], feet[4];
    for (int i = 0; i < 4; ++i) legPoints(legs[i], knees[i], feet[i]);
    // Pitch (rearing) about the hind feet, then sink as it collapses, then ground.
    const Vec pivot = (feet[0] + feet[1]) * 0.5f;
    auto T = [&](Vec v) { return pivot + Rotate(v - pivot, -h.rear); };
    float lowest = -1e9f;
    // Hooves are padded by 4k, and the belly point adds 2k, so the lowest of these rests on the
    // ground.
    for (int i = 0; i < 4; ++i) lowest = std::max(lowest, T(feet[i]).y + 4 * k);
    // A collapsing horse comes to rest on its belly, not below the ground.
    lowest = std::max(lowest, T(B + Vec{0, 26 * k}).y + 2 * k);
    // Subtracting bob lifts the whole horse, rider included, on the up beat of the gait.
    const Vec shift{centreX, groundY - lowest - bob};
    auto P = [&](Vec v) { return T(v) + shift; };
    // The neck runs from the front top of the body up to headTop; headDip lowers the head and, at
    // 0.3 of that, the muzzle.
    const Vec neckBase = B + Vec{44 * k, -12 * k}, headTop = B + Vec{74 * k, (-56 + h.headDip) * k};
    const Vec muzzle = headTop + Vec{24 * k, (20 + h.headDip * 0.3f) * k};
    // Far legs, tail, body, near legs, neck and head.
    auto drawLeg = [&](int i, Color col) {
        Limb(c, P(legs[i].top), P(knees[i]), 8 * k, 5.5f * k, col, RimOf(col), kRim);
        Limb(c, P(knees[i]), P(feet[i]), 5 * k, 4.2f * k, col, RimOf(col), kRim);
        Limb(c, P(feet[i]), P(feet[i] + Vec{3 * k, 0}), 5 * k, 5 * k, hoof, Rgb(0x000000), 1.2f);
    };
    drawLeg(1, Shade(coat, 0.7f));
    drawLeg(3, Shade(coat, 0.7f));
    // Tail swishes with the gait.
    const float sw = 10 * math::Sin(pi2 * h.phase);
    Limb(c, P(B + Vec{-58 * k, -8 * k}), P(B + Vec{(-76 + sw * 0.3f) * k, 16 * k}), 6 * k, 5 * k, mane, RimOf(mane), 1.5f);
    Limb(c, P(B + Vec{(-76 + sw * 0.3f) * k, 16 * k}), P(B + Vec{(-74 + sw) * k, 40 * k}), 5 * k, 2 * k, mane, RimOf(mane), 1.5f);
    // Rider's far leg hides behind the body.
    Ellipse(c, P(B), 60 * k, 25 * k, coat, coatRim, kRim);
    Limb(c, P(neckBase), P(headTop), 16 * k, 11 * k, coat, coatRim, kRim);
    Limb(c, P(headTop), P(muzzle), 11 * k, 7.5f * k, coat, coatRim, kRim);
    Polygon(c, {P(headTop + Vec{-6 * k, -6 * k}), P(headTop + Vec{-2 * k, -20 * k}), P(headTop + Vec{4 * k, -7 * k})}, coat, coatRim, 1.6f);
    Circle(c, P(headTop + Vec{8 * k, 2 * k}), 2.6f * k, Rgb(0x101010));
    // Mane along the neck.
    Limb(c, P(neckBase + Vec{-6 * k, -12 * k}), P(headTop + Vec{-8 * k, -4 * k}), 5 * k, 4 * k, mane, RimOf(mane), 1.2f);
    // Bridle and reins.
    Limb(c, P(muzzle + Vec{-6 * k, -2 * k}), P(headTop + Vec{-4 * k, 4 * k}), 1.5f * k, 1.5f * k, Rgb(0x3a2010));
    // Caparison in the side colour, with a trim.
    {
        std::vector<Vec> cloth;
        // Caparison outline: two top corners, then nine hem points running from the front (x =
        // 40k) back to x = -40k, alternating y between 30k and 24k to make a scalloped edge.
        const Vec a = B + Vec{-44 * k, -22 * k}, b = B + Vec{40 * k, -22 * k};
        cloth.push_back(P(a));
        cloth.push_back(P(b));
        for (int i = 0; i <= 8; ++i) {
            const float t = 1.0f - i / 8.0f;
            const float x = -40 * k + 80 * k * t;
            cloth.push_back(P(B + Vec{x, (i % 2 ? 24.0f : 30.0f) * k}));
        }
        Polygon(c, cloth, rider.tunic, RimOf(rider.tunic), kRim);
        Limb(c, P(B + Vec{-40 * k, 14 * k}), P(B + Vec{38 * k, 14 * k}), 2.5f * k, 2.5f * k, rider.trim,
             RimOf(rider.trim), 1.0f);
        // A round badge in the trim colour on the caparison's centre.
        Ellipse(c, P(B + Vec{0, -2 * k}), 11 * k, 11 * k, rider.trim, RimOf(rider.trim), 1.5f);
    }
    // Near legs are drawn after the caparison so they overlap it.
    drawLeg(0, coat);
    drawLeg(2, coat);
    // The rider sits in the saddle unless thrown.
    Pose rp = riderPose;
    Joints j = Solve(rider, rp);
    // The saddle point goes through P, so the seated rider follows the horse's pitch, grounding
    // and bob; the rider itself is not rotated by the pitch.
    const Vec saddle = P(B + Vec{-2 * k, -24 * k});
    Translate(j, saddle - j.hip);
    Rig rig;
    DrawFigure(c, rider, rp, j, rig);
    return rig;
}

// Fields not set here keep the Style defaults; scale and bulk make this figure larger and stockier
// than the ranger.
Style PlayerWarriorStyle() {
    Style s;
    s.tunic = Rgb(0x2a64d0);
    s.tunicDark = Rgb(0x1a3c80);
    s.armour = Rgb(0xd0d8e2);
    s.trim = Rgb(0xf0c838);
    s.legs = Rgb(0x3a4a6a);
    s.gear = HeadGear::Helmet;
    s.weapon = Weapon::Sword;
    s.shield = true;
    s.scale = 1.2f;
    s.bulk = 1.1f;
    return s;
}

Style PlayerRangerStyle() {
    Style s;
    s.tunic = Rgb(0x2f80e0);
    s.tunicDark = Rgb(0x1a4a8a);
    s.armour = Rgb(0x8a5a34);  // leather
    s.trim = Rgb(0xf0c838);
    s.legs = Rgb(0x4a5a3a);
    // This one colour is used for both the hood and the flowing cape.
    s.cape = Rgb(0x2e7a4a);    // green hood and cape
    s.gear = HeadGear::Hood;
    s.weapon = Weapon::Crossbow;
    s.quiver = true;
    s.scale = 1.15f;
    s.bulk = 0.9f;
    return s;
}

Style EnemyWarriorStyle() {
    Style s;
    s.tunic = Rgb(0xc42a2a);
    s.tunicDark = Rgb(0x701616);
    s.armour = Rgb(0x6a7078);
    s.trim = Rgb(0x2a2a2a);
    s.legs = Rgb(0x3a3030);
    s.skin = Rgb(0xc8946a);
    s.gear = HeadGear::HornedHelm;
    s.weapon = Weapon::Axe;
    s.scale = 1.15f;
    s.bulk = 1.15f;
    return s;
}

Style EnemyCrossbowStyle() {
    Style s;
    s.tunic = Rgb(0xd04030);
    s.tunicDark = Rgb(0x7a1e18);
    s.armour = Rgb(0x7a8088);
    s.trim = Rgb(0x2a2a2a);
    s.legs = Rgb(0x4a3a30);
    s.skin = Rgb(0xd09a70);
    s.gear = HeadGear::KettleHat;
    s.weapon = Weapon::Crossbow;
    s.quiver = true;
    s.scale = 1.12f;
    s.bulk = 0.95f;
    return s;
}

// robe is set, so this figure draws no legs or flowing cape, and the cape colour only tints the
// hood.
Style NecromancerStyle() {
    Style s;
    s.tunic = Rgb(0x4a2468);
    s.tunicDark = Rgb(0x2a1040);
    s.armour = Rgb(0x4a2468);
    s.trim = Rgb(0xc02828);
    s.skin = Rgb(0xb8c4b0);
    s.eyes = Rgb(0x40ff80);
    s.cape = Rgb(0x2a1040);
    s.gear = HeadGear::Hood;
    s.weapon = Weapon::Staff;
    s.robe = true;
    s.scale = 1.15f;
    s.bulk = 0.9f;
    return s;
}

Style CavalryStyle() {
    Style s;
    s.tunic = Rgb(0xc42a2a);
    s.tunicDark = Rgb(0x701616);
    s.armour = Rgb(0x8a9098);
    s.trim = Rgb(0xe0b030);
    s.legs = Rgb(0x3a3030);
    s.skin = Rgb(0xc8946a);
    s.gear = HeadGear::Helmet;
    s.weapon = Weapon::Lance;
    // This scale also sizes the horse, because DrawCavalry takes k from the rider's style.
    s.scale = 0.9f;
    s.bulk = 1.05f;
    return s;
}

// HeadGear::BossHelm draws no face, so the eye colour is never used; the bulk of 1.45 gives the
// widest limbs of these presets.
Style BossStyle() {
    Style s;
    s.tunic = Rgb(0x8e1616);
    s.tunicDark = Rgb(0x4a0a0a);
    s.armour = Rgb(0x3c4048);
    s.trim = Rgb(0xd0a030);
    s.legs = Rgb(0x2a2a30);
    s.boots = Rgb(0x1a1a1e);
    s.skin = Rgb(0x5a5f68);  // gauntlets
    s.cape = Rgb(0x9a1a1a);
    s.gear = HeadGear::BossHelm;
    s.weapon = Weapon::Spear;
    s.scale = 1.16f;
    s.bulk = 1.45f;
    return s;
}

}  // namespace assetgen
