/*
 * Gathers the texture names a level can need and loads them before play. Collect builds a list of
 * distinct (side, class) pairs from the units already on the board and from every spawner, which
 * always counts as an enemy. If an enemy healer is among them, it adds the classes in kSummoned.
 * It then takes every texture listed for each pair's class and appends every effect texture. Load
 * hands that list to the cache's prefetch and then requests each name in the same order.
 */
#include "game/level/LevelTextureWarmup.h"

#include "game/level/SpawnerComponent.h"

#include "kv/board/CharacterData.h"
#include "kv/board/UnitTypes.h"
#include "kv/ecs/ComponentRegistry.h"
#include "kv/ecs/ComponentType.h"
#include "kv/ecs/EntityManager.h"
#include "kv/ecs/EntityQuery.h"
#include "kv/render/ResourceManager.h"
#include "kv/sprite/AssetTables.h"

#include <algorithm>
#include <set>
#include <utility>

namespace LevelTextureWarmup {

namespace {

using KV::ClassType;
using KV::FractionType;
using KV::ToByte;

// What a healer's summon may bring.
constexpr ClassType kSummoned[] = {ClassType::Warrior, ClassType::Cavalry, ClassType::CrossbowMan};

// Only the first occurrence is kept, so the list holds each name once in the order it was first
// met, and empty names are dropped.
void AddName(std::vector<std::string>& names, std::string_view name)
{
    if (!name.empty() && std::find(names.begin(), names.end(), name) == names.end())
        names.emplace_back(name);
}

} // namespace

std::vector<std::string> Collect(KV::EntityManager& entities)
{
    // (side, class) pairs, in the order met.
    std::vector<std::pair<std::uint8_t, std::uint8_t>> units;
    const auto addUnit = [&](std::uint8_t fraction, std::uint8_t classType) {
        const std::pair<std::uint8_t, std::uint8_t> unit{fraction, classType};
        if (std::find(units.begin(), units.end(), unit) == units.end())
            units.push_back(unit);
    };

    // Each source is queried only when the registry has an index for its component type; otherwise
    // that source adds nothing, as in a scene without spawners.
    if (KV::ComponentRegistry::IndexOf<KV::COMPONENT::CharacterData>() >= 0) {
        KV::EntityQuery onBoard{KV::With<KV::COMPONENT::CharacterData>()};
        entities.RefreshQuery(onBoard);
        for (const KV::COMPONENT::CharacterData& unit : onBoard.GetComponents<KV::COMPONENT::CharacterData>())
            addUnit(unit.FractionType, unit.ClassType);
    }
    if (KV::ComponentRegistry::IndexOf<SpawnerComponent>() >= 0) {
        KV::EntityQuery spawners{KV::With<SpawnerComponent>()};
        entities.RefreshQuery(spawners);
        for (const SpawnerComponent& spawner : spawners.GetComponents<SpawnerComponent>())
            addUnit(ToByte(FractionType::Enemy), spawner.ClassType);
    }
    // This check runs after both sources, so a healer counts whether it stands on the board or
    // comes from a spawner; summoned classes already present are not added twice.
    const std::pair<std::uint8_t, std::uint8_t> enemyHealer{ToByte(FractionType::Enemy), ToByte(ClassType::Healer)};
    if (std::find(units.begin(), units.end(), enemyHealer) != units.end())
        for (const ClassType summoned : kSummoned)
            addUnit(ToByte(FractionType::Enemy), ToByte(summoned));

    std::vector<std::string> names;
    // The table is indexed by side, and each entry's key pairs a class with an action, so every
    // action texture of the class is taken.
    for (const auto& [fraction, classType] : units)
        for (const auto& entry : KV::CharacterTexturePaths[fraction])
            if (entry.key.first == classType)
                AddName(names, entry.value);
    // Effect textures are added whatever units the level has.
    for (const auto& entry : KV::EffectTexturePaths)
        AddName(names, entry.value);
    return names;
}

void Load(KV::EntityManager& entities)
{
    const std::vector<std::string> names = Collect(entities);
    KV::ResourceManager& resources = KV::ResourceManager::Instance();
    resources.GetTextureCache().Prefetch(names);
    for (const std::string& name : names)
        resources.GetTexture(name);
}

} // namespace LevelTextureWarmup
