// Typed component operations on the world's entity manager, reached through the
// process-wide pointer the World sets when it is constructed. They behave like
// their EntityManager twins; with no entity manager published they read
// defaults and write nothing.
#pragma once

#include "kv/ecs/Entity.h"
#include "kv/ecs/EntityManager.h"

namespace KV {

// The entity manager of the world constructed last (null when none lives).
EntityManager* CurrentEntityManager();
void SetCurrentEntityManager(EntityManager* entityManager);

// The first argument is not used; the editor's callbacks pass their context there.
template <class T>
bool HasComponent(const void* /*context*/, Entity entity)
{
    const EntityManager* manager = CurrentEntityManager();
    return manager && manager->HasComponent<T>(entity);
}

template <class T>
T GetComponent(Entity entity)
{
    const EntityManager* manager = CurrentEntityManager();
    return manager ? manager->GetComponent<T>(entity) : T{};
}

template <class T>
void SetComponent(Entity entity, const T& value)
{
    if (EntityManager* manager = CurrentEntityManager())
        manager->SetComponent<T>(entity, value);
}

} // namespace KV
