// Registers a component type with the process-wide registry and gives this
// world's store its pool, once: the registry outlives worlds, and a second
// registry entry would be one no lookup reaches.
#pragma once

#include "kv/ecs/ComponentRegistry.h"
#include "kv/ecs/ComponentStore.h"
#include "kv/ecs/EntityManager.h"

template <class T>
void RegisterComponentOnce(KV::EntityManager& entities,
                           KV::ComponentForm form = KV::ComponentRegistry::DefaultForm<T>())
{
    if (KV::ComponentRegistry::IndexOf<T>() < 0)
        entities.RegisterComponent<T>(form);
    else if (!entities.GetComponentStore().FindPool(KV::ComponentRegistry::IndexOf<T>()))
        entities.GetComponentStore().CreatePool<T>();
}
