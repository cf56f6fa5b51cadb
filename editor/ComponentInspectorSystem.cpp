/*
 * Draws the inspector window for a single entity tagged Selected, using the callbacks of each
 * ComponentEditorRegistry entry. The has callbacks decide whether a section appears and the
 * inspect callbacks draw it. The remove and add callbacks change the entity through the command
 * buffer. OnCreate registers OnDraw with ImGuiSystem once and rebuilds the Selected query. Every
 * frame ends in FlushCommands, so edits apply after the window is built.
 */
#include "editor/ComponentInspectorSystem.h"

#include "kv/ecs/EntityManager.h"
#include "kv/ecs/Selected.h"
#include "kv/ecs/SystemData.h"
#include "kv/ecs/WorldCore.h"
#include "kv/editor/ComponentEditorRegistry.h"
#include "kv/editor/ImGuiSystem.h"

#include <imgui.h>

#include <algorithm>
#include <cstring>

namespace Engine {

namespace {

const KV::WindowDesc kWindow{"Component Inspector",
                             nullptr,
                             ImGuiWindowFlags_NoResize | ImGuiWindowFlags_NoMove | ImGuiWindowFlags_NoCollapse,
                             {{0.8f, 0.08f}, ImGuiCond_Always, {0.0f, 0.0f}, true},
                             {{0.2f, 0.92f}, ImGuiCond_Always, true}};

} // namespace

ComponentInspectorSystem::~ComponentInspectorSystem()
{
    if (host)
        host->RemoveWindow(KV::ImGuiCallback(this, &ComponentInspectorSystem::OnDraw));
}

void ComponentInspectorSystem::OnCreate(std::uint32_t /*capacity*/)
{
    group = 0;
    // The world may run creation hooks again (a new scene): the window and the
    // query are made once.
    if (!host && world)
    {
        host = world->GetSystem<KV::ImGuiSystem>();
        if (host)
            host->AddWindow(KV::ImGuiCallback(this, &ComponentInspectorSystem::OnDraw), kWindow);
    }
    // Rebuilt on every creation hook, so queries[0] in OnDraw is the Selected query.
    queries.clear();
    queries.push_back(KV::EntityQuery{KV::With<KV::Selected>()});
}

void ComponentInspectorSystem::OnDraw()
{
    RefreshQueries();
    const std::vector<KV::Entity>& selected = queries[0].GetEntities();
    // With none or several selected only a message shows, but pending commands are still flushed.
    if (selected.size() != 1)
    {
        ImGui::TextUnformatted(selected.empty() ? "No entities selected!" : "Multiple entities selected!");
        FlushCommands();
        return;
    }
    const KV::Entity entity = selected.front();

    if (entityManager->IsAlive(entity) && entityManager->HasComponent<SystemData>(entity))
    {
        // Edited on a copy and written through the command buffer, so the new name lands at
        // FlushCommands.
        SystemData copy = entityManager->GetComponent<SystemData>(entity);
        if (ImGui::InputText("Name", copy.name, sizeof(copy.name)))
            commands.SetComponent<SystemData>(entity, copy);
    }

    const ImGuiStyle& style = ImGui::GetStyle();
    const float windowHeight = ImGui::GetWindowHeight();
    ImGui::Separator();
    // The negative height leaves room below for the add region, the filter row and two item gaps.
    // In a 600-pixel window with the default ratio, the add region takes 90 pixels.
    ImGui::BeginChild("ComponentInspectorScrollingRegion",
                      ImVec2(0.0f, -(windowHeight * addRegionRatio) -
                                       (ImGui::GetFrameHeightWithSpacing() + 2.0f * style.ItemSpacing.y)),
                      false, ImGuiWindowFlags_HorizontalScrollbar);
    DrawComponents(entity);
    ImGui::EndChild();

    ImGui::Separator();
    ImGui::BeginChild("Add Region", ImVec2(0.0f, windowHeight * addRegionRatio), false,
                      ImGuiWindowFlags_HorizontalScrollbar);
    for (const std::string& name : addableNames)
    {
        // A case-sensitive substring match, where an empty filter shows every name.
        if (filter[0] != '\0' && name.find(filter) == std::string::npos)
            continue;
        if (ImGui::Selectable(name.c_str(), name == selectedAddName))
            selectedAddName = name;
    }
    ImGui::EndChild();
    ImGui::InputText("Filter", filter, sizeof(filter));

    KV::ComponentEditorRegistry::Entries& entries = KV::ComponentEditorRegistry::Instance().GetEntries();
    // A section whose close button was pressed has open set to false by DrawComponents. Its remove
    // callbacks run once, and the flag is reset so the section can show again.
    for (auto& [name, entry] : entries)
    {
        if (entry.open)
            continue;
        for (const auto& remove : entry.remove)
            remove(entity, commands);
        entry.open = true;
    }
    // A name picked in the add list is applied once, then cleared.
    if (!selectedAddName.empty())
    {
        if (KV::ComponentEditorEntry* entry = KV::ComponentEditorRegistry::Instance().Find(selectedAddName))
            for (const auto& add : entry->add)
                add(entity, commands);
        selectedAddName.clear();
    }
    FlushCommands();
}

void ComponentInspectorSystem::DrawComponents(KV::Entity entity)
{
    addableNames.clear();
    for (auto& [name, entry] : KV::ComponentEditorRegistry::Instance().GetEntries())
    {
        bool present = false;
        for (const auto& has : entry.has)
            present = has(entity) || present;
        if (!present)
        {
            addableNames.push_back(name);
            continue;
        }
        if (ImGui::CollapsingHeader(name.c_str(), &entry.open, ImGuiTreeNodeFlags_DefaultOpen))
        {
            for (std::size_t i = 0; i < entry.inspect.size(); ++i)
            {
                ImGui::PushID(static_cast<int>(i));
                entry.inspect[i](entity);
                ImGui::PopID();
            }
        }
    }
    // Sorted after the walk, so the add list is alphabetical whatever order the registry keeps.
    std::sort(addableNames.begin(), addableNames.end());
}

} // namespace Engine
