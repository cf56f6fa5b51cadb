// A hovered card could reach this unit: its selection marker appears.
#pragma once

#include "kv/ecs/Entity.h"
#include "kv/ecs/Event.h"

struct AddHoverOver : KV::Event {
    explicit AddHoverOver(KV::Entity entity_) : entity(entity_) {}
    KV::Entity entity;
};
