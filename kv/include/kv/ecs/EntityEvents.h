// The events the entity store publishes about its own changes. Creation events
// come once the entity and its values are in place; removal and clear events
// come before anything is released, so handlers still see what goes away.
//
// The type identity carried by the component events is the registry's and lives
// on, but handlers copy what they need: the record itself is freed right after
// delivery.
#pragma once

#include <typeinfo>

#include "kv/ecs/Entity.h"
#include "kv/ecs/Event.h"

namespace KV::EVENT {

struct EntityCreateEvent : Event {
    explicit EntityCreateEvent(Entity e) : entity(e) {}
    Entity entity;
};

struct EntityRemoveEvent : Event {
    explicit EntityRemoveEvent(Entity e) : entity(e) {}
    Entity entity;
};

struct ComponentCreateEvent : Event {
    ComponentCreateEvent(Entity e, const std::type_info& t) : entity(e), type(t) {}
    Entity entity;
    const std::type_info& type;
};

struct ComponentRemoveEvent : Event {
    ComponentRemoveEvent(Entity e, const std::type_info& t) : entity(e), type(t) {}
    Entity entity;
    const std::type_info& type;
};

struct EntityClearEvent : Event {};

} // namespace KV::EVENT
