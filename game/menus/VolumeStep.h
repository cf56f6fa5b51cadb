// The volume steppers' rule, shared by the option scene and the pause menu's
// options page: one press moves a volume by a tenth in single precision. The
// sound-effect steps leave a volume at or past a bound as it is; the music
// steps set it to the bound. The sums overshoot a bound by a hair (ten steps
// down from 1 end a little below 0): the label shows the sum, the mixer gets it
// held to 0..1.
#pragma once

#include <algorithm>

namespace VolumeStep {

constexpr float kStep = 0.1f;

inline float SFXUp(float v) { return v < 1.0f ? v + kStep : v; }
inline float SFXDown(float v) { return v > 0.0f ? v - kStep : v; }
inline float SongUp(float v) { return v < 1.0f ? v + kStep : 1.0f; }
inline float SongDown(float v) { return v > 0.0f ? v - kStep : 0.0f; }

// What the mixer is given for a stepped volume.
inline float ToMixer(float v) { return std::clamp(v, 0.0f, 1.0f); }

} // namespace VolumeStep
