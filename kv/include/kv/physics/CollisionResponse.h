// The impulse and position-correction arithmetic of one contact.
#pragma once

namespace KV {

// Penetration up to this depth is tolerated...
inline constexpr float PenetrationSlop = 0.01f;
// ...and this share of the rest is pushed out in one step.
inline constexpr float CorrectionPercent = 0.8f;

// 0 for a body of mass 0, which the response treats as immovable.
float InverseMass(float mass);

struct ContactImpulse {
    float impulse = 0.0f;    // j, along the normal
    float correction = 0.0f; // c, the position push along the normal
};

// vn is the relative velocity of B against A along the normal (negative while
// approaching), restitution the smaller of the two bodies' values. Two immovable
// bodies (both inverse masses 0) exchange nothing.
ContactImpulse ComputeContactImpulse(float vn, float restitution, float invMassA, float invMassB,
                                     float depth);

} // namespace KV
