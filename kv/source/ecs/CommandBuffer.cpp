/*
 * Records entity operations in a list and replays them against an EntityManager in Playback, in
 * the order they were recorded. Each recorder appends one command holding its kind and the fields
 * that kind reads.
 */
#include "kv/ecs/CommandBuffer.h"

#include <utility>

#include "kv/ecs/EntityManager.h"

namespace KV {

void CommandBuffer::CreateEntity()
{
    // emplace_back returns the new element, so only the kind needs setting; the other fields keep
    // their defaults.
    commands_.emplace_back().kind = EntityCommand::CreateEntity;
}

void CommandBuffer::CreateEntityInArchetype(ArchetypeHandle archetype)
{
    EntityCommand& command = commands_.emplace_back();
    command.kind = EntityCommand::CreateEntityInArchetype;
    command.archetype = archetype;
}

void CommandBuffer::CloneEntity(Entity entity)
{
    EntityCommand& command = commands_.emplace_back();
    command.kind = EntityCommand::CloneEntity;
    command.entity = entity;
}

void CommandBuffer::RemoveEntity(Entity entity)
{
    EntityCommand& command = commands_.emplace_back();
    command.kind = EntityCommand::RemoveEntity;
    command.entity = entity;
}

void CommandBuffer::Playback(EntityManager& entityManager)
{
    // Handlers run inside the playback and may push more; they go to a fresh list.
    std::vector<EntityCommand> pending = std::exchange(commands_, {});
    // The list is swapped out before the loop, so commands recorded while it runs wait for the
    // next Playback, and the loop never walks a vector that is growing.
    for (const EntityCommand& command : pending) {
        switch (command.kind) {
        case EntityCommand::CreateEntity:
            entityManager.CreateEntity();
            break;
        case EntityCommand::CreateEntityInArchetype:
            entityManager.CreateEntityInArchetype(command.archetype);
            break;
        case EntityCommand::CloneEntity:
            entityManager.CloneEntity(command.entity);
            break;
        case EntityCommand::AddComponent:
            // The data pointer stays valid for the call because pending owns the commands until
            // Playback returns.
            entityManager.AddComponent(command.entity, command.term, command.data.get());
            break;
        case EntityCommand::SetComponent:
            entityManager.SetComponentData(command.entity, command.term, command.data.get());
            break;
        case EntityCommand::RemoveEntity:
            entityManager.RemoveEntity(command.entity);
            break;
        case EntityCommand::RemoveComponent:
            entityManager.RemoveComponent(command.entity, command.term);
            break;
        // Any other kind is ignored and has no effect.
        default:
            break;
        }
    }
}

} // namespace KV
