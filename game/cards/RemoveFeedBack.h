// A buff ends on a unit: names the same icon path as the AddFeedBack it ends.
#pragma once

#include "kv/ecs/Entity.h"
#include "kv/ecs/Event.h"

struct RemoveFeedBack : KV::Event {
    RemoveFeedBack(KV::Entity entity_, const char* icon_) : entity(entity_), icon(icon_) {}
    KV::Entity entity;
    const char* icon; // a constant, zero-terminated texture path
};
