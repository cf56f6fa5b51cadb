// Plays the short visual effects (slashes, hits, heals, explosions, the sprites
// riding on projectiles). An EffectsEvent makes an effect that stays where it
// is put or drifts, grows and turns at fixed rates; an EffectsFollowEvent makes
// one glued to an entity with Transform and Metrics. Each effect gets a fresh
// sheet from its id's animation factory, which the sprite-sheet system frees
// with the entity. The update ages every effect, moves it, and removes it once
// it has lived longer than its life time, or once its followed body is gone.
#pragma once

#include "kv/combat/EffectsData.h"
#include "kv/ecs/ComponentSystem.h"
#include "kv/transform/Transform.h"
#include "kv/ecs/Entity.h"

#include <cstdint>
#include <vector>

namespace KV {

namespace EVENT {
struct EffectsEvent;
struct EffectsFollowEvent;
} // namespace EVENT

class EffectsSystem : public ComponentSystem {
public:
    // Registers EffectsData, builds the effect and followable queries and
    // subscribes both handlers.
    void OnCreate(std::uint32_t capacity) override;
    void OnUpdate() override;

    // Each creates one effect entity at once; an id with no factory creates
    // nothing (one line).
    void OnEffectsEvent(EVENT::EffectsEvent* event);
    void OnEffectsFollowEvent(EVENT::EffectsFollowEvent* event);

private:
    enum Query : std::size_t { Effects, Followable };

    // The entity with its six components, or the invalid id.
    Entity CreateEffect(std::uint8_t effectId, std::uint8_t variant, const COMPONENT::Transform& transform,
                        const COMPONENT::EffectsData& data);

    // This update's copies, kept to reuse their memory.
    std::vector<COMPONENT::Transform> followed;
    std::vector<COMPONENT::Transform> transforms;
    std::vector<COMPONENT::EffectsData> effects;
};

} // namespace KV
