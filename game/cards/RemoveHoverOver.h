// The highlight of a unit that a hovered card could reach ends.
#pragma once

#include "kv/ecs/Entity.h"
#include "kv/ecs/Event.h"

struct RemoveHoverOver : KV::Event {
    explicit RemoveHoverOver(KV::Entity entity_) : entity(entity_) {}
    KV::Entity entity;
};
