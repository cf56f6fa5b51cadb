// What PickingSystem tells about the entities under the cursor. `camera` is the
// camera entity through which the cursor was mapped. The list events keep their
// own copy of the list, which goes with the event.
#pragma once

#include "kv/ecs/Entity.h"
#include "kv/ecs/Event.h"

#include <utility>
#include <vector>

namespace KV::EVENT {

struct EntityPickEvent : Event {
    EntityPickEvent(Entity entity_, Entity camera_) : entity(entity_), camera(camera_) {}

    Entity entity;
    Entity camera;
};

struct EntitiesPickEvent : Event {
    EntitiesPickEvent(std::vector<Entity> entities_, Entity camera_)
        : entities(std::move(entities_)), camera(camera_) {}

    std::vector<Entity> entities;
    Entity camera;
};

// The left button went down over the entity.
struct OnEntityClickedEvent : EntityPickEvent {
    using EntityPickEvent::EntityPickEvent;
};

// Each step of a hold on which the cursor is over an entity pressed in this hold.
struct OnEntityPressEvent : EntityPickEvent {
    using EntityPickEvent::EntityPickEvent;
};

// The first step after the release, for each entity pressed in the hold.
struct OnEntityPressReleaseEvent : EntityPickEvent {
    using EntityPickEvent::EntityPickEvent;
};

// The entities under the cursor, gathered over the cameras of the step so far.
struct OnEntitiesHoveredEvent : EntitiesPickEvent {
    using EntitiesPickEvent::EntitiesPickEvent;
};

// The entities clicked on this step, over the cameras so far.
struct OnEntitiesClickedEvent : EntitiesPickEvent {
    using EntitiesPickEvent::EntitiesPickEvent;
};

// Every held step: the entities pressed in this hold (possibly none).
struct OnEntitiesPressEvent : EntitiesPickEvent {
    using EntitiesPickEvent::EntitiesPickEvent;
};

// The first step after the release: the entities under the cursor then.
struct OnEntitiesPressReleaseEvent : EntitiesPickEvent {
    using EntitiesPickEvent::EntitiesPickEvent;
};

// The pointer rests on an entity (the card tool tips publish it for a hand
// card, with no camera).
struct OnEntityHoveredEvent : EntityPickEvent {
    using EntityPickEvent::EntityPickEvent;
};

// The pointer has left an entity it rested on.
struct OnEntityHoverExitEvent : EntityPickEvent {
    using EntityPickEvent::EntityPickEvent;
};

} // namespace KV::EVENT
