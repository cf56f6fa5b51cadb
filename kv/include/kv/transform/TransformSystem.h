// Turns every entity's Transform into a world matrix (LocalToWorld) and a world
// placement (WorldTransform) once per step: carries out attach requests, makes
// attached children follow their parents, and freezes static entities after
// their first composition. Runs alone in update group 2, after the game and the
// physics have moved things and before the cameras and drawing read them.
#pragma once

#include "kv/ecs/ComponentSystem.h"
#include "kv/ecs/Entity.h"

#include <cstdint>
#include <vector>

namespace KV {

class TransformSystem : public ComponentSystem {
public:
    TransformSystem() = default;
    ~TransformSystem() override = default;

    void OnCreate(std::uint32_t capacity) override;
    void OnUpdate() override;

private:
    enum Query : std::size_t {
        FreeRoots,
        StaticRoots,
        Freezing,
        AttachRequests,
        AttachedChildren,
        ParentedUnattached,
        WithoutMatrices,
    };

    void AddMissingMatrices();
    // Roots without a parent: free ones every step, static ones until frozen.
    void ComposeRoots();
    void FreezeStatics();
    void CarryOutAttachRequests();
    void FollowParents();
    void PlaceUnderParents();

    // Scratch space of the ancestor walk, kept to reuse its storage.
    std::vector<Entity> visited;
};

} // namespace KV
