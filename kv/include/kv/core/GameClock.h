// The fixed-step game clock: each pass of the main loop is measured through the
// time source and turned into a whole number of steps of 1/60 s; game code reads
// the step, scaled by the global time scale (0 while paused).
#pragma once

#include <cstdint>

namespace KV {

// Measures the pass since the previous call and counts the whole steps it holds,
// carrying the rest over. No upper bound: a stall of 2 s yields 120 steps.
void UpdateFrameTimer();
// Starts measuring afresh from the time source's present reading, with nothing
// accumulated. Runs before the entry function; tests call it after putting a
// hand-stepped time source in place.
void ResetFrameTimer();

// Real seconds until the next UpdateFrameTimer would count a step (0 when one
// is already due). Always 0 under a time source other than the steady clock:
// only real time can be waited for.
double GetTimeUntilNextStep();

// The fixed step times the time scale: the game time one update advances.
double GetDeltaTime();
// The fixed step, whatever the time scale.
double GetFixedTimeStep();
// Whole steps counted by the latest UpdateFrameTimer.
std::int32_t GetStepCount();

void SetTimeScale(double scale);
double GetTimeScale();

// Real duration of the latest measured pass, in seconds.
double GetFrameTime();
double GetScaledFrameTime();
double GetFrameRate();
void SetFixedFrameRate(double framesPerSecond);
void SetFrameTime(std::int32_t seconds);

} // namespace KV
