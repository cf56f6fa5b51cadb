// Which component types the editor can show, under which display name, and how
// to inspect, test for, add and remove each on an entity. Filled by static
// registrations before main; one display name may carry several types, and
// every list then holds one callback per registration, in registration order.
#pragma once

#include <functional>
#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

#include "kv/ecs/CommandBuffer.h"
#include "kv/ecs/ComponentOps.h"
#include "kv/ecs/Entity.h"
#include "kv/editor/Reflection.h"

namespace KV {

struct ComponentEditorEntry {
    bool open = true;
    std::vector<std::function<void(const Entity&)>> inspect;
    std::vector<std::function<bool(const Entity&)>> has;
    std::vector<std::function<void(const Entity&, CommandBuffer&)>> add;
    std::vector<std::function<void(const Entity&, CommandBuffer&)>> remove;
};

class ComponentEditorRegistry {
public:
    using Inspector = std::function<void(const Entity&)>;
    using Entries = std::unordered_map<std::string, ComponentEditorEntry>;

    static ComponentEditorRegistry& Instance();

    Entries& GetEntries() { return entries; }
    // The entry under a display name, or nullptr.
    ComponentEditorEntry* Find(const std::string& displayName);

    // Files T's callbacks under `displayName`; an empty name registers nothing.
    // With no inspector the reflected fields of T are drawn. The has, add and
    // remove callbacks reach the entity manager through the world's global pointer.
    template <class T>
    static void Register(std::string displayName, Inspector inspector = {}, bool withHas = true);

    // Draws T's reflected fields over a copy of the entity's T, then writes the
    // copy back at once, whether or not anything changed.
    template <class T>
    static void DefaultInspector(const Entity& entity);

private:
    ComponentEditorRegistry();

    Entries entries;
};

template <class T>
void ComponentEditorRegistry::Register(std::string displayName, Inspector inspector, bool withHas)
{
    if (displayName.empty())
        return;
    ComponentEditorEntry& entry = Instance().entries[std::move(displayName)];
    entry.inspect.push_back(inspector ? std::move(inspector) : Inspector(&DefaultInspector<T>));
    if (withHas)
        entry.has.push_back([](const Entity& entity) { return HasComponent<T>(nullptr, entity); });
    entry.remove.push_back([](const Entity& entity, CommandBuffer& commands) {
        if (HasComponent<T>(nullptr, entity))
            commands.RemoveComponent<T>(entity);
    });
    entry.add.push_back([](const Entity& entity, CommandBuffer& commands) { commands.AddComponent<T>(entity, T{}); });
}

template <class T>
void ComponentEditorRegistry::DefaultInspector(const Entity& entity)
{
    if (!HasComponent<T>(nullptr, entity))
        return;
    T copy = GetComponent<T>(entity);
    {
        const TypeErase::FieldMap fields = TypeErase::Reflect(copy);
        for (const auto& [name, field] : fields)
            TypeErase::DrawField(field);
    }
    SetComponent<T>(entity, copy);
}

// A static registration of a component type with its reflected fields:
//     const KV::ComponentEditorRegistration<Transform> transformEditor{
//         "Transform", {{"Position", &Transform::position}, {"Scale", &Transform::scale}}};
template <class T>
struct ComponentEditorRegistration {
    ComponentEditorRegistration(std::string displayName, std::vector<TypeErase::FieldRow<T>> fields,
                                ComponentEditorRegistry::Inspector inspector = {}, bool withHas = true)
    {
        TypeErase::FieldTable<T>::Get().Set(displayName, std::move(fields));
        ComponentEditorRegistry::Register<T>(std::move(displayName), std::move(inspector), withHas);
    }
};

} // namespace KV
