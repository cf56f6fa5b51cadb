// Factories of the effect animations. Each call makes a new sheet holding one
// clip and returns a component that plays it from its first frame. The
// direction is the facing of the unit the effect belongs to (0 up, 1 down,
// 2 left, 3 right); it decides whether the cells are mirrored.
#pragma once

#include "kv/sprite/SpriteSheetAnimation.h"

#include <cstdint>

namespace KV {

using COMPONENT::SpriteSheetAnimation;

SpriteSheetAnimation CreateBuffAnimation(std::uint8_t direction);
SpriteSheetAnimation CreateDamageAnimation(std::uint8_t direction);
SpriteSheetAnimation CreateDeathAnimation(std::uint8_t direction);
SpriteSheetAnimation CreateDebuffAnimation(std::uint8_t direction);
// Drawn as a slash to the right: mirrored unless the direction is 3.
SpriteSheetAnimation CreateEnemySlashAnimation(std::uint8_t direction);
SpriteSheetAnimation CreateHealAnimation(std::uint8_t direction);
// Drawn as a thrust to the left: mirrored unless the direction is 2.
SpriteSheetAnimation CreateLanceAnimation(std::uint8_t direction);
SpriteSheetAnimation CreatePlayerSlashAnimation(std::uint8_t direction);
SpriteSheetAnimation CreateBulletAnimation(std::uint8_t direction);
SpriteSheetAnimation CreateBulletExplosionAnimation(std::uint8_t direction);
SpriteSheetAnimation CreateStunAnimation(std::uint8_t direction);
SpriteSheetAnimation CreateSummonAnimation(std::uint8_t direction);
SpriteSheetAnimation CreateBossDeathAnimation(std::uint8_t direction);
// The next three ignore the direction; they are never mirrored.
SpriteSheetAnimation CreateFireGroundAnimation(std::uint8_t direction);
SpriteSheetAnimation CreateFireballFallingAnimation(std::uint8_t direction);
SpriteSheetAnimation CreateSpikeStartAnimation(std::uint8_t direction);
SpriteSheetAnimation CreateSpikeAnimation(std::uint8_t direction);
// Looping variants of the burning ground, for the terrain preview and the
// unit selection marker.
SpriteSheetAnimation CreateFireGroundLoopAnimation();
SpriteSheetAnimation CreateFireGroundShortLoopAnimation();
// "Node Active": seven cells of a 4 x 2 grid, looping.
SpriteSheetAnimation CreateNodeActiveAnimation();

} // namespace KV
