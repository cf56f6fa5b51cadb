// A bare world with the component types the fades and the scene manager touch.
#pragma once

#include "kv/ecs/ComponentRegistry.h"
#include "kv/ecs/ComponentStore.h"
#include "kv/ecs/EntityManager.h"
#include "kv/ecs/WorldCore.h"
#include "kv/gui/GuiButton.h"
#include "kv/gui/GuiWidget.h"
#include "kv/render/Camera.h"
#include "kv/render/Renderer.h"
#include "kv/transform/LocalToWorld.h"
#include "kv/transform/Transform.h"
#include "kv/transform/WorldTransform.h"

#include <memory>

// Makes sure the type T has a pool in this world's component store, whichever of the two steps it
// is missing.
template <class T>
void EnsureComponent(KV::EntityManager& entities)
{
    // The registry's index is looked up statically, so a type can already have an index while this
    // world's store has no pool for it; such a type gets only a new pool, and a type with no index
    // gets a full registration.
    if (KV::ComponentRegistry::IndexOf<T>() < 0)
        entities.RegisterComponent<T>();
    else if (!entities.GetComponentStore().FindPool(KV::ComponentRegistry::IndexOf<T>()))
        entities.GetComponentStore().CreatePool<T>();
}

// Builds a fresh world, owned by the caller, in which each of the seven component types below has
// a pool.
inline std::unique_ptr<KV::WorldCore> MakeLevelWorld()
{
    auto world = std::make_unique<KV::WorldCore>();
    KV::EntityManager& entities = *world->GetSystem<KV::EntityManager>();
    EnsureComponent<KV::COMPONENT::Transform>(entities);
    EnsureComponent<KV::COMPONENT::WorldTransform>(entities);
    EnsureComponent<KV::COMPONENT::LocalToWorld>(entities);
    EnsureComponent<KV::COMPONENT::Camera>(entities);
    EnsureComponent<KV::COMPONENT::Renderer>(entities);
    EnsureComponent<KV::COMPONENT::GuiWidget>(entities);
    EnsureComponent<KV::COMPONENT::GuiButton>(entities);
    return world;
}

// Places a camera at (x, y) with z at -1, no rotation and unit scale, and returns its entity.
inline KV::Entity AddCamera(KV::EntityManager& entities, float x, float y)
{
    using namespace KV::COMPONENT;
    return entities.CreateEntity<Transform, Camera>(
        Transform({x, y, -1.0f}, {0.0f, 0.0f, 0.0f}, {1.0f, 1.0f, 1.0f}), Camera());
}
