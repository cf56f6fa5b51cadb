// The "Component Inspector" window: for the one selected entity, its name, one
// collapsible section per registered component it holds (with the component's
// editor), removal through a section's close button, and a filtered list of the
// components that can still be added.
#pragma once

#include "kv/ecs/ComponentSystem.h"
#include "kv/ecs/Entity.h"

#include <string>
#include <vector>

namespace KV {
class ImGuiSystem;
}

namespace Engine {

class ComponentInspectorSystem : public KV::ComponentSystem {
public:
    ComponentInspectorSystem() = default;
    ~ComponentInspectorSystem() override;
    ComponentInspectorSystem(const ComponentInspectorSystem&) = delete;
    ComponentInspectorSystem& operator=(const ComponentInspectorSystem&) = delete;

    void OnCreate(std::uint32_t capacity) override;
    void OnUpdate() override {}

    // One frame of the window.
    void OnDraw();
    // The sections of the entity; rebuilds the names that can be added.
    void DrawComponents(KV::Entity entity);

    const std::vector<std::string>& GetAddableNames() const { return addableNames; }

private:
    std::vector<std::string> addableNames;
    std::string selectedAddName;
    char filter[256] = {};
    float addRegionRatio = 0.15f;
    KV::ImGuiSystem* host = nullptr;
};

} // namespace Engine
