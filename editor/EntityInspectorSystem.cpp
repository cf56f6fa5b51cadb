/*
 * Draws the Entities window each frame through the ImGui host. It names entities lacking a name
 * and gives a Transform to those lacking one, then lays out root rows in the entity list's order.
 * Each root goes to DrawEntityNode, which recurses down the Parent links while taking child rows
 * out of one shared list. Clicks, drags and drops change Selected and Parent on the entity manager
 * directly, except a drop onto the empty list, which goes through the command buffer flushed at
 * the end of OnDraw.
 */
#include "editor/EntityInspectorSystem.h"

#include "kv/app/Input.h"
#include "kv/core/PerformanceProfiler.h"
#include "kv/ecs/EntityManager.h"
#include "kv/ecs/PrefabManager.h"
#include "kv/ecs/Selected.h"
#include "kv/ecs/WorldCore.h"
#include "kv/editor/ImGuiSystem.h"
#include "kv/render/CameraTags.h"
#include "kv/transform/Attach.h"
#include "kv/transform/Transform.h"
#include "kv/transform/TransformTags.h"

#include <imgui.h>

#include <algorithm>
#include <cstring>
#include <iostream>
#include <string>

namespace Engine {

namespace {

using KV::COMPONENT::Parent;
using KV::COMPONENT::Transform;

// These are payload type tags: a target accepts only a payload set under the same tag, so the
// prefab tag must match the one its source sets.
constexpr const char* kParentPayload = "ParentSelected";
constexpr const char* kPrefabPayload = "PrefabSelected";

const KV::WindowDesc kWindow{"Entities",
                             nullptr,
                             ImGuiWindowFlags_NoResize | ImGuiWindowFlags_NoMove | ImGuiWindowFlags_NoCollapse,
                             {{0.0f, 0.08f}, ImGuiCond_Always, {0.0f, 0.0f}, true},
                             {{0.2f, 0.62f}, ImGuiCond_Always, true}};

enum Query { SelectedQuery, Unnamed, NoTransform, Roots, Children };

// An entity id travels as its 8-byte value; a payload of any other size, or one with no data,
// yields FromValue(0).
KV::Entity DroppedEntity(const ImGuiPayload& payload)
{
    std::uint64_t id = 0;
    if (payload.Data && payload.DataSize == static_cast<int>(sizeof(id)))
        std::memcpy(&id, payload.Data, sizeof(id));
    return KV::Entity::FromValue(id);
}

} // namespace

EntityInspectorSystem::~EntityInspectorSystem()
{
    if (host)
        host->RemoveWindow(KV::ImGuiCallback(this, &EntityInspectorSystem::OnDraw));
}

void EntityInspectorSystem::OnCreate(std::uint32_t /*capacity*/)
{
    group = 0;
    entityManager->RegisterComponent<SystemData>();
    // The world may run creation hooks again (a new scene): the window is
    // registered once, the queries rebuilt.
    if (!host && world)
    {
        host = world->GetSystem<KV::ImGuiSystem>();
        if (host)
            host->AddWindow(KV::ImGuiCallback(this, &EntityInspectorSystem::OnDraw), kWindow);
    }
    // Cleared first so a repeated OnCreate does not stack a second set of queries behind the
    // enum's indices.
    queries.clear();
    queries.push_back(KV::EntityQuery{KV::With<KV::Selected>()});
    queries.push_back(KV::EntityQuery{KV::Without<SystemData>()});
    queries.push_back(KV::EntityQuery{KV::Without<Transform>()});
    // Roots are named entities without a Parent, leaving out the editor camera so it gets no row.
    queries.push_back(KV::EntityQuery{KV::With<SystemData>(), KV::Without<Parent>(),
                                      KV::Without<KV::COMPONENT::TAG::EditorCamera>()});
    queries.push_back(KV::EntityQuery{KV::With<SystemData>(), KV::With<Parent>()});
}

void EntityInspectorSystem::OnDraw()
{
    KV::PerformanceProfiler* profiler = KV::PerformanceProfiler::Get();
    if (profiler)
        profiler->BeginSample("Engine::EntityInspectorSystem::OnDraw");
    RefreshQueries();
    const bool multi = ImGui::GetIO().KeyCtrl;
    allEntities = entityManager->GetAllEntities();

    if (ImGui::Button("+"))
        entityManager->CreateEntity();

    ImGui::Separator();
    // The negative height stops the scrolling region one frame-with-spacing plus one item spacing
    // above the window's bottom, leaving room for the separator and Filter field drawn after it.
    ImGui::BeginChild("EntityInspectorScrollingRegion",
                      ImVec2(0.0f, -(ImGui::GetFrameHeightWithSpacing() + ImGui::GetStyle().ItemSpacing.y)), false,
                      ImGuiWindowFlags_HorizontalScrollbar);

    // Every entity named in this frame gets the same name, built from the entity count: with 12
    // entities it is "New Object12".
    const SystemData defaultName("New Object" + std::to_string(allEntities.size()));
    const std::vector<KV::Entity> unnamed = queries[Unnamed].GetEntities();
    for (const KV::Entity entity : unnamed)
        entityManager->AddComponent<SystemData>(entity, defaultName);
    const std::vector<KV::Entity> untransformed = queries[NoTransform].GetEntities();
    for (const KV::Entity entity : untransformed)
        entityManager->AddComponent<Transform>(entity, Transform({0, 0, 0}, {0, 0, 0}, {1, 1, 1}));

    const std::vector<KV::Entity> roots = queries[Roots].GetEntities();
    if (!roots.empty())
    {
        // Rows in the order of the entity list, each with a copy of what it shows.
        std::vector<std::pair<KV::Entity, SystemData>> rootRows;
        std::vector<ChildEntry> childRows;
        const std::vector<KV::Entity> children = queries[Children].GetEntities();
        // Each entity is looked up linearly in roots and children, so the cost grows with the
        // product of the counts. An entity in neither list gets no row this frame.
        for (const KV::Entity entity : allEntities)
        {
            if (std::find(roots.begin(), roots.end(), entity) != roots.end())
                rootRows.emplace_back(entity, entityManager->GetComponent<SystemData>(entity));
            else if (std::find(children.begin(), children.end(), entity) != children.end())
                childRows.push_back({entity, entityManager->GetComponent<Parent>(entity),
                                     entityManager->GetComponent<SystemData>(entity)});
        }
        // With an empty filter the tree is drawn. Otherwise only roots whose name contains the
        // filter text (case-sensitive, via strstr) show, as flat rows without their children.
        for (std::size_t i = 0; i < rootRows.size(); ++i)
        {
            const KV::Entity root = rootRows[i].first;
            const char* name = rootRows[i].second.name;
            if (filter[0] == '\0')
            {
                DrawEntityNode(root, name, multi, childRows);
                continue;
            }
            if (!std::strstr(name, filter))
                continue;
            // Row ids come from the position i, so two roots with the same name still get separate
            // buttons.
            ImGui::PushID(static_cast<int>(i));
            if (ImGui::SmallButton("X"))
            {
                entityManager->RemoveEntity(root);
                DeselectAll();
            }
            ImGui::SameLine(0.0f, -1.0f);
            if (ImGui::Selectable(name, entityManager->HasComponent<KV::Selected>(root)))
            {
                if (!multi)
                    DeselectAll();
                Select(root);
            }
            ImGui::PopID();
        }
    }

    // While key 32 is held, each frame prints the root indices back to back on one line: roots 3
    // and 12 print as "312".
    if (KV::GetKeyboardSnapshot().IsKeyDown(32))
    {
        std::cout << '\n';
        for (const KV::Entity root : roots)
            std::cout << root.index;
        std::cout << std::endl;
    }
    ImGui::EndChild();

    // EndChild makes the scrolling region the last item, so this is a drop target for the whole
    // list.
    if (ImGui::BeginDragDropTarget())
    {
        if (const ImGuiPayload* payload = ImGui::AcceptDragDropPayload(kParentPayload))
        {
            // Dropping a child here detaches it: removal of the Attached tag and of Parent is
            // queued and applied by FlushCommands below. A dragged root is left alone.
            dragEntity = DroppedEntity(*payload);
            if (entityManager->IsAlive(dragEntity) && entityManager->HasComponent<Parent>(dragEntity))
            {
                commands.RemoveComponent<KV::TAG::Attached>(dragEntity);
                commands.RemoveComponent<Parent>(dragEntity);
            }
        }
        if (const ImGuiPayload* payload = ImGui::AcceptDragDropPayload(kPrefabPayload))
        {
            // The prefab's name, with or without a terminating zero.
            const char* bytes = static_cast<const char*>(payload->Data);
            // strnlen bounds the length by DataSize, so a name without a terminating zero is not
            // read past its payload.
            const std::string name(bytes, bytes ? strnlen(bytes, static_cast<std::size_t>(payload->DataSize)) : 0);
            KV::PrefabManager* prefabs = world ? world->GetSystem<KV::PrefabManager>() : nullptr;
            const std::int32_t index = prefabs ? prefabs->GetPrefabIndex(name.c_str()) : -1;
            if (index >= 0)
                entityManager->InstantiatePrefab(index);
        }
        ImGui::EndDragDropTarget();
    }

    ImGui::Separator();
    ImGui::InputText("Filter", filter, sizeof(filter));
    FlushCommands();
    if (profiler)
        profiler->EndSample();
}

void EntityInspectorSystem::DrawEntityNode(KV::Entity entity, const char* name, bool multi,
                                           std::vector<ChildEntry>& children)
{
    // The node is drawn only when its first child is met, and then as a tree node; with no child
    // it is drawn as a plain row below.
    bool hasChildren = false;
    bool open = false;
    // Example: for root R and children [B(R), C(B), D(R)], B is found, R is drawn and B is erased.
    // Opening B draws it, finds C, erases C and draws it as a leaf. Back at R the walk restarts at
    // 0 and finds D.
    for (std::size_t i = 0; i < children.size();)
    {
        if (children[i].parent.parent != entity)
        {
            ++i;
            continue;
        }
        if (!hasChildren)
        {
            hasChildren = true;
            ImGui::PushID(static_cast<int>(entity.index));
            ImGui::PushID(static_cast<int>(entity.generation));
            if (ImGui::SmallButton("X"))
                entityManager->RemoveEntity(entity);
            ImGui::SameLine(0.0f, -1.0f);
            ImGuiTreeNodeFlags flags = ImGuiTreeNodeFlags_OpenOnArrow | ImGuiTreeNodeFlags_OpenOnDoubleClick;
            if (entityManager->HasComponent<KV::Selected>(entity))
                flags |= ImGuiTreeNodeFlags_Selected;
            // The "##node" label keeps the id fixed while name is only displayed; open is true
            // only while the node is expanded.
            open = ImGui::TreeNodeEx("##node", flags, "%s", name);
            DragSource(entity, name);
            DropTarget(entity);
            HandleClick(entity, multi);
        }
        // Copied before the erase, because the erase shifts the vector and the entry's name is
        // passed on. Each matching child is erased whether the node is open or not, so the
        // callers' walks do not meet it again.
        const ChildEntry child = children[i];
        children.erase(children.begin() + static_cast<std::ptrdiff_t>(i));
        if (open)
        {
            DrawEntityNode(child.entity, child.data.name, multi, children);
            // The walk below may have taken out entries before this place.
            i = 0;
        }
    }
    if (hasChildren)
    {
        if (open)
            ImGui::TreePop();
        ImGui::PopID();
        ImGui::PopID();
        return;
    }

    // Entities often share a name (all those named in one frame do): the id
    // keeps their rows, and so their drags, apart.
    ImGui::PushID(name);
    ImGui::PushID(static_cast<int>(entity.index));
    if (ImGui::SmallButton("X"))
        entityManager->RemoveEntity(entity);
    ImGui::SameLine(0.0f, -1.0f);
    if (ImGui::Selectable(name, entityManager->HasComponent<KV::Selected>(entity)))
    {
        if (!multi)
            DeselectAll();
        Select(entity);
    }
    // Also runs after Selectable, catching a left release or a right click; Select skips an entity
    // already selected, so both firing adds Selected once.
    HandleClick(entity, multi);
    DragSource(entity, name);
    DropTarget(entity);
    ImGui::PopID();
    ImGui::PopID();
}

void EntityInspectorSystem::HandleClick(KV::Entity entity, bool multi)
{
    // Selects on a left release or a right click over the last drawn item; without Ctrl the
    // earlier selection is dropped first.
    if (ImGui::IsItemHovered() &&
        (ImGui::IsMouseReleased(ImGuiMouseButton_Left) || ImGui::IsMouseClicked(ImGuiMouseButton_Right)))
    {
        if (!multi)
            DeselectAll();
        Select(entity);
    }
}

void EntityInspectorSystem::DragSource(KV::Entity entity, const char* name)
{
    if (!ImGui::BeginDragDropSource())
        return;
    dragEntity = entity;
    const std::uint64_t id = entity.Value();
    ImGui::SetDragDropPayload(kParentPayload, &id, sizeof(id));
    ImGui::TextUnformatted(name);
    ImGui::EndDragDropSource();
}

void EntityInspectorSystem::DropTarget(KV::Entity entity)
{
    if (!ImGui::BeginDragDropTarget())
        return;
    if (const ImGuiPayload* payload = ImGui::AcceptDragDropPayload(kParentPayload))
    {
        dragEntity = DroppedEntity(*payload);
        // A node never hangs from itself or from one of its own descendants.
        if (dragEntity != entity && entityManager->IsAlive(dragEntity) && entityManager->IsAlive(entity) &&
            !IsAncestor(entity, dragEntity))
        {
            // An entity that already has a Parent gets the new one set in place. Otherwise a
            // separate entity carrying an Attach of the target and the dragged entity is created.
            if (entityManager->HasComponent<Parent>(dragEntity))
                entityManager->SetComponent<Parent>(dragEntity, Parent(entity));
            else
                entityManager->CreateEntity(KV::COMPONENT::Attach(entity, dragEntity));
        }
    }
    ImGui::EndDragDropTarget();
}

void EntityInspectorSystem::DeselectAll()
{
    const std::vector<KV::Entity> selected = queries[SelectedQuery].GetEntities();
    for (const KV::Entity entity : selected)
        entityManager->RemoveComponent<KV::Selected>(entity);
}

void EntityInspectorSystem::Select(KV::Entity entity)
{
    if (entityManager->IsAlive(entity) && !entityManager->HasComponent<KV::Selected>(entity))
        entityManager->AddComponent<KV::Selected>(entity);
}

bool EntityInspectorSystem::IsAncestor(KV::Entity entity, KV::Entity candidate) const
{
    if (!entityManager->IsAlive(entity) || !entityManager->HasComponent<Parent>(entity))
        return false;
    // Example: for a chain D to C to B to A, IsAncestor(D, A) checks C, then B, then A and returns
    // true. DropTarget uses it to ask whether the dragged entity sits above the target.
    KV::Entity current = entityManager->GetComponent<Parent>(entity).parent;
    // Bounded by the number of entities, so a loop of Parent links ends.
    for (std::size_t steps = 0; steps <= allEntities.size(); ++steps)
    {
        if (current == candidate)
            return true;
        if (!entityManager->IsAlive(current) || !entityManager->HasComponent<Parent>(current))
            return false;
        current = entityManager->GetComponent<Parent>(current).parent;
    }
    return false;
}

} // namespace Engine
