// A buff starts on a unit: its icon (a texture path) joins the unit's icon row.
#pragma once

#include "kv/ecs/Entity.h"
#include "kv/ecs/Event.h"

struct AddFeedBack : KV::Event {
    AddFeedBack(KV::Entity entity_, const char* icon_) : entity(entity_), icon(icon_) {}
    KV::Entity entity;
    const char* icon; // a constant, zero-terminated texture path
};
