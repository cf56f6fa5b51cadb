/*
 * Draws a context menu inside a borderless, auto-sized window at the position given to Open, and
 * publishes a ContextEvent for a clicked entry. Open only sets state. OnDraw, registered with
 * ImGuiSystem by AddToHost, shows the menu and closes it on a later click.
 */
#include "editor/ContextMenuSystem.h"

#include "editor/ContextEvent.h"

#include "kv/ecs/EventManager.h"
#include "kv/ecs/WorldCore.h"
#include "kv/editor/ImGuiSystem.h"

namespace KV {

ContextMenuSystem::~ContextMenuSystem()
{
    if (host)
        host->RemoveWindow(ImGuiCallback(this, &ContextMenuSystem::OnDraw));
}

void ContextMenuSystem::OnCreate(std::uint32_t /*capacity*/)
{
    group = 0;
}

void ContextMenuSystem::AddToHost()
{
    // Resets the state even when already registered, so any menu open before this call is dropped.
    open = shown = false;
    if (host)
        return;
    host = world ? world->GetSystem<ImGuiSystem>() : nullptr;
    if (host)
        host->AddMenuBar(ImGuiCallback(this, &ContextMenuSystem::OnDraw));
}

void ContextMenuSystem::Open(const std::string& name, ImVec2 at, std::vector<std::string> entries)
{
    open = true;
    shown = false;
    contextName = name;
    position = at;
    actions = std::move(entries);
}

void ContextMenuSystem::OnDraw()
{
    if (!open)
        return;
    ImGui::SetNextWindowSize(ImVec2(0.0f, 0.0f), ImGuiCond_Always);
    ImGuiStyle& style = ImGui::GetStyle();
    style.WindowBorderSize = 0.0f;
    style.FrameBorderSize = 0.0f;
    ImGui::SetNextWindowPos(position, ImGuiCond_Always, ImVec2(0.0f, 0.0f));
    // ImGui wants a non-empty name: the "##" part keeps the title empty.
    ImGui::Begin("##Context Menu Window", nullptr, ImGuiWindowFlags_NoResize | ImGuiWindowFlags_NoMove | ImGuiWindowFlags_NoCollapse);
    ImGui::PushID("Context Menu");
    if (ImGui::BeginPopupContextItem("Context Menu", ImGuiPopupFlags_MouseButtonRight))
    {
        // The entries are copied: a handler may open another menu and so
        // replace them while they are walked.
        const std::vector<std::string> entries = actions;
        const std::string name = contextName;
        for (const std::string& action : entries)
        {
            ImGui::PushID(action.c_str());
            ImGui::Selectable(action.c_str(), false);
            // The hover-and-click test decides the choice, not the Selectable's return value.
            // Nothing is published without an event manager.
            if (ImGui::IsItemHovered() && ImGui::IsMouseClicked(ImGuiMouseButton_Left) && eventManager)
                eventManager->Publish(EventManager::New<ContextEvent>(name, action));
            ImGui::PopID();
        }
        shown = open;
        ImGui::EndPopup();
    }
    ImGui::PopID();
    // Any click closes the menu once shown is set, including the left click that just chose an
    // entry, whose event was already published above.
    if (shown && (ImGui::IsMouseClicked(ImGuiMouseButton_Left) || ImGui::IsMouseClicked(ImGuiMouseButton_Right) ||
                  ImGui::IsMouseClicked(ImGuiMouseButton_Middle)))
    {
        open = shown = false;
        contextName.clear();
        position = ImVec2(0.0f, 0.0f);
        actions.clear();
    }
    // Set after the close test, so on the first frame after Open a click closes the menu only if
    // the popup was already showing.
    shown = true;
    ImGui::End();
}

} // namespace KV
