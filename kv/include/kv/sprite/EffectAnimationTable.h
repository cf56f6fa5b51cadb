// Effect id (0 to 18) -> the factory that builds the effect entity's
// animation. The effect's texture is EffectTexturePaths under the same id. A
// constant table: readable before main, and an absent id gives no factory.
#pragma once

#include "kv/sprite/EffectAnimations.h"
#include "kv/sprite/LookupTable.h"

#include <array>
#include <cstdint>

namespace KV {

using EffectAnimationFactory = SpriteSheetAnimation (*)(std::uint8_t direction);

namespace detail {

inline constexpr std::array<TableEntry<std::uint8_t, EffectAnimationFactory>, 19> EffectAnimationEntries{{
    {0, &CreateBuffAnimation},
    {1, &CreateDamageAnimation},
    {2, &CreateDeathAnimation},
    {3, &CreateDebuffAnimation},
    {4, &CreateEnemySlashAnimation},
    {5, &CreateHealAnimation},
    {6, &CreateLanceAnimation},
    {7, &CreatePlayerSlashAnimation},
    {8, &CreatePlayerSlashAnimation},
    {9, &CreateBulletAnimation},
    {10, &CreatePlayerSlashAnimation},
    {11, &CreateBulletExplosionAnimation},
    {12, &CreateStunAnimation},
    {13, &CreateSummonAnimation},
    {14, &CreateBossDeathAnimation},
    {15, &CreateFireGroundAnimation},
    {16, &CreateFireballFallingAnimation},
    {17, &CreateSpikeStartAnimation},
    {18, &CreateSpikeAnimation},
}};

} // namespace detail

inline constexpr LookupTable<std::uint8_t, EffectAnimationFactory> EffectAnimationTable(
    detail::EffectAnimationEntries);

} // namespace KV
