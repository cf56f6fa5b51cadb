// Published by the card database for every visible card entity it creates.
#pragma once

#include "kv/ecs/Entity.h"
#include "kv/ecs/Event.h"

struct CardCreate : KV::Event {
    explicit CardCreate(KV::Entity entity_) : entity(entity_) {}
    KV::Entity entity;
};
