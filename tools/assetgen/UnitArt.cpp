// Unit sheets: poses per clip, keyed around each action's impact frame.
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <string>
#include <utility>
#include <vector>

#include "Math.h"
#include "Figures.h"
#include "Painters.h"

namespace assetgen {

namespace {

constexpr float kTwoPi = 6.2831853f;

// Smoothstep: clamps to [0, 1] and eases both ends, e.g. 0.25 → 0.156 and 0.5 → 0.5.
float Smooth(float t) {
    t = std::clamp(t, 0.0f, 1.0f);
    return t * t * (3 - 2 * t);
}

Pose Lerp(const Pose& a, const Pose& b, float t) {
    // Every field not interpolated below, such as eyesClosed, mouthOpen and weaponInHand, comes
    // whole from the nearer key: from a while t < 0.5 and from b after.
    Pose p = t < 0.5f ? a : b;
    auto L = [t](float x, float y) { return x + (y - x) * t; };
    p.lean = L(a.lean, b.lean);
    p.headTilt = L(a.headTilt, b.headTilt);
    p.thighF = L(a.thighF, b.thighF);
    p.kneeF = L(a.kneeF, b.kneeF);
    p.thighB = L(a.thighB, b.thighB);
    p.kneeB = L(a.kneeB, b.kneeB);
    p.armF = L(a.armF, b.armF);
    p.elbowF = L(a.elbowF, b.elbowF);
    p.armB = L(a.armB, b.armB);
    p.elbowB = L(a.elbowB, b.elbowB);
    p.weapon = L(a.weapon, b.weapon);
    p.crouch = L(a.crouch, b.crouch);
    p.fall = L(a.fall, b.fall);
    p.lift = L(a.lift, b.lift);
    p.shiftX = L(a.shiftX, b.shiftX);
    p.robeFlare = L(a.robeFlare, b.robeFlare);
    return p;
}

// Poses at given frames; frames between are eased.
Pose Timeline(const std::vector<std::pair<float, Pose>>& keys, float frame) {
    // Keys must be non-empty and in rising frame order. Before the first key the first pose holds,
    // and after the last the last pose holds. Between keys the share of the span is eased by
    // Smooth, and the 1e-3 floor guards keys on the same frame: with keys at 0 and 6.5, frame 4
    // gives 0.615, eased to about 0.669.
    if (frame <= keys.front().first) return keys.front().second;
    for (std::size_t i = 0; i + 1 < keys.size(); ++i) {
        if (frame <= keys[i + 1].first) {
            const float span = std::max(1e-3f, keys[i + 1].first - keys[i].first);
            return Lerp(keys[i].second, keys[i + 1].second, Smooth((frame - keys[i].first) / span));
        }
    }
    return keys.back().second;
}

// The resting stance of each kind, holding its weapon ready.
Pose Ready(Unit u) {
    // Every kind gets a slight leg stance, then arm, elbow and weapon values of its own; Cavalry
    // and Boss also replace the leg values. Every clip pose below starts from this one, so
    // changing it moves every clip.
    Pose p;
    p.thighF = 10;
    p.kneeF = 8;
    p.thighB = -10;
    p.kneeB = 6;
    switch (u) {
        case Unit::PlayerWarrior:
            p.armF = 20, p.elbowF = 45, p.weapon = 140, p.armB = 35, p.elbowB = 45;
            break;
        case Unit::EnemyWarrior:
            p.armF = 15, p.elbowF = 55, p.weapon = 150, p.armB = -15, p.elbowB = 30;
            break;
        case Unit::PlayerRanger:
        case Unit::EnemyCrossbow:
            p.armF = 35, p.elbowF = 55, p.weapon = 95, p.armB = 55, p.elbowB = 50;
            break;
        case Unit::Necromancer:
            p.armF = 25, p.elbowF = 60, p.weapon = 172, p.armB = 10, p.elbowB = 40;
            break;
        case Unit::Cavalry:
            p.thighF = 55, p.kneeF = 75, p.thighB = 50, p.kneeB = 70;
            p.armF = 25, p.elbowF = 55, p.weapon = 105, p.armB = 30, p.elbowB = 50;
            break;
        case Unit::Boss:
            p.thighF = 16, p.kneeF = 14, p.thighB = -14, p.kneeB = 10;
            p.armF = 30, p.elbowF = 50, p.weapon = 160, p.armB = 20, p.elbowB = 40, p.lean = 4;
            break;
        case Unit::None: break;
    }
    return p;
}

Pose Breathe(Unit u, float phase) {
    Pose p = Ready(u);
    // One breath per loop: phase is frame/frames, so the frame after the last would repeat frame 0
    // exactly.
    const float b = math::Sin(kTwoPi * phase);
    p.lean += 2.0f * b;
    p.headTilt = -1.5f * b;
    // Cavalry keeps the leg values from Ready; the others dip their knees by 0 to 8.
    if (u != Unit::Cavalry) {
        p.kneeF += 4 + 4 * b;
        p.kneeB += 4 + 4 * b;
        p.thighF += 2 + 2 * b;
    }
    p.armF += 3 * b;
    p.armB -= 3 * b;
    p.weapon += 4 * b;
    p.robeFlare = 3 * b;
    return p;
}

Pose Walk(Unit u, float phase) {
    Pose p = Ready(u);
    const float s = math::Sin(kTwoPi * phase), c = math::Cos(kTwoPi * phase);
    // The boss swings its legs less, 24 instead of 30.
    const float amp = u == Unit::Boss ? 24.0f : 30.0f;
    p.thighF = amp * s;
    p.thighB = -amp * s;
    // Each knee bends during only half the cycle, the front one while the cosine is negative and
    // the back one while it is positive, so the legs alternate.
    p.kneeF = 10 + 40 * std::max(0.0f, -c);
    p.kneeB = 10 + 40 * std::max(0.0f, c);
    p.lean += 6;
    p.armB -= 18 * s;
    p.armF += 12 * s;
    p.weapon += 8 * s;
    p.robeFlare = 10 * s;
    p.headTilt = -3;
    return p;
}

Pose Fallen(Unit u, float fall) {
    Pose p = Ready(u);
    p.fall = fall;
    p.thighF = 30, p.kneeF = 40, p.thighB = 10, p.kneeB = 20;
    p.armF = 150, p.elbowF = 20, p.armB = 170, p.elbowB = 10;
    p.weapon = 200;
    p.eyesClosed = true;
    p.headTilt = -20;
    return p;
}

Pose Death(Unit u, float frame, float rest) {
    Pose hit = Ready(u);
    hit.lean = -18, hit.headTilt = -25, hit.armF = 70, hit.armB = 80, hit.elbowF = 30, hit.kneeF = 30, hit.kneeB = 30;
    hit.mouthOpen = true;
    Pose kneel = hit;
    kneel.thighF = 70, kneel.kneeF = 120, kneel.thighB = 20, kneel.kneeB = 110, kneel.lean = -30, kneel.fall = -20;
    kneel.armF = 40, kneel.weapon = 60;
    kneel.eyesClosed = true;
    Pose down = Fallen(u, -90);
    // Keys sit at shares of rest, the frame on which the body lies still: with rest 20 the hit is
    // at 4, kneel at 10, down at 17 and the last pose at 20, which Timeline then holds.
    Pose p = Timeline({{0, Ready(u)}, {rest * 0.2f, hit}, {rest * 0.5f, kneel}, {rest * 0.85f, down},
                       {rest, Fallen(u, -88)}}, frame);
    // Slide forward while falling back, so the body ends up lying inside the cell.
    p.shiftX = 100.0f * Smooth((frame - rest * 0.3f) / (rest * 0.55f));
    // These flags are set after Timeline because Lerp switches them at the middle of each span;
    // here they switch at fixed shares of rest instead.
    p.mouthOpen = frame < rest * 0.4f;
    p.eyesClosed = frame >= rest * 0.4f;
    p.weaponInHand = frame < rest * 0.5f;
    return p;
}

// A motion smear along a swing.
void Smear(Canvas& c, Vec centre, float radius, float fromDeg, float toDeg, Color color, float width) {
    // Six arc segments; later ones are wider (0.3 to about 0.88 of width) and more opaque (0.2 to
    // about 0.87 of the colour's alpha), so the smear fades towards fromDeg.
    const int n = 6;
    for (int i = 0; i < n; ++i) {
        const float t0 = float(i) / n;
        const float a0 = fromDeg + (toDeg - fromDeg) * t0, a1 = fromDeg + (toDeg - fromDeg) * (t0 + 1.0f / n);
        Arc(c, centre, radius, width * (0.3f + 0.7f * t0), a0, a1, WithAlpha(color, color.a * (0.2f + 0.8f * t0)));
    }
}

// Screen angle (0 = +x, clockwise) of a "from down" weapon angle.
float ScreenAngle(float fromDown) { return 90.0f - fromDown; }

// What one frame is drawn from: the humanoid or rider pose, the horse pose (which only cavalry
// uses) and the effect timing.
struct Frame {
    Pose pose;
    HorsePose horse;
    float keyGlow = 0;  // 0..1 build-up towards the key frame, 1 at it
    // True on frames that show a hit; several effects below draw their flashes only then.
    bool impact = false;
};

Style StyleOf(Unit u) {
    switch (u) {
        case Unit::PlayerWarrior: return PlayerWarriorStyle();
        case Unit::PlayerRanger: return PlayerRangerStyle();
        case Unit::EnemyWarrior: return EnemyWarriorStyle();
        case Unit::EnemyCrossbow: return EnemyCrossbowStyle();
        case Unit::Necromancer: return NecromancerStyle();
        case Unit::Cavalry: return CavalryStyle();
        case Unit::Boss: return BossStyle();
        case Unit::None: break;
    }
    // Unit::None falls through to the player warrior's style.
    return PlayerWarriorStyle();
}

Pose MeleeSwing(Unit u, float f, float n, float key) {
    Pose ready = Ready(u);
    Pose wind = ready;
    wind.lean = -8, wind.armF = 150, wind.elbowF = 30, wind.weapon = 225, wind.thighF = 20, wind.kneeF = 20;
    wind.thighB = -20;
    Pose hit = ready;
    hit.lean = 14, hit.armF = 80, hit.elbowF = 0, hit.weapon = 60, hit.thighF = 35, hit.kneeF = 25, hit.thighB = -25,
    hit.kneeB = 10, hit.shiftX = 4;
    hit.mouthOpen = true;
    Pose after = hit;
    after.weapon = 30, after.armF = 55, after.lean = 14;
    if (u == Unit::EnemyWarrior) {
        // The heavy axe is drawn back over the shoulder rather than raised
        // high above the helmet, so that the swing stays by the body.
        wind.armF = 120, wind.elbowF = 20, wind.weapon = 260;
    }
    if (u == Unit::Boss) {
        // The spear, longer than a sword, is drawn back lower, swung level
        // with a bent arm, and kept off the ground after the blow.
        wind.armF = 120, wind.weapon = 240;
        hit.lean = 8, hit.armF = 60, hit.elbowF = 20, hit.weapon = 70, hit.shiftX = 0;
        after.weapon = 60, after.lean = 8;
    }
    // With n 20 and key 10 the keys fall at 0, 6.5, 10, 13.5 and 19: a long wind-up, the blow on
    // the key frame, a short follow-through, and a return to ready on the last frame.
    return Timeline({{0, ready}, {key * 0.65f, wind}, {key, hit}, {key + (n - key) * 0.35f, after}, {n - 1, ready}}, f);
}

Frame Humanoid(const Entry& e, int i) {
    Frame fr;
    const Unit u = e.unit;
    const float n = float(e.frames), f = float(i), k = float(e.keyFrame);
    const float phase = f / n;
    // The glow rises, eased, from 0 at frame 0 to 1 at the key, then falls to 0 over 4 frames;
    // max(1, k) avoids dividing by zero when the key is frame 0. A negative keyFrame leaves the
    // glow at 0.
    if (e.keyFrame >= 0) fr.keyGlow = f <= k ? Smooth(f / std::max(1.0f, k)) : std::max(0.0f, 1.0f - (f - k) / 4.0f);
    // The hit shows on the key frame and the one after it.
    fr.impact = e.keyFrame >= 0 && (i == e.keyFrame || i == e.keyFrame + 1);
    Pose ready = Ready(u);
    switch (e.clip) {
        case Clip::Idle: fr.pose = Breathe(u, phase); break;
        case Clip::Walk: fr.pose = Walk(u, phase); break;
        // A death without a key frame comes to rest on the last frame.
        case Clip::Death: fr.pose = Death(u, f, e.keyFrame >= 0 ? k : n - 1); break;
        case Clip::Attack: fr.pose = MeleeSwing(u, f, n, k); break;
        case Clip::Strike: {
            Pose crouch = ready;
            crouch.thighF = 45, crouch.kneeF = 80, crouch.thighB = -10, crouch.kneeB = 80, crouch.lean = -6;
            crouch.armF = 150, crouch.elbowF = 10, crouch.weapon = 205;
            Pose leap = crouch;
            leap.lift = 10, leap.thighF = 40, leap.kneeF = 60, leap.thighB = -30, leap.kneeB = 40, leap.armF = 130,
            leap.weapon = 230, leap.lean = -12, leap.mouthOpen = true;
            Pose slam = ready;
            slam.lean = 22, slam.armF = 60, slam.elbowF = 0, slam.weapon = 30, slam.thighF = 50, slam.kneeF = 50,
            slam.thighB = -30, slam.kneeB = 20, slam.mouthOpen = true;
            fr.pose = Timeline({{0, ready}, {k * 0.45f, crouch}, {k * 0.8f, leap}, {k, slam}, {n - 1, ready}}, f);
            break;
        }
        case Clip::Rally: {
            Pose raise = ready;
            raise.armF = 140, raise.elbowF = 5, raise.weapon = 135, raise.lean = -6, raise.headTilt = -12,
            raise.mouthOpen = true, raise.armB = 60;
            fr.pose = Timeline({{0, ready}, {k * 0.6f, raise}, {k + 4, raise}, {n - 1, ready}}, f);
            // The shout runs from halfway to the key until 6 frames after it, whatever the key
            // poses' own flags say.
            fr.pose.mouthOpen = f > k * 0.5f && f < k + 6;
            break;
        }
        case Clip::Taunt: {
            Pose wide = ready;
            wide.armF = 100, wide.elbowF = 10, wide.weapon = 130, wide.armB = 95, wide.elbowB = 5, wide.lean = -10,
            wide.headTilt = -8, wide.thighF = 25, wide.thighB = -25;
            Pose bash = wide;
            bash.armB = 70, bash.elbowB = 20, bash.lean = 12, bash.shiftX = 10, bash.mouthOpen = true;
            fr.pose = Timeline({{0, ready}, {k * 0.6f, wide}, {k, bash}, {k + 5, wide}, {n - 1, ready}}, f);
            fr.pose.mouthOpen = f >= k - 2 && f <= k + 5;
            break;
        }
        case Clip::Shoot:
        case Clip::Snipe: {
            Pose aim = ready;
            aim.armF = 75, aim.elbowF = 15, aim.weapon = 92, aim.armB = 80, aim.elbowB = 25, aim.lean = 4;
            if (e.clip == Clip::Snipe) {
                aim.thighF = 55, aim.kneeF = 60, aim.thighB = -60, aim.kneeB = 100, aim.lean = 10;
            }
            Pose recoil = aim;
            recoil.lean = aim.lean - 10, recoil.weapon = 104, recoil.armF = 85, recoil.shiftX = -6;
            Pose reload = ready;
            reload.armB = 20, reload.elbowB = 80, reload.weapon = 75;
            // Aim is held until half a frame before the key, so the key frame is already partway
            // to recoil.
            fr.pose = Timeline({{0, ready}, {k * 0.5f, aim}, {k - 0.5f, aim}, {k + 1, recoil},
                                {k + (n - k) * 0.55f, reload}, {n - 1, ready}}, f);
            // The weapon is out of the hand from the key until 60% of the way from the key to the
            // end.
            fr.pose.weaponInHand = f < k || f > k + (n - k) * 0.6f;
            break;
        }
        case Clip::Mark: {
            Pose point = ready;
            point.armB = 85, point.elbowB = 0, point.lean = 4, point.armF = 20, point.weapon = 60;
            fr.pose = Timeline({{0, ready}, {k * 0.5f, point}, {n - 6, point}, {n - 1, ready}}, f);
            break;
        }
        case Clip::NetTrap: {
            Pose wind = ready;
            wind.armB = -60, wind.elbowB = 40, wind.lean = -10, wind.armF = 10, wind.weapon = 40;
            Pose toss = ready;
            toss.armB = 110, toss.elbowB = 0, toss.lean = 16, toss.shiftX = 8, toss.armF = 10, toss.weapon = 40;
            fr.pose = Timeline({{0, ready}, {k * 0.6f, wind}, {k, toss}, {n - 1, ready}}, f);
            break;
        }
        case Clip::Heal: {
            Pose raise = ready;
            raise.armF = 40, raise.elbowF = 50, raise.weapon = 165, raise.armB = 120, raise.elbowB = 20, raise.lean = -6,
            raise.headTilt = -12, raise.robeFlare = 8;
            fr.pose = Timeline({{0, ready}, {k * 0.5f, raise}, {k, raise}, {n - 1, ready}}, f);
            fr.pose.lift = 4 * math::Sin(kTwoPi * phase);
            break;
        }
        case Clip::Summon: {
            Pose plant = ready;
            plant.armF = 60, plant.elbowF = 30, plant.weapon = 175, plant.armB = 140, plant.elbowB = 0, plant.lean = 8,
            plant.robeFlare = -6;
            Pose lift = plant;
            lift.armB = 175, lift.headTilt = -15, lift.lean = -8, lift.mouthOpen = true;
            fr.pose = Timeline({{0, ready}, {k * 0.6f, plant}, {k, lift}, {k + 6, lift}, {n - 1, ready}}, f);
            break;
        }
        case Clip::BattleStart: {
            Pose kneel = ready;
            kneel.thighF = 70, kneel.kneeF = 75, kneel.thighB = -15, kneel.kneeB = 95, kneel.lean = 20,
            kneel.headTilt = 20, kneel.armF = 20, kneel.elbowF = 10, kneel.weapon = 175, kneel.armB = 30;
            Pose rise = ready;
            rise.lean = -12, rise.headTilt = -18, rise.armF = 170, rise.elbowF = 10, rise.weapon = 178,
            rise.armB = 100, rise.mouthOpen = true;
            // The keys at fixed frames 6, 14 and 20 ignore keyFrame, so the clip needs more than
            // 21 frames for its last key to come after them.
            fr.pose = Timeline({{0, kneel}, {6, kneel}, {14, rise}, {20, rise}, {n - 1, ready}}, f);
            fr.pose.mouthOpen = f > 11 && f < 21;
            // The glow is zero before frame 6, peaks at frame 16 and is gone at |f − 16| ≥ 8.
            fr.keyGlow = f < 6 ? 0.0f : std::max(0.0f, 1.0f - std::abs(f - 16) / 8.0f);
            break;
        }
        case Clip::SpearRain: {
            Pose wind = ready;
            wind.armF = 200, wind.elbowF = 40, wind.weapon = 200, wind.lean = -14, wind.thighF = 20, wind.thighB = -20;
            Pose thr = ready;
            thr.armF = 150, thr.elbowF = 0, thr.weapon = 150, thr.lean = 6, thr.mouthOpen = true;
            fr.pose = Timeline({{0, ready}, {k * 0.7f, wind}, {k, thr}, {k + 4, thr}, {n - 1, ready}}, f);
            // The spear leaves the hand at the key and is back only in the last 3 frames.
            fr.pose.weaponInHand = f < k || f > n - 4;
            break;
        }
        case Clip::TripleStab: {
            Pose back = ready;
            back.armF = 10, back.elbowF = 80, back.weapon = 95, back.lean = -4, back.shiftX = -8;
            Pose stab = ready;
            stab.armF = 60, stab.elbowF = 25, stab.weapon = 90, stab.lean = 6, stab.thighF = 30,
            stab.thighB = -25, stab.mouthOpen = true;
            fr.pose = Timeline({{0, ready}, {7, back}, {11, stab}, {13, back}, {15, stab}, {17, back}, {19, stab},
                                {n - 1, ready}}, f);
            // Three stabs, so impact marks the three stab frames instead of the key and the frame
            // after it.
            fr.impact = i == 11 || i == 15 || i == 19;
            break;
        }
        case Clip::SpikeGround: {
            Pose raise = ready;
            raise.armF = 175, raise.elbowF = 0, raise.weapon = 180, raise.lean = -8, raise.lift = 6,
            raise.thighF = 30, raise.kneeF = 50, raise.kneeB = 50;
            Pose slam = ready;
            slam.armF = 60, slam.elbowF = 10, slam.weapon = 5, slam.lean = 24, slam.thighF = 50, slam.kneeF = 70,
            slam.thighB = -30, slam.kneeB = 30, slam.mouthOpen = true;
            fr.pose = Timeline({{0, ready}, {k * 0.7f, raise}, {k, slam}, {k + 4, slam}, {n - 1, ready}}, f);
            break;
        }
        case Clip::Charge:
        // A humanoid given Charge, or None, just stands ready.
        case Clip::None: fr.pose = ready; break;
    }
    return fr;
}

Frame CavalryFrame(const Entry& e, int i) {
    Frame fr;
    const float n = float(e.frames), f = float(i), k = float(e.keyFrame);
    const float phase = f / n;
    Pose ready = Ready(Unit::Cavalry);
    fr.pose = ready;
    fr.horse.breath = 0;
    switch (e.clip) {
        case Clip::Idle:
            fr.horse.headDip = 6 * math::Sin(kTwoPi * phase);
            fr.horse.phase = phase;
            fr.horse.breath = 1.5f * math::Sin(kTwoPi * phase);
            fr.pose.lean = 2 * math::Sin(kTwoPi * phase);
            fr.pose.weapon = 105 + 3 * math::Sin(kTwoPi * phase);
            break;
        case Clip::Walk:
            fr.horse.stride = 1;
            fr.horse.phase = phase * 2;  // two strides per loop
            fr.horse.headDip = 4 * math::Sin(kTwoPi * 2 * phase);
            fr.pose.lean = 4;
            break;
        case Clip::Charge:
            fr.horse.stride = 2;
            fr.horse.phase = phase * 3;
            fr.horse.headDip = 8;
            fr.pose.lean = 14;
            fr.pose.armF = 40, fr.pose.elbowF = 40, fr.pose.weapon = 94;
            break;
        case Clip::Attack: {
            Pose cock = ready;
            cock.armF = 0, cock.elbowF = 100, cock.weapon = 100, cock.lean = -10;
            Pose thrust = ready;
            thrust.armF = 85, thrust.elbowF = 0, thrust.weapon = 95, thrust.lean = 22, thrust.mouthOpen = true;
            fr.pose = Timeline({{0, ready}, {k * 0.7f, cock}, {k, thrust}, {k + 4, thrust}, {n - 1, ready}}, f);
            // The horse rears in a half sine from frame k/2 until 6 frames after the key, peaking
            // at 6 midway: with k 10 it rears from frame 5 to 16, highest near 10.5.
            fr.horse.rear = f > k * 0.5f && f < k + 6 ? 6 * math::Sin(3.14159f * (f - k * 0.5f) / (k * 0.5f + 6)) : 0;
            fr.horse.phase = phase;
            fr.impact = i == e.keyFrame || i == e.keyFrame + 1;
            fr.keyGlow = f <= k ? Smooth(f / k) : std::max(0.0f, 1 - (f - k) / 4);
            break;
        }
        case Clip::Death: {
            const float rest = k;
            // The horse rears to 18 by 30% of rest, then comes down over the next 40%; its fall
            // eases in from 30% to 90% of rest and lowers the head by up to 40.
            fr.horse.rear = f < rest * 0.3f ? 18 * Smooth(f / (rest * 0.3f)) : 18 * (1 - Smooth((f - rest * 0.3f) / (rest * 0.4f)));
            fr.horse.fall = Smooth((f - rest * 0.3f) / (rest * 0.6f));
            fr.horse.headDip = 40 * fr.horse.fall;
            fr.pose.weaponInHand = f < rest * 0.35f;
            fr.pose.eyesClosed = f > rest * 0.5f;
            fr.pose.mouthOpen = f < rest * 0.5f;
            // The rider is thrown back over the first 35% of rest; the lean adds the horse's fall
            // and reaches −80 when both are complete.
            const float throwBack = Smooth(f / (rest * 0.35f));
            fr.pose.armF = 25 + 95 * throwBack, fr.pose.armB = 30 + 110 * throwBack;
            fr.pose.lean = -20 * throwBack - 60 * fr.horse.fall;
            break;
        }
        default: break;
    }
    return fr;
}

// What reaches under the ground line is in the ground: a spear driven into it.
void Bury(Canvas& c, float ground) {
    // Rows from the ground line (moved by the padding into buffer coordinates) down through the
    // bottom padding are cleared across the full padded width, so a weapon tip driven below ground
    // vanishes.
    const int total = c.Height() + 2 * c.Pad(), wide = c.Width() + 2 * c.Pad();
    for (int y = std::max(0, int(std::ceil(ground)) + c.Pad()); y < total; ++y)
        for (int x = 0; x < wide; ++x) c.Set(x, y, Color{});
}

void Shadow(Canvas& c, float x, float ground, float rx) {
    // A flat ellipse, 0.18 as high as it is wide, 2 px above the ground, in 28% black.
    Ellipse(c, {x, ground - 2}, rx, rx * 0.18f, Rgb(0x000000, 0.28f));
}

}  // namespace

Canvas PaintUnitFrame(const Entry& e, int i, int cell) {
    // Padded, so a lance or a fallen body reaching past the cell is kept for the
    // sheet to fit back inside.
    Canvas out(cell, cell, cell / 2);
    // The figure goes on its own canvas so that the outline and Bury affect only it, not the
    // shadow and effects on out.
    Canvas fig(cell, cell, cell / 2);
    // PaintUnitSheet later scales the whole frame about this same anchor.
    const Vec anchor = UnitAnchor(e, cell);
    const float ground = anchor.y;
    const float cx = anchor.x;
    const Style style = StyleOf(e.unit);
    Rig rig;
    Frame fr;
    // The cavalry's shadow is 90 wide, the boss's 62 and the others' 44.
    if (e.unit == Unit::Cavalry) {
        fr = CavalryFrame(e, i);
        Shadow(out, cx, ground, 90);
        rig = DrawCavalry(fig, style, fr.pose, fr.horse, cx, ground);
    } else {
        fr = Humanoid(e, i);
        Shadow(out, cx, ground, e.unit == Unit::Boss ? 62 : 44);
        rig = DrawHumanoid(fig, style, fr.pose, cx, ground);
    }
    // Bury runs before the outline, so the buried part gets no outline either.
    if (e.clip == Clip::SpikeGround) Bury(fig, ground + 2);
    // The outline covers only the figure, before it is composited, so effects drawn later on out
    // get none.
    fig.Outline(1.5f, Rgb(0x101014, 0.9f));

    // Effects behind the figure.
    const float n = float(e.frames), f = float(i), k = float(e.keyFrame);
    switch (e.clip) {
        case Clip::Summon: {
            // The circle grows, eased, up to the key, holds for 8 frames, then shrinks and fades
            // over 6.
            const float g = Smooth(f / std::max(1.0f, k)) * (f <= k + 8 ? 1.0f : std::max(0.0f, 1 - (f - k - 8) / 6));
            if (g > 0) {
                Ellipse(out, {cx + 50, ground - 4}, 60 * g, 16 * g, Rgb(0x9040ff, 0.35f * g));
                Ellipse(out, {cx + 50, ground - 4}, 52 * g, 14 * g, Color{}, Rgb(0xc080ff, 0.8f * g), 4);
            }
            break;
        }
        case Clip::Rally:
        case Clip::BattleStart:
            // Rally glows gold and BattleStart red, both around the neck, sized and faded with
            // keyGlow.
            if (fr.keyGlow > 0)
                Glow(out, rig.neck, 110 * fr.keyGlow + 10,
                     e.clip == Clip::Rally ? Rgb(0xffd040, 0.55f * fr.keyGlow) : Rgb(0xff2010, 0.6f * fr.keyGlow));
            break;
        default: break;
    }
    // The shadow and the behind effects are on out already; the outlined figure goes over them,
    // and the effects below go over it.
    out.Draw(fig, 0, 0);

    // Effects in front of the figure.
    const Color white = Rgb(0xffffff, 0.85f);
    switch (e.clip) {
        case Clip::Attack:
            if (e.unit == Unit::Cavalry) {
                if (fr.impact) {
                    Limb(out, rig.weaponTip - Vec{70, 0}, rig.weaponTip, 2, 9, Rgb(0xffffff, 0.7f));
                    Star(out, rig.weaponTip, 18, 7, 6, 10, Rgb(0xfff0a0, 0.9f));
                }
                break;
            }
            // The smear shows on the frame before the key (fainter), on the key and on the frame
            // after; the star shows only on the key, turned 13° per frame index.
            if (fr.impact || i == e.keyFrame - 1) {
                const float reach = e.unit == Unit::Boss ? 100 : 95;
                // Sweeps from 205 to 60 measured from down, which is −115 to 30 in screen angle,
                // with the radius scaled by the style.
                Smear(out, rig.neck, reach * style.scale, ScreenAngle(205), ScreenAngle(60),
                      i == e.keyFrame - 1 ? Rgb(0xffffff, 0.45f) : white, 16);
                if (i == e.keyFrame) Star(out, rig.weaponTip, 18, 7, 6, f * 13, Rgb(0xfff0a0, 0.9f));
            }
            break;
        case Clip::Strike:
            if (fr.keyGlow > 0.05f) Glow(out, rig.weaponTip, 8 + 12 * fr.keyGlow, Rgb(0xffe060, 0.8f * fr.keyGlow));
            if (fr.impact) {
                Smear(out, rig.neck, 110, ScreenAngle(215), ScreenAngle(80), Rgb(0xfff0a0, 0.9f), 22);
                Star(out, {rig.weaponTip.x, ground - 16}, 24, 8, 8, 0, Rgb(0xffe060, 0.9f));
            }
            break;
        case Clip::Rally:
            if (fr.keyGlow > 0.2f) {
                Ring(out, rig.neck, 40 + 70 * fr.keyGlow, 5, Rgb(0xffe060, 0.7f * fr.keyGlow));
                Glow(out, rig.weaponTip, 18, Rgb(0xffffa0, fr.keyGlow));
            }
            break;
        case Clip::Taunt:
            if (f >= k - 2 && f <= k + 8) {
                // Fades from 0.8 two frames before the key to 0.2 eight frames after it; the ring
                // around the back hand grows 6 px per frame from 20.
                const float a = 1 - std::abs(f - k) / 10;
                const Vec top = rig.head + Vec{0, -52};
                RoundRect(out, top.x - 6, top.y - 22, 12, 30, 5, Rgb(0xff3020, a), Rgb(0x400000, a), 2);
                Circle(out, top + Vec{0, 18}, 6, Rgb(0xff3020, a), Rgb(0x400000, a), 2);
                Ring(out, rig.handB, 20 + 6 * (f - k + 2), 4, Rgb(0xff8060, 0.6f * a));
            }
            break;
        case Clip::Shoot:
        case Clip::Snipe:
            if (e.clip == Clip::Snipe && f <= k) Glow(out, rig.weaponTip, 10 + 30 * fr.keyGlow, Rgb(0x80e0ff, 0.9f * fr.keyGlow));
            if (i == e.keyFrame) {
                Star(out, rig.weaponTip, e.clip == Clip::Snipe ? 32 : 20, 7, 8, 0, Rgb(0xfff2a0, 0.95f));
                // The tracer runs from the weapon tip to 6 px short of the cell's right edge,
                // rising 2 px.
                Limb(out, rig.weaponTip, rig.weaponTip + Vec{float(cell) - rig.weaponTip.x - 6, -2}, 3, 1,
                     e.clip == Clip::Snipe ? Rgb(0xa0f0ff, 0.8f) : Rgb(0xffffff, 0.6f));
            }
            if (i == e.keyFrame + 1) Glow(out, rig.weaponTip, 24, Rgb(0xfff0c0, 0.6f));
            break;
        case Clip::Mark: {
            // Fades in over 6 frames starting at 0.4 of the key and out over the last 5, reaching
            // 0 on the last frame.
            const float a = Smooth((f - k * 0.4f) / 6) * (f > n - 6 ? (n - 1 - f) / 5 : 1.0f);
            if (a > 0) {
                // The reticle stands at a fixed place, 40 px from the cell's right edge and 110
                // above the ground, and pulses by ±15% every 8 frames.
                const Vec t{cell - 40.0f, ground - 110};
                const float pulse = 1 + 0.15f * math::Sin(kTwoPi * f / 8);
                Ring(out, t, 22 * pulse, 4, Rgb(0xff3030, a));
                Ring(out, t, 8 * pulse, 3, Rgb(0xff3030, a));
                for (int q = 0; q < 4; ++q) {
                    const Vec d = Rotate(Vec{1, 0}, q * 90.0f);
                    Limb(out, t + d * (14 * pulse), t + d * (32 * pulse), 2, 2, Rgb(0xff3030, a));
                }
            }
            break;
        }
        case Clip::NetTrap:
            if (f >= k) {
                // t runs from 0 at the key to 1 on the last frame.
                const float t = (f - k) / std::max(1.0f, n - 1 - k);
                // The net flies 75 px forward on a curve that rises 2.5 px by t = 0.25 and ends 20
                // px below the hand at t = 1, while its radius widens from 12 to 38.
                const Vec c{rig.handB.x + 75 * t, rig.handB.y + 40 * t * t - 20 * t};
                const float r = 12 + 26 * t;
                Ring(out, c, r, 3, Rgb(0xd8c890, 0.9f));
                // Five lines each way, 0.4 r apart, make the mesh.
                for (int q = -2; q <= 2; ++q) {
                    Limb(out, c + Vec{q * r * 0.4f, -r * 0.9f}, c + Vec{q * r * 0.4f, r * 0.9f}, 1.2f, 1.2f, Rgb(0xd8c890, 0.9f));
                    Limb(out, c + Vec{-r * 0.9f, q * r * 0.4f}, c + Vec{r * 0.9f, q * r * 0.4f}, 1.2f, 1.2f, Rgb(0xd8c890, 0.9f));
                }
            }
            break;
        case Clip::Heal:
            if (fr.keyGlow > 0.02f) {
                Glow(out, rig.weaponTip, 12 + 18 * fr.keyGlow, Rgb(0x50ff80, 0.85f * fr.keyGlow));
                for (int q = 0; q < 5; ++q) {
                    // Five sparkles 72° apart orbit the staff tip, turning 12° per frame on a
                    // radius of 10 plus 16 × glow.
                    const float a = q * 72.0f + f * 12;
                    const Vec s = rig.weaponTip + Rotate(Vec{16.0f * fr.keyGlow + 10, 0}, a);
                    Star(out, s, 6, 2.5f, 4, a, Rgb(0xc0ffc0, fr.keyGlow));
                }
            }
            if (fr.impact) Ring(out, rig.weaponTip, 32, 4, Rgb(0x80ffa0, 0.8f));
            break;
        case Clip::Summon:
            if (f >= k && f <= k + 10) {
                const float t = (f - k) / 10;
                // The rising form climbs 70 px over the 10 frames after the key and fades as it
                // goes, above the circle drawn behind the figure.
                const Vec s{cx + 50, ground - 20 - 70 * t};
                Glow(out, s, 34, Rgb(0xb070ff, 0.8f * (1 - t)));
                Circle(out, s, 10, Rgb(0xe8e2d0, 1 - t), Rgb(0x40304a, 1 - t), 2);
            }
            break;
        case Clip::SpearRain:
            if (f >= k && f < n - 3) {
                // t reaches 1 at frame n − 4, the last frame drawn, so with alpha 1 − t the spears
                // are fully faded there.
                const float t = (f - k) / std::max(1.0f, n - 4 - k);
                // They rise out of sight, fading before the cell's top.
                const float a = 1 - t;
                for (int q = 0; q < 3; ++q) {
                    // Three spears 26 px apart, each 20 px lower than the last, rising 100 px over
                    // the span.
                    const Vec base{rig.handF.x + 20 + q * 26.0f, rig.handF.y - 40 - 100 * t + q * 20};
                    Limb(out, base, base + Vec{10, 60}, 3, 3, Rgb(0x2a2020, 0.9f * a));
                    Polygon(out, {base - Vec{3, 10}, base + Vec{-6, 6}, base + Vec{6, 6}}, Rgb(0xc0c6d0, a),
                            Rgb(0x30343a, a), 1.5f);
                }
            }
            break;
        case Clip::TripleStab:
            if (fr.impact) {
                Limb(out, rig.weaponTip - Vec{80, 0}, rig.weaponTip, 2, 10, Rgb(0xffffff, 0.7f));
                Star(out, rig.weaponTip, 12, 5, 6, f * 20, Rgb(0xfff0a0, 0.9f));
            }
            break;
        case Clip::SpikeGround:
            if (f >= k && f <= k + 6) {
                // t falls from 1 at the key to 1/7 six frames later, shrinking the spikes.
                const float t = 1 - (f - k) / 7;
                for (int q = -3; q <= 3; ++q) {
                    // Seven spikes 34 px apart, from cx − 82 to cx + 122; each height varies with
                    // Hash of the spike's index.
                    const float x = cx + q * 34.0f + 20;
                    const float h = (40 + 20 * Hash(q + 7)) * t;
                    Polygon(out, {{x - 9, ground}, {x, ground - h}, {x + 9, ground}}, Rgb(0x8a8070), Rgb(0x2a2620), 2);
                }
                // The dust ring widens by 12 px per frame from 30.
                const float r = 30 + 12 * (f - k);
                Ellipse(out, {cx + 20, ground - 4}, r, r * 0.25f, Color{}, Rgb(0xd0c0a0, 0.6f * t), 4);
            }
            break;
        case Clip::Charge:
            for (int q = 0; q < 3; ++q) {
                // Dust puffs near the cell's left edge, behind a rider drawn facing right, moved a
                // little on each frame.
                const float x = 20 + 30 * q + 8 * math::Sin(f + q);
                Circle(out, {x, ground - 10 - 6 * q}, 10 + 4 * Hash(i, q), Rgb(0xc8b490, 0.45f));
            }
            // Three speed lines at the left edge, 30 px apart.
            for (int q = 0; q < 3; ++q) Limb(out, {6, 80.0f + 30 * q}, {46.0f + 10 * q, 80.0f + 30 * q}, 1.5f, 1.5f, Rgb(0xffffff, 0.5f));
            break;
        default: break;
    }
    return out;
}

namespace {

// How a unit's figure stands in the cells of all its sheets: the scale it is
// drawn at and its feet's centre, as shares of the cell. Every clip of a unit
// shows it at the same size on the same spot, so that it neither pulses nor
// jumps when one clip follows another; the scale leaves room in the cell for
// the widest swing and the longest fall among its clips.
//
// The game draws a sheet's cell on a quad centred on the unit's position and
// finds the unit under the pointer within its box's half extents of that
// position, so the figure is made to fill that box: its feet on the box's
// bottom and its head near the box's top, for the quad scale and the box each
// kind is given (the soldiers' 300 quad and 180 high box, the crossbow man's
// 350 quad, squeezed to 315 high when summoned, the healer's 200 high box,
// the cavalry's 400 quad and 260 high box, the boss's 530 quad and 260 high
// box). The foot soldiers are drawn at about one size on screen (0.68 of the
// drawing on their 300 quads would be 0.58 on the crossbow man's 350 quad; he
// is drawn a little taller, so that squeezed he still fills his box); the
// healer, who leads them, stands taller than they, his staff above his hood.
struct Placement {
    // The figure's scale, and its feet's centre as shares of the cell side: x across and ground
    // down.
    float scale;
    float x, ground;
};

Placement PlacementOf(Unit u) {
    switch (u) {
        case Unit::PlayerWarrior: return {0.68f, 0.42f, 0.786f};
        case Unit::PlayerRanger: return {0.68f, 0.42f, 0.786f};
        case Unit::EnemyWarrior: return {0.68f, 0.42f, 0.786f};
        case Unit::EnemyCrossbow: return {0.62f, 0.42f, 0.746f};
        case Unit::Necromancer: return {0.78f, 0.42f, 0.833f};
        case Unit::Cavalry: return {0.8f, 0.45f, 0.811f};
        case Unit::Boss: return {0.55f, 0.47f, 0.73f};
        case Unit::None: break;
    }
    // Unit::None: full scale, centred, with its feet near the bottom.
    return {1.0f, 0.5f, 0.93f};
}

// The largest scale up to `wanted` at which the content, scaled about the
// anchor, keeps `margin` pixels from every edge of a w x h cell.
float ScaleInside(Box content, int w, int h, float margin, Vec anchor, float wanted) {
    float scale = wanted;
    // reach is how far the content extends from the anchor on one side, and room is how far the
    // anchor is from that side's margin. A side the content does not extend to sets no limit, and
    // no room gives 0. E.g. anchor.x 100, content.x0 20 and margin 3 cap the scale at 97/80 ≈
    // 1.21.
    const auto limit = [&](float reach, float room) {
        if (reach > 0.0f) scale = std::min(scale, std::max(0.0f, room) / reach);
    };
    limit(anchor.x - content.x0, anchor.x - margin);
    limit(content.x1 - anchor.x, float(w) - margin - anchor.x);
    limit(anchor.y - content.y0, anchor.y - margin);
    limit(content.y1 - anchor.y, float(h) - margin - anchor.y);
    return scale;
}

}  // namespace

Vec UnitAnchor(const Entry& e, int cell) {
    const Placement place = PlacementOf(e.unit);
    // E.g. a 256 px cell for a warrior gives (107.5, 201.2).
    return {cell * place.x, cell * place.ground};
}

float UnitScale(Unit unit) { return PlacementOf(unit).scale; }

Image PaintUnitSheet(const Entry& e) {
    // Starts fully transparent, at four bytes per pixel.
    Image sheet{e.width, e.height, std::vector<std::uint8_t>(std::size_t(e.width) * e.height * 4, 0)};
    // cellW and cellH are shares of the texture; each cell is a square the size of the smaller
    // side.
    const int cellW = int(std::lround(e.cellW * e.width)), cellH = int(std::lround(e.cellH * e.height));
    const int cell = std::min(cellW, cellH);
    std::vector<Canvas> frames;
    // An inverted box, so the first Union takes the first frame's bounds; if nothing is opaque it
    // stays inverted, all reaches are negative, and ScaleInside keeps the wanted scale.
    Box content{1e9f, 1e9f, -1e9f, -1e9f};
    for (int i = 0; i < e.frames; ++i) {
        frames.push_back(PaintUnitFrame(e, i, cell));
        // The bounds of all frames together, so one scale serves the whole clip and the figure
        // keeps its size from frame to frame.
        content = Union(content, frames.back().OpaqueBounds());
    }
    // The unit's own scale, unless something of a clip would be cut at the
    // cell's edge: the clip is then drawn smaller, and says so.
    const Vec anchor = UnitAnchor(e, cell);
    const float wanted = UnitScale(e.unit);
    const float scale = ScaleInside(content, cell, cell, kCellMargin, anchor, wanted);
    if (scale < wanted)
        std::fprintf(stderr, "assetgen: %s: figure drawn at %.3f of its size instead of %.3f to stay in its cells\n",
                     std::string(e.path).c_str(), scale, wanted);
    for (int i = 0; i < e.frames; ++i) {
        // Frames fill rows left to right from firstRow; with 8 columns, frame 10 lands at column 2
        // of row firstRow + 1.
        const int col = i % e.columns, row = e.firstRow + i / e.columns;
        // Each frame is scaled about the anchor onto a cell-sized canvas and pasted at its cell,
        // mirrored when the entry faces left.
        frames[std::size_t(i)].Transformed(cell, cell, scale, anchor, Vec{0, 0})
            .PasteInto(sheet, col * cellW, row * cellH, e.facesLeft);
    }
    return sheet;
}

}  // namespace assetgen
