// Published right after CardExecuted: starts the used-card animation of the played card's entity.
#pragma once

#include "kv/ecs/Entity.h"
#include "kv/ecs/Event.h"

struct CardUsed : KV::Event {
    explicit CardUsed(KV::Entity entity_) : entity(entity_) {}
    KV::Entity entity;
};
