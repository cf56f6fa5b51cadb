// The timing of one scripted phase, handed to its three step functions. The
// functions may rewrite any field: setting elapsed at or past duration ends
// the phase at the next update.
#pragma once

namespace KV {

struct CutsceneStepState {
    float duration = 0.0f; // seconds the phase lasts
    float elapsed = 0.0f;  // seconds spent in it
    float timer = 0.0f;    // free for the step functions
    float stage = 0.0f;    // free for the step functions
};

} // namespace KV
