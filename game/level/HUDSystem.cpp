/*
 * Keeps a HUD panel for each non-boss unit and matches panels to units through hudEntries. Each
 * step walks the units that have Stats and CharacterData. A unit with no entry gets a panel if its
 * health is above 0, and a unit at 0 or below loses its elements. Otherwise the health fill is
 * resized from current over base health. A panel is a root frame attached to the unit, with four
 * sprites attached to that root.
 */
#include "game/level/HUDSystem.h"

#include "game/level/BossTag.h"

#include "kv/board/CharacterData.h"
#include "kv/board/Stats.h"
#include "kv/board/UnitTypes.h"
#include "kv/ecs/ComponentType.h"
#include "kv/ecs/EntityManager.h"
#include "kv/render/DrawDepth.h"
#include "kv/render/Renderer.h"
#include "kv/transform/Attach.h"
#include "kv/transform/Transform.h"

#include <algorithm>

using namespace KV;
using namespace KV::COMPONENT;

namespace {

constexpr float kFrameWidth = 48.0f;
constexpr float kFrameHeight = 155.0f;
constexpr float kBarScaleX = 0.3958333f;   // 19 / 48
constexpr float kIconScaleY = 0.3096774f;  // 48 / 155

// Class 0 is melee, 1 and 2 share the ranged icon, and 3 is cavalry; any other class gets an empty
// texture path.
const char* ClassIcon(std::uint8_t classType)
{
    switch (classType) {
    case 0: return "Resources\\Textures\\HUD\\Melee.dds";
    case 1:
    case 2: return "Resources\\Textures\\HUD\\Ranged.dds";
    case 3: return "Resources\\Textures\\HUD\\Cavalry.dds";
    default: return "";
    }
}

// A unit of scale 0 would give an infinite frame; it is drawn as if of scale 1.
float Divisor(float scale) { return scale != 0.0f ? scale : 1.0f; }

} // namespace

void HUDSystem::OnCreate(std::uint32_t)
{
    queries.push_back(EntityQuery{With<Stats>(), With<CharacterData>(), Without<BossTag>()});
}

Entity HUDSystem::AddElement(Entity parent, const char* texture, float x, float y, float z, float scaleX,
                             float scaleY)
{
    // The element gets its components at once, but its Attach request goes through commands, so it
    // is parented only when the commands are flushed.
    const Entity element = entityManager->CreateEntity();
    entityManager->AddComponent(element, Transform({x, y, z}, {0.0f, 0.0f, 0.0f}, {scaleX, scaleY, 1.0f}));
    entityManager->AddComponent(element, Renderer(texture, 1.0f, Renderer::DefaultVertexShader,
                                                  Renderer::DefaultFragmentShader, "Sprite", Renderer::Triangles,
                                                  true));
    const Entity request = entityManager->CreateEntity();
    commands.AddComponent(request, Attach(parent, element));
    return element;
}

HudEntry HUDSystem::BuildPanel(Entity unit)
{
    const Transform unitTransform = entityManager->GetComponent<Transform>(unit);
    const CharacterData character = entityManager->GetComponent<CharacterData>(unit);
    // Any faction other than the player's counts as enemy. Its panel sits 60 units to the unit's
    // right and uses the enemy health textures; a player's panel sits 60 to the left.
    const bool enemy = character.FractionType != ToByte(FractionType::Player);

    HudEntry entry{};
    entry.unit = unit;
    // Dividing by the unit's scale offsets it: a unit of scale 2 gives a root of 24 × 77.5 before
    // the halving below, and one of scale 1 gives 48 × 155.
    entry.root = AddElement(unit, "Resources\\Textures\\HUD\\HUD.dds", enemy ? 60.0f : -60.0f, 60.0f,
                            DrawDepth::HudPanelRaise,
                            kFrameWidth / Divisor(unitTransform.scale.x),
                            kFrameHeight / Divisor(unitTransform.scale.y));
    // Child depths put the backs at -0.02, the fill at -0.01 and the icon at 0.01, which sets
    // their order within the panel.
    entry.energyBack = AddElement(entry.root, "Resources\\Textures\\HUD\\EnergyBack.dds", 5.25f, kFillY, -0.02f,
                                  kBarScaleX, kFillScaleY);
    entry.healthBack = AddElement(entry.root,
                                  enemy ? "Resources\\Textures\\HUD\\EnemyHealthBack.dds"
                                        : "Resources\\Textures\\HUD\\PlayerHealthBack.dds",
                                  -2.25f, kFillY, -0.02f, kBarScaleX, kFillScaleY);
    entry.healthFill = AddElement(entry.root,
                                  enemy ? "Resources\\Textures\\HUD\\EnemyHealthFill.dds"
                                        : "Resources\\Textures\\HUD\\PlayerHealthFill.dds",
                                  -2.25f, kFillY, -0.01f, kBarScaleX, kFillScaleY);
    entry.classIcon =
        AddElement(entry.root, ClassIcon(character.ClassType), 1.0f, -26.5f, 0.01f, 1.0f, kIconScaleY);

    // The root is halved only after its children exist; the children keep the scales they were
    // given.
    Transform root = entityManager->GetComponent<Transform>(entry.root);
    root.scale.x *= 0.5f;
    root.scale.y *= 0.5f;
    entityManager->SetComponent(entry.root, root);
    return entry;
}

// The entry stays in hudEntries, so a unit still in the query at 0 health comes back here every
// step, and IsAlive skips the elements already gone.
void HUDSystem::RemovePanel(const HudEntry& entry)
{
    // Nothing removes the children of a removed parent: each element goes
    // itself. Ids already gone are ignored by the store.
    for (const Entity element : {entry.classIcon, entry.healthFill, entry.healthBack, entry.energyBack, entry.root})
        if (entityManager->IsAlive(element))
            entityManager->RemoveEntity(element);
}

void HUDSystem::OnUpdate()
{
    EntityQuery& units = queries[0];
    const std::vector<Entity> ids = units.GetEntities();
    const std::vector<Stats> stats = units.GetComponents<Stats>();

    // stats is read by the same index as ids, so both lists must come from the same query in the
    // same order.
    for (std::size_t i = 0; i < ids.size(); ++i) {
        const float current = stats[i].CurrentHealth;
        const float base = stats[i].BaseHealth;
        // A linear search for each unit; an entry is matched by its unit id alone.
        const auto found = std::find_if(hudEntries.begin(), hudEntries.end(),
                                        [&](const HudEntry& entry) { return entry.unit == ids[i]; });
        if (found == hudEntries.end()) {
            if (current > 0.0f)
                hudEntries.push_back(BuildPanel(ids[i]));
            continue;
        }
        if (current <= 0.0f) {
            RemovePanel(*found);
            continue;
        }
        // A removed panel leaves its entry behind. Once the fill is gone the unit is skipped, and
        // no new panel is built even if its health rises again.
        if (!entityManager->IsAlive(found->healthFill))
            continue;
        // A unit without health to lose shows an empty bar.
        const float ratio = base > 0.0f ? current / base : 0.0f;
        Transform fill = entityManager->GetComponent<Transform>(found->healthFill);
        // Example: 30 of 120 health gives 0.25, so the fill's scale is about 0.189 and its centre
        // drops to 7.5 − 0.75 × 23 = −9.75. A full bar sits at 7.5 and an empty one at −15.5.
        fill.scale.y = ratio * kFillScaleY;
        fill.position.y = kFillY - (1.0f - ratio) * kFillDrop;
        // Written through commands, so the new size shows only after the next flush.
        commands.SetComponent(found->healthFill, fill);
    }
}
