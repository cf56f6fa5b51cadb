// The world placement of an attached entity, accumulated over its ancestors'
// Transforms: each ancestor rotates the position gathered so far (rotation only,
// x not mirrored, its scale not applied to the position) and adds its own; the
// rotations add up and the scales multiply.
#pragma once

#include "kv/ecs/Entity.h"
#include "kv/transform/MathConversions.h"
#include "kv/transform/Transform.h"
#include "kv/transform/TransformMath.h"
#include "kv/transform/WorldTransform.h"

#include <algorithm>
#include <optional>
#include <vector>

namespace KV {

// What the walk needs to know of one ancestor.
struct AncestorLink {
    COMPONENT::Transform transform; // the default Transform when it has none
    std::optional<Entity> parent;   // its own Parent, if it has one
};

// `lookup(entity)` returns std::optional<AncestorLink>: empty for an id that is
// not alive, which ends the walk without contributing. Parent links that loop
// back on themselves end the walk at the first repeated entity instead of
// going round forever. `visited` is scratch space, kept by the caller.
template <class Lookup>
COMPONENT::WorldTransform AccumulateAncestors(Entity self, const COMPONENT::Transform& local, Entity firstAncestor,
                                              Lookup&& lookup, std::vector<Entity>& visited) {
    glm::vec3 position = ToGlm(local.position);
    glm::vec3 rotation = ToGlm(local.rotation);
    glm::vec3 scale = ToGlm(local.scale);
    visited.clear();
    visited.push_back(self);
    std::optional<Entity> next = firstAncestor;
    while (next && std::find(visited.begin(), visited.end(), *next) == visited.end()) {
        const std::optional<AncestorLink> link = lookup(*next);
        if (!link) {
            break;
        }
        visited.push_back(*next);
        const COMPONENT::Transform& u = link->transform;
        position = RotateEuler(ToGlm(u.rotation), position) + ToGlm(u.position);
        rotation += ToGlm(u.rotation);
        scale *= ToGlm(u.scale);
        next = link->parent;
    }
    return COMPONENT::WorldTransform(ToKm(position), ToKm(rotation), ToKm(scale));
}

} // namespace KV
