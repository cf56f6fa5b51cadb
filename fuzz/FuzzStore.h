// An entity store with the engine's component types registered as their
// systems register them, shared by the scene and prefab reader targets.
// Diagnostic lines are dropped (FuzzSetup.h): the targets look for crashes,
// not messages.
#pragma once

#include <cstdint>
#include <iostream>

#include "kv/audio/AudioComponents.h"
#include "kv/ecs/Disabled.h"
#include "kv/ecs/EntityManager.h"
#include "kv/ecs/EventManager.h"
#include "kv/ecs/SystemData.h"
#include "kv/ecs/Selected.h"
#include "kv/physics/AABB.h"
#include "kv/transform/Attach.h"
#include "kv/physics/BC.h"
#include "kv/physics/ConstForce.h"
#include "kv/physics/LForce.h"
#include "kv/transform/LocalToParent.h"
#include "kv/transform/LocalToWorld.h"
#include "kv/physics/Metrics.h"
#include "kv/transform/Parent.h"
#include "kv/physics/PhyObjProperties.h"
#include "kv/physics/PhysicsTags.h"
#include "kv/physics/QuadTreeData.h"
#include "kv/transform/Transform.h"
#include "kv/transform/TransformTags.h"
#include "kv/transform/WorldTransform.h"
#include "kv/render/Camera.h"
#include "kv/render/Renderer.h"

namespace fuzzing {

// Small pools keep the "too many entities" paths within reach.
inline constexpr std::uint32_t kPoolCapacity = 1u << 12;

// The engine's component types, registered in the store as their systems
// register them.
inline void RegisterComponents(KV::EntityManager& manager)
{
    using namespace KV::COMPONENT;
    using KV::ComponentForm;
    manager.RegisterComponent<TAG::Disabled>();
    manager.RegisterComponent<KV::Selected>(ComponentForm::NotSaved);
    manager.RegisterComponent<Engine::SystemData>();
    manager.RegisterComponent<Transform>();
    manager.RegisterComponent<WorldTransform>(ComponentForm::NotSaved);
    manager.RegisterComponent<LocalToWorld>(ComponentForm::NotSaved);
    manager.RegisterComponent<LocalToParent>(ComponentForm::NotSaved);
    manager.RegisterComponent<Attach>(ComponentForm::NotSaved);
    manager.RegisterComponent<Parent>(ComponentForm::NotSaved);
    manager.RegisterComponent<KV::TAG::Static>(ComponentForm::NotSaved);
    manager.RegisterComponent<KV::TAG::FrozenPending>(ComponentForm::NotSaved);
    manager.RegisterComponent<KV::TAG::Frozen>(ComponentForm::NotSaved);
    manager.RegisterComponent<KV::TAG::Attached>(ComponentForm::NotSaved);
    manager.RegisterComponent<LForce>();
    manager.RegisterComponent<PhyObjProperties>();
    manager.RegisterComponent<Metrics>();
    manager.RegisterComponent<AABB>();
    manager.RegisterComponent<BC>();
    manager.RegisterComponent<QuadTreeData>();
    manager.RegisterComponent<ConstForce>();
    manager.RegisterComponent<KV::TAG::PhyStaticObj>(ComponentForm::NotSaved);
    manager.RegisterComponent<KV::TAG::PhyNonStaticObj>(ComponentForm::NotSaved);
    manager.RegisterComponent<SFXSource>();
    manager.RegisterComponent<SongSource>();
    manager.RegisterComponent<SFXSetting>();
    manager.RegisterComponent<SongSetting>();
    manager.RegisterComponent<AudioPlay>(ComponentForm::NotSaved);
    manager.RegisterComponent<AudioCurrentPlaying>(ComponentForm::NotSaved);
    manager.RegisterComponent<AudioLoaded>(ComponentForm::NotSaved);
    // Drawing needs no GL here: without a context the renderer resolves no
    // program, texture or mesh and only its read values matter.
    manager.RegisterComponent<Camera>();
    manager.RegisterComponent<Renderer>();
}

struct FuzzStore {
    FuzzStore() : manager(&events, kPoolCapacity)
    {
        manager.Initialize(nullptr, 4096);
        RegisterComponents(manager);
    }

    KV::EventManager events;
    KV::EntityManager manager;
};

} // namespace fuzzing
