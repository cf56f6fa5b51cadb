// The "Entities" window: the world's entities as a tree of their Parent links,
// each named by its SystemData. Clicks mark entities with Selected (Ctrl adds
// to the selection), "X" deletes, "+" creates, a node dragged onto another is
// re-parented, one dragged onto the empty list becomes a root, and a prefab
// dropped from the resource browser is instantiated. Every entity without a
// name or a Transform is given one.
#pragma once

#include "kv/ecs/ComponentSystem.h"
#include "kv/ecs/Entity.h"
#include "kv/ecs/SystemData.h"
#include "kv/transform/Parent.h"

#include <vector>

namespace KV {
class ImGuiSystem;
}

namespace Engine {

class EntityInspectorSystem : public KV::ComponentSystem {
public:
    // What a child row of the tree carries for the frame.
    struct ChildEntry {
        KV::Entity entity;
        KV::COMPONENT::Parent parent;
        SystemData data;
    };

    EntityInspectorSystem() = default;
    ~EntityInspectorSystem() override;
    EntityInspectorSystem(const EntityInspectorSystem&) = delete;
    EntityInspectorSystem& operator=(const EntityInspectorSystem&) = delete;

    void OnCreate(std::uint32_t capacity) override;
    void OnUpdate() override {}

    // One frame of the window.
    void OnDraw();
    // Draws the entity and, below it, its children from `children`, taking
    // every child drawn (or hidden under a closed node) out of the list.
    void DrawEntityNode(KV::Entity entity, const char* name, bool multi, std::vector<ChildEntry>& children);
    // Takes Selected off every entity selected when the frame began.
    void DeselectAll();
    void Select(KV::Entity entity);
    // True when `candidate` is met going up the Parent links from entity's parent.
    bool IsAncestor(KV::Entity entity, KV::Entity candidate) const;

private:
    void HandleClick(KV::Entity entity, bool multi);
    void DragSource(KV::Entity entity, const char* name);
    void DropTarget(KV::Entity entity);

    KV::Entity dragEntity{};
    char filter[256] = {};
    std::vector<KV::Entity> allEntities;
    KV::ImGuiSystem* host = nullptr;
};

} // namespace Engine
