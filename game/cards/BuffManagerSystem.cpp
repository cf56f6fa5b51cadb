/*
 * Turns buff and hover events into sprites hung on units. Adding a buff creates an icon entity,
 * parents it through a separate Attach request entity and re-lays the unit's row. Removing a buff
 * destroys the first icon with a matching texture and re-lays the rest. Hover events create or
 * remove a marker sprite with a looping ground animation. Each update drops markers whose unit's
 * AIData reports it dead. A scene change empties both lists without removing any entity.
 */
#include "game/cards/BuffManagerSystem.h"

#include "game/cards/AddFeedBack.h"
#include "game/cards/AddHoverOver.h"
#include "game/cards/RemoveFeedBack.h"
#include "game/cards/RemoveHoverOver.h"
#include "game/events/ChangeScene.h"

#include "kv/board/AIData.h"
#include "kv/ecs/EntityManager.h"
#include "kv/ecs/EventManager.h"
#include "kv/render/Renderer.h"
#include "kv/sprite/EffectAnimations.h"
#include "kv/sprite/SpriteSheetAnimation.h"
#include "kv/transform/Attach.h"
#include "kv/transform/LocalToWorld.h"
#include "kv/transform/Transform.h"
#include "kv/transform/WorldTransform.h"

#include <algorithm>
#include <cstring>

using namespace KV;
using namespace KV::COMPONENT;

namespace {

// Every sprite here is built with the same arguments apart from the texture.
Renderer SpriteRenderer(const char* texture)
{
    return Renderer(texture, 1.0f, Renderer::DefaultVertexShader, Renderer::DefaultFragmentShader, "Sprite",
                    Renderer::Triangles, true);
}

// The local scale that composes with the unit's scale to `size`; a unit of
// zero scale shows nothing either way, and no infinity is stored.
float Inverse(float size, float unitScale)
{
    // Example: a 30-unit icon on a unit of x scale 2 gets local x scale 15.
    return unitScale == 0.0f ? size : size / unitScale;
}

} // namespace

void BuffManagerSystem::OnCreate(std::uint32_t)
{
    eventManager->Subscribe(this, &BuffManagerSystem::OnAddFeedBack);
    eventManager->Subscribe(this, &BuffManagerSystem::OnRemoveFeedBack);
    eventManager->Subscribe(this, &BuffManagerSystem::OnAddHoverOver);
    eventManager->Subscribe(this, &BuffManagerSystem::OnRemoveHoverOver);
    eventManager->Subscribe(this, &BuffManagerSystem::OnChangeScene);
}

void BuffManagerSystem::OnChangeScene(::EVENT::ChangeScene*)
{
    // Only the records go; the icon and marker entities are not removed here.
    feedbackIcons.clear();
    selectionMarkers.clear();
}

std::vector<Entity>* BuffManagerSystem::FindIcons(Entity unit)
{
    for (UnitIcons& record : feedbackIcons)
        if (record.unit == unit)
            return &record.icons;
    return nullptr;
}

std::vector<Entity> BuffManagerSystem::GetIcons(Entity unit) const
{
    for (const UnitIcons& record : feedbackIcons)
        if (record.unit == unit)
            return record.icons;
    return {};
}

void BuffManagerSystem::OnAddFeedBack(AddFeedBack* event)
{
    const Entity unit = event->entity;
    // The record is made before the checks below, so a refused icon still leaves the unit with an
    // empty row.
    std::vector<Entity>* icons = FindIcons(unit);
    if (!icons)
    {
        feedbackIcons.push_back(UnitIcons{unit, {}});
        icons = &feedbackIcons.back().icons;
    }
    // Without a Transform the unit's scale can't be read; without a texture path there is nothing
    // to draw.
    if (!entityManager->HasComponent<Transform>(unit) || !event->icon)
        return;
    const KMFLOAT3 u = entityManager->GetComponent<Transform>(unit).scale;
    // The scale cancels the unit's own, so the icon shows at 30 units whatever the unit's size.
    const Entity icon = entityManager->CreateEntity(
        Transform({IconCentreX, IconY, IconZ}, {0.0f, 0.0f, 0.0f},
                  {Inverse(IconSize, u.x), Inverse(IconSize, u.y), 0.0f}),
        SpriteRenderer(event->icon));
    if (icon == InvalidEntity)
        return;
    icons->push_back(icon);
    // Parenting is requested through a new entity carrying Attach, not by a component on the icon
    // itself.
    entityManager->CreateEntity(Attach(unit, icon));
    LayOutIcons(unit);
}

