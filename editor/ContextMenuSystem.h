// A small pop-up menu of named actions at a screen position. Choosing an entry
// publishes a ContextEvent with the menu's name and the entry; any click after
// the first drawn frame closes the menu.
#pragma once

#include "kv/ecs/ComponentSystem.h"

#include <imgui.h>

#include <string>
#include <vector>

namespace KV {

class ImGuiSystem;

class ContextMenuSystem : public ComponentSystem {
public:
    ContextMenuSystem() = default;
    ~ContextMenuSystem() override;
    ContextMenuSystem(const ContextMenuSystem&) = delete;
    ContextMenuSystem& operator=(const ContextMenuSystem&) = delete;

    void OnCreate(std::uint32_t capacity) override;
    void OnUpdate() override {}

    // Closes the menu and draws it from now on in every ImGui frame, also while
    // the game plays. Registers once, however often it is called.
    void AddToHost();
    // Opens (or reopens) the menu: not closed by a click until drawn once.
    void Open(const std::string& name, ImVec2 at, std::vector<std::string> entries);
    // One frame of the menu.
    void OnDraw();

    bool IsOpen() const { return open; }
    const std::string& GetContextName() const { return contextName; }

private:
    bool open = false;
    bool shown = false;
    std::string contextName;
    ImVec2 position{0.0f, 0.0f};
    std::vector<std::string> actions;
    ImGuiSystem* host = nullptr;
};

} // namespace KV
