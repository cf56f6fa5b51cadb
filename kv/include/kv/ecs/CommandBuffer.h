// A system's deferred structural changes. They are recorded during its pass and
// played back in push order right after it, when the system no longer walks its
// query results. Recorded values are copies: changing the original afterwards
// changes nothing.
#pragma once

#include <cstddef>
#include <memory>
#include <new>
#include <vector>

#include "kv/ecs/ComponentRegistry.h"
#include "kv/ecs/EntityCommand.h"

namespace KV {

class EntityManager;

class CommandBuffer {
public:
    void CreateEntity();
    void CreateEntityInArchetype(ArchetypeHandle archetype);
    void CloneEntity(Entity entity);
    void RemoveEntity(Entity entity);
    template <class T>
    void AddComponent(Entity entity, const T& value = T{}) { PushValue(EntityCommand::AddComponent, entity, value); }
    template <class T>
    void SetComponent(Entity entity, const T& value) { PushValue(EntityCommand::SetComponent, entity, value); }
    template <class T>
    void RemoveComponent(Entity entity);

    // Carries out the commands present now, in push order, then forgets them.
    // Commands on entities that are no longer alive do nothing. Commands pushed
    // while this runs (by event handlers) wait for the next playback.
    void Playback(EntityManager& entityManager);

    const std::vector<EntityCommand>& Commands() const { return commands_; }
    std::size_t Size() const { return commands_.size(); }
    bool Empty() const { return commands_.empty(); }
    void Clear() { commands_.clear(); }

private:
    template <class T>
    void PushValue(std::int32_t kind, Entity entity, const T& value);

    std::vector<EntityCommand> commands_;
};

template <class T>
void CommandBuffer::PushValue(std::int32_t kind, Entity entity, const T& value)
{
    EntityCommand& command = commands_.emplace_back();
    command.kind = kind;
    command.entity = entity;
    command.term = MakeComponentType<T>();
    void* storage = ::operator new(sizeof(T), std::align_val_t{alignof(T)});
    command.data = {::new (storage) T(value), [](void* copy) {
                        std::destroy_at(static_cast<T*>(copy));
                        ::operator delete(copy, std::align_val_t{alignof(T)});
                    }};
}

template <class T>
void CommandBuffer::RemoveComponent(Entity entity)
{
    EntityCommand& command = commands_.emplace_back();
    command.kind = EntityCommand::RemoveComponent;
    command.entity = entity;
    command.term = MakeComponentType<T>();
}

} // namespace KV