void BuffManagerSystem::LayOutIcons(Entity unit)
{
    // New positions go through the command buffer rather than being set directly on the icons.
    const std::vector<Entity> icons = GetIcons(unit);
    const std::size_t n = icons.size();
    if (n == 0)
        return;
    // Centres the row on x 5. Example: with 3 icons, start is 5 - 2 * 30 * 0.5 = -25, giving x
    // -25, 5 and 35; a single icon sits at 5.
    const float start = n == 1 ? IconCentreX : IconCentreX - static_cast<float>(n - 1) * IconSize * 0.5f;
    for (std::size_t i = 0; i < n; ++i)
    {
        Transform t = entityManager->GetComponent<Transform>(icons[i]);
        // z becomes 0 here, replacing the 0.2 given at creation.
        t.position = {start + static_cast<float>(i) * IconSize, IconY, 0.0f};
        commands.SetComponent(icons[i], t);
    }
}

void BuffManagerSystem::OnRemoveFeedBack(RemoveFeedBack* event)
{
    std::vector<Entity>* icons = FindIcons(event->entity);
    if (!icons)
        return;
    if (event->icon)
    {
        // Matches by the texture's text, not its pointer, so any equal path finds the icon; only
        // the first match is removed.
        const auto found = std::find_if(icons->begin(), icons->end(), [&](Entity icon) {
            return entityManager->HasComponent<Renderer>(icon) &&
                   std::strcmp(entityManager->GetComponent<Renderer>(icon).texture, event->icon) == 0;
        });
        if (found != icons->end())
        {
            entityManager->RemoveEntity(*found);
            icons->erase(found);
        }
    }
    // The row is re-laid even when nothing was removed or the event named no texture.
    LayOutIcons(event->entity);
}

void BuffManagerSystem::OnAddHoverOver(AddHoverOver* event)
{
    const Entity unit = event->entity;
    // The marker's scale cancels the unit's, as with icons, so it shows at 128 units.
    const KMFLOAT3 u = entityManager->GetComponent<Transform>(unit).scale;
    const Entity marker = entityManager->CreateEntity(
        Transform({0.0f, MarkerY, MarkerZ}, {0.0f, 0.0f, 0.0f},
                  {Inverse(MarkerSize, u.x), Inverse(MarkerSize, u.y), 0.0f}),
        WorldTransform({0.0f, 0.0f, 0.0f}, {0.0f, 0.0f, 0.0f}, {0.0f, 0.0f, 0.0f}), LocalToWorld(),
        SpriteRenderer(MarkerTexture), CreateFireGroundShortLoopAnimation());
    if (marker == InvalidEntity)
        return;
    selectionMarkers.push_back(SelectionMarker{unit, marker});
    entityManager->CreateEntity(Attach(unit, marker));
}

void BuffManagerSystem::OnRemoveHoverOver(RemoveHoverOver* event)
{
    const auto found = std::find_if(selectionMarkers.begin(), selectionMarkers.end(),
                                    [&](const SelectionMarker& record) { return record.unit == event->entity; });
    if (found == selectionMarkers.end())
        return;
    // Only the first record for this unit is removed.
    entityManager->RemoveEntity(found->marker);
    selectionMarkers.erase(found);
}

void BuffManagerSystem::OnUpdate()
{
    for (std::size_t i = 0; i < selectionMarkers.size();)
    {
        const Entity unit = selectionMarkers[i].unit;
        // A unit without AIData keeps its marker here.
        if (entityManager->HasComponent<AIData>(unit) && entityManager->GetComponent<AIData>(unit).IsDead)
        {
            entityManager->RemoveEntity(selectionMarkers[i].marker);
            selectionMarkers.erase(selectionMarkers.begin() + static_cast<std::ptrdiff_t>(i));
            // i stays put after an erase, because the next record has moved into slot i.
            continue;
        }
        ++i;
    }
}
