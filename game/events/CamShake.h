// Shakes the game camera for a while; a new shake replaces the one in progress.
#pragma once

#include "kv/ecs/Event.h"

struct CamShake : public KV::Event {
    CamShake(float duration, float magnitude) : duration(duration), magnitude(magnitude) {}

    float duration = 0.0f; // seconds
    float magnitude = 0.0f;
};
