/*
 * Runs a system's per-pass work in a fixed order: refresh its queries from the EntityManager, call
 * the subclass hook, then play back the queued commands and reset the queries. Because commands
 * are played back only after the hook, structural changes a hook records take effect after it
 * returns. Enable and Disable call their hooks only when the state actually changes.
 */
#include "kv/ecs/ComponentSystem.h"

#include "kv/ecs/WorldCore.h"
#include "kv/ecs/EntityManager.h"
#include "kv/ecs/EventManager.h"

namespace KV {

void ComponentSystemBase::Update()
{
    if (!enabled)
        return;
    RefreshQueries();
    OnUpdate();
    FlushCommands();
}

void ComponentSystemBase::RefreshQueries()
{
    if (!entityManager)
        return;
    for (EntityQuery& query : queries)
        entityManager->RefreshQuery(query);
}

void ComponentSystemBase::FlushCommands()
{
    // Commands are played back before the queries are reset, and the reset leaves them empty for
    // the next pass to refill.
    if (entityManager)
        commands.Playback(*entityManager);
    for (EntityQuery& query : queries)
        query.Reset();
}

void ComponentSystemBase::Enable()
{
    // Enabling an already-enabled system does not run OnEnable again.
    if (enabled)
        return;
    enabled = true;
    OnEnable();
}

void ComponentSystemBase::Disable()
{
    if (!enabled)
        return;
    enabled = false;
    OnDisable();
}

void ComponentSystem::ResetQueries()
{
    for (EntityQuery& query : queries)
        query.Reset();
}

void ComponentSystem::Initialize(WorldCore* owner, std::uint32_t entityCapacity)
{
    world = owner;
    capacity = entityCapacity;
    // A null owner leaves entityManager and eventManager as they were.
    if (owner) {
        entityManager = owner->GetSystem<EntityManager>();
        eventManager = owner->GetSystem<EventManager>();
    }
}

void DrawableComponentSystem::Render()
{
    // Render and PostRender follow the same refresh, hook, flush order as Update, but do not check
    // enabled.
    RefreshQueries();
    OnRender();
    FlushCommands();
}

void DrawableComponentSystem::PostRender()
{
    RefreshQueries();
    OnPostRender();
    FlushCommands();
}

} // namespace KV
