// Turns the mouse into entity events. Each fixed step it maps the cursor into
// the world through every camera (active or not, Disabled or not, in query
// order) and reports the entities whose AABB, centred on the previous step's
// WorldTransform position, holds the cursor: hovered, clicked on the step the
// left button goes down, pressed while it is held and released after.
//
// Overlapping entities are all reported, in query order; the lists gather the
// hits of every camera of the step so far. A world clear (a scene change)
// empties the pressed list: the press stays with the scene in which it began.
//
// A handler may clear the world (a scene change) while the step publishes: the
// step then stops at once, so nothing more is published about, read from or
// queued for the entities that went, and the mouse state is still stored.
//
// Update group 0, priority 0.
#pragma once

#include "kv/ecs/ComponentSystem.h"
#include "kv/core/MouseState.h"
#include "kv/ecs/Entity.h"
#include "kv/ecs/EntityEvents.h"

#include <cstdint>
#include <vector>

namespace KV {

class PickingSystem : public ComponentSystem {
public:
    PickingSystem() = default;
    ~PickingSystem() override = default;

    void OnCreate(std::uint32_t capacity) override;
    void OnUpdate() override;

    void OnEntityClearEvent(EVENT::EntityClearEvent* event);

    const MouseState& GetPreviousMouse() const { return previousMouse; }
    const std::vector<Entity>& GetPressed() const { return pressed; }

private:
    static constexpr std::size_t PickableQuery = 0;
    static constexpr std::size_t CameraQuery = 1;

    // Publishes the event; false when a handler cleared the world meanwhile.
    template <class E, class... Args>
    bool Publish(Args&&... args);

    MouseState previousMouse;
    std::vector<Entity> pressed;
    std::uint64_t clears = 0; // world clears seen, to notice one during a publish
};

} // namespace KV
