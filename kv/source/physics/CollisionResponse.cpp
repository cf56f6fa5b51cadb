/*
 * Computes the contact impulse and position correction for two bodies. A mass of 0 gives an
 * inverse mass of 0, so nothing can move that body.
 */
#include "kv/physics/CollisionResponse.h"

#include <algorithm>

namespace KV {

float InverseMass(float mass) { return mass == 0.0f ? 0.0f : 1.0f / mass; }

ContactImpulse ComputeContactImpulse(float vn, float restitution, float invMassA, float invMassB,
                                     float depth) {
    const float invSum = invMassA + invMassB;
    if (invSum == 0.0f) {
        return {};
    }
    ContactImpulse result;
    // Example: vn -2, restitution 0.5 and inverse masses 1 and 1 give 1.5 × 2 / 2 = 1.5.
    result.impulse = -(1.0f + restitution) * vn / invSum;
    result.correction = CorrectionPercent * std::max(depth - PenetrationSlop, 0.0f) / invSum;
    return result;
}

} // namespace KV
