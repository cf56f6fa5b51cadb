// One recorded structural change, played back later against the entity manager.
#pragma once

#include <cstdint>
#include <memory>

#include "kv/ecs/ComponentType.h"
#include "kv/ecs/Entity.h"
#include "kv/ecs/EntityManager.h"

namespace KV {

struct EntityCommand {
    enum Kind : std::int32_t {
        CreateEntity = 0,
        CreateEntityInArchetype = 1,
        CloneEntity = 2,
        AddComponent = 3,
        SetComponent = 4,
        RemoveEntity = 5,
        RemoveComponent = 6,
    };
    // Frees a recorded component value.
    using DataDeleter = void (*)(void*);

    std::int32_t kind = CreateEntity;
    Entity entity;                // kinds 2 to 6
    ArchetypeHandle archetype;    // kind 1
    ComponentType term;           // kinds 3, 4 and 6
    // Kinds 3 and 4: a copy of the value, owned by the command.
    std::unique_ptr<void, DataDeleter> data{nullptr, [](void*) {}};
};

} // namespace KV
