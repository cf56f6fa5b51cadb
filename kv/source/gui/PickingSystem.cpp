/*
 * Turns the left mouse button into picking events for entities that have a WorldTransform and an
 * AABB. Each update converts the mouse to world space through every camera, collects each box
 * containing the cursor as hovered, and publishes clicks, holds and releases per entity and as
 * lists. Entities pressed so far are kept in `pressed` across updates, and the previous mouse
 * state decides whether a press has just begun. A count of clear events stops the update as soon
 * as a handler has cleared the world.
 */
#include "kv/gui/PickingSystem.h"

#include "kv/ecs/EventManager.h"
#include "kv/gui/PickingEvents.h"
#include "kv/physics/AABB.h"
#include "kv/transform/WorldTransform.h"
#include "kv/render/Camera.h"
#include "kv/render/ScreenToWorld.h"

#include <algorithm>
#include <utility>

namespace KV {

using COMPONENT::AABB;
using COMPONENT::Camera;
using COMPONENT::WorldTransform;

namespace {

constexpr std::uint64_t LeftButton = 1;

bool Contains(const std::vector<Entity>& list, Entity entity) {
    return std::find(list.begin(), list.end(), entity) != list.end();
}

} // namespace

void PickingSystem::OnCreate(std::uint32_t /*capacity*/) {
    queries.clear();
    queries.push_back(EntityQuery{With<WorldTransform>(), With<AABB>()});
    // Any camera is queried, not only the current one, and the step below tests the mouse through
    // each of them.
    queries.push_back(EntityQuery{With<Camera>()});
    eventManager->Subscribe(this, &PickingSystem::OnEntityClearEvent);
}

void PickingSystem::OnEntityClearEvent(EVENT::EntityClearEvent* /*event*/) {
    ++clears;
    // A press belongs to the scene in which it began: the next scene hears
    // nothing of it, neither its hold nor its release (the input holds the
    // button over, and reads it up, until it is let go).
    pressed.clear();
}

template <class E, class... Args>
bool PickingSystem::Publish(Args&&... args) {
    // Returns false when a clear arrived while E was published. That clear also empties `pressed`.
    const std::uint64_t before = clears;
    eventManager->Publish(EventManager::New<E>(std::forward<Args>(args)...));
    return clears == before;
}

void PickingSystem::OnUpdate() {
    const EntityQuery& pickables = queries[PickableQuery];
    if (pickables.GetEntities().empty())
        return;

    // The lists are copied before any handler runs, so the loops below iterate fixed lists.
    const std::vector<Entity> ids = pickables.GetEntities();
    const std::vector<WorldTransform> transforms = pickables.GetComponents<WorldTransform>();
    const std::vector<AABB> boxes = pickables.GetComponents<AABB>();
    const std::vector<Entity> cameraIds = queries[CameraQuery].GetEntities();
    const std::vector<Camera> cameras = queries[CameraQuery].GetComponents<Camera>();

    const MouseState mouse = ReadMouse();
    const bool down = (mouse.buttons & LeftButton) != 0;
    const bool wasDown = (previousMouse.buttons & LeftButton) != 0;

    // Runs the step; false as soon as a handler has cleared the world.
    const auto step = [&]() -> bool {
        std::vector<Entity> hovered;
        std::vector<Entity> clicked;
        // Cameras and their entity ids are paired by position, and the shorter list bounds the
        // loop.
        for (std::size_t c = 0; c < cameras.size() && c < cameraIds.size(); ++c) {
            const Entity camera = cameraIds[c];
            const KMFLOAT2 cursor =
                ScreenToWorld(cameras[c], static_cast<float>(mouse.x), static_cast<float>(mouse.y));
            for (std::size_t i = 0; i < ids.size() && i < transforms.size() && i < boxes.size(); ++i) {
                const KMFLOAT3& p = transforms[i].position;
                const AABB& box = boxes[i];
                // Inclusive box around the transform position, built from the AABB half sizes;
                // PositionOffset is not applied. Example: x 5 with HalfWidth 1 hits for cursor x
                // from 4 to 6.
                const bool hit = p.x - box.HalfWidth <= cursor.x && cursor.x <= p.x + box.HalfWidth &&
                                 p.y - box.HalfHeight <= cursor.y && cursor.y <= p.y + box.HalfHeight;
                if (!hit)
                    continue;
                const Entity entity = ids[i];
                hovered.push_back(entity);
                if (!down)
                    continue;
                // A click needs the button down now, up on the previous update, and the entity not
                // yet pressed. The entity then stays in `pressed` until release or a clear.
                if (!wasDown && !Contains(pressed, entity)) {
                    clicked.push_back(entity);
                    pressed.push_back(entity);
                    if (!Publish<EVENT::OnEntityClickedEvent>(entity, camera))
                        return false;
                }
                // Published on every update the button is held over a pressed entity, including
                // the update of its click.
                if (Contains(pressed, entity) && !Publish<EVENT::OnEntityPressEvent>(entity, camera))
                    return false;
            }
            if (!hovered.empty() && !Publish<EVENT::OnEntitiesHoveredEvent>(hovered, camera))
                return false;
            if (!clicked.empty() && !Publish<EVENT::OnEntitiesClickedEvent>(clicked, camera))
                return false;
            if (!down && !pressed.empty()) {
                // Emptied first: a clear during the release events must not
                // bring the release back on the next step.
                const std::vector<Entity> released = std::exchange(pressed, {});
                for (const Entity entity : released)
                    if (!Publish<EVENT::OnEntityPressReleaseEvent>(entity, camera))
                        return false;
                // The list release event carries the entities under the cursor at release, not the
                // ones that were pressed.
                if (!Publish<EVENT::OnEntitiesPressReleaseEvent>(hovered, camera))
                    return false;
            }
            // Published on every update while the button is held, even when `pressed` is empty.
            if (down && !Publish<EVENT::OnEntitiesPressEvent>(pressed, camera))
                return false;
        }
        return true;
    };
    step();

    // Runs even when the step stopped early, because the step's returns leave only the lambda.
    previousMouse = mouse;
}

} // namespace KV
