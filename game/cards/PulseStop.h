// Stops the oldest pulse of an entity and gives it back the scale it had when
// that pulse started.
#pragma once

#include "kv/ecs/Entity.h"
#include "kv/ecs/Event.h"

struct PulseStop : KV::Event {
    explicit PulseStop(KV::Entity entity_) : entity(entity_) {}
    KV::Entity entity;
};
