/*
 * Spawns short-lived sprite effects from two events and animates them on each update.
 * OnEffectsEvent makes a free effect that drifts, grows and turns at fixed rates, while
 * OnEffectsFollowEvent makes one pinned to another entity's position plus an offset. Both build
 * their entity through CreateEffect, which gives each effect its own animation and renderer.
 * OnUpdate ages every effect and queues its removal once it outlives LifeTime or its target leaves
 * the followable query, then writes the edited copies back to both queries.
 */
#include "kv/combat/EffectsSystem.h"

#include "kv/board/EffectsEvent.h"
#include "kv/board/EffectsFollowEvent.h"
#include "kv/combat/EffectsData.h"
#include "kv/core/GameClock.h"
#include "kv/ecs/EntityManager.h"
#include "kv/ecs/EventManager.h"
#include "kv/physics/Metrics.h"
#include "kv/render/Renderer.h"
#include "kv/sprite/AssetTables.h"
#include "kv/sprite/EffectAnimationTable.h"
#include "kv/sprite/SpriteSheetAnimation.h"
#include "kv/transform/LocalToWorld.h"
#include "kv/transform/Transform.h"
#include "kv/transform/WorldTransform.h"

#include <iostream>
#include <string>

namespace KV {

using namespace COMPONENT;

void EffectsSystem::OnCreate(std::uint32_t) {
    entityManager->RegisterComponent<EffectsData>(ComponentForm::NotSaved);

    // In the order of the Query enumeration.
    queries.push_back(EntityQuery{With<Transform>(), With<EffectsData>()});
    // Followable means any entity with a Transform and Metrics; a follow target outside this query
    // counts as gone.
    queries.push_back(EntityQuery{With<Transform>(), With<Metrics>()});

    if (eventManager != nullptr) {
        eventManager->Subscribe(this, &EffectsSystem::OnEffectsEvent);
        eventManager->Subscribe(this, &EffectsSystem::OnEffectsFollowEvent);
    }
    group = 0;
}

// Returns InvalidEntity when effectId has no factory or a null one; otherwise the new entity
// carries the given transform and data, a fresh renderer and the factory's animation for variant.
Entity EffectsSystem::CreateEffect(std::uint8_t effectId, std::uint8_t variant, const Transform& transform,
                                   const EffectsData& data) {
    const EffectAnimationFactory* factory = EffectAnimationTable.Find(effectId);
    if (factory == nullptr || *factory == nullptr) {
        std::cout << "EffectsSystem: no effect has the id " << static_cast<int>(effectId)
                  << "; nothing is shown\n";
        return InvalidEntity;
    }
    // Every effect plays a sheet of its own: the sprite-sheet system removes a
    // sheet with its entity, so a shared one would vanish from the others.
    const SpriteSheetAnimation animation = (*factory)(variant);
    // The texture comes from the same effectId's entry in EffectTexturePaths.
    Renderer renderer(std::string(EffectTexturePaths[effectId]), 1.0f, Renderer::DefaultVertexShader,
                      Renderer::DefaultFragmentShader, "Sprite", Renderer::Triangles, true);
    renderer.ResetUniforms();
    return entityManager->CreateEntity(transform, WorldTransform(), LocalToWorld(), data, renderer, animation);
}

void EffectsSystem::OnEffectsEvent(EVENT::EffectsEvent* event) {
    EffectsData data;
    data.LifeTime = event->LifeTime;
    data.UpdateTransform = true;
    data.Direction = event->Direction;
    // Scale and Rotation hold rates rather than values: OnUpdate adds dt times them to the
    // transform each update.
    data.Scale = event->ScaleSpeed;
    data.Rotation = event->RotationSpeed;
    // The event's Scale is the starting scale, and rotation starts at zero.
    CreateEffect(event->EffectID, event->Variant, Transform(event->Position, {0.0f, 0.0f, 0.0f}, event->Scale), data);
}

void EffectsSystem::OnEffectsFollowEvent(EVENT::EffectsFollowEvent* event) {
    EffectsData data;
    data.LifeTime = event->LifeTime;
    data.UpdateTransform = true;
    data.FollowingTarget = true;
    data.Target = event->Target;
    data.Offset = event->Offset;
    // Follow effects get no Direction, Scale or Rotation rates, and their position is reset to the
    // target's on every update, so the event's Position only holds until the first update.
    CreateEffect(event->EffectID, event->Variant, Transform(event->Position, event->Rotation, event->Scale), data);
}

void EffectsSystem::OnUpdate() {
    const float dt = static_cast<float>(GetDeltaTime());
    EntityQuery& effectQuery = queries[Effects];
    EntityQuery& followQuery = queries[Followable];
    const std::vector<Entity>& effectEntities = effectQuery.GetEntities();
    const std::vector<Entity>& followEntities = followQuery.GetEntities();

    followed = followQuery.GetComponents<Transform>();
    transforms = effectQuery.GetComponents<Transform>();
    effects = effectQuery.GetComponents<EffectsData>();

    for (std::size_t i = 0; i < effects.size(); ++i) {
        EffectsData& effect = effects[i];
        if (effect.IsDead)
            continue;
        // retire both queues the removal and sets IsDead, so the check above keeps the same effect
        // from being queued twice in later updates.
        const auto retire = [&] {
            commands.RemoveEntity(effectEntities[i]);
            effect.IsDead = true;
        };
        // Strictly greater: an effect lives through the update that reaches its life time.
        effect.CurrentLife += dt;
        if (effect.CurrentLife > effect.LifeTime)
            retire();
        // An effect retired in this update still has its transform updated one last time.
        if (!effect.UpdateTransform)
            continue;

        Transform& transform = transforms[i];
        if (effect.FollowingTarget) {
            // found starts at the end index, which means the target was not found.
            std::size_t found = followEntities.size();
            for (std::size_t f = 0; f < followEntities.size(); ++f) {
                if (followEntities[f] == effect.Target) {
                    found = f;
                    break;
                }
            }
            if (found < followEntities.size()) {
                const KMFLOAT3& at = followed[found].position;
                // Example: a target at (100, 50, 0) with Offset (0, 0, 0.01) places the effect at
                // (100, 50, 0.01).
                transform.position = {at.x + effect.Offset.x, at.y + effect.Offset.y, at.z + effect.Offset.z};
            } else if (!effect.IsDead) {
                retire();
            }
        } else {
            // Example: a Direction.x of 100 and a dt of 0.016 move the effect 1.6 units along x.
            transform.position.x += dt * effect.Direction.x;
            transform.position.y += dt * effect.Direction.y;
            transform.position.z += dt * effect.Direction.z;
            transform.scale.x += dt * effect.Scale.x;
            transform.scale.y += dt * effect.Scale.y;
            transform.scale.z += dt * effect.Scale.z;
            transform.rotation.x += dt * effect.Rotation.x;
            transform.rotation.y += dt * effect.Rotation.y;
            transform.rotation.z += dt * effect.Rotation.z;
        }
    }

    // The effects' transforms go last, so that an effect which is itself
    // followable keeps its new position.
    followQuery.SetComponents(followed);
    effectQuery.SetComponents(transforms);
    // Writing IsDead and CurrentLife back is what carries an effect's age and retired state into
    // the next update.
    effectQuery.SetComponents(effects);
}

} // namespace KV
