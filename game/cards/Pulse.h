// Starts pulsing an entity: its scale swings up toward `scale` times the scale
// it has now and back, until PulseStop.
#pragma once

#include "kv/ecs/Entity.h"
#include "kv/ecs/Event.h"

struct Pulse : KV::Event {
    Pulse(KV::Entity entity_, float scale_) : entity(entity_), scale(scale_) {}
    KV::Entity entity;
    float scale;
};
