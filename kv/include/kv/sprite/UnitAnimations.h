// The animation sets of every unit kind: four clips (right, left, up, down) for
// each animation state the kind uses, named from AnimationStateNames and cut
// for the texture of the action that plays them. Player sheets face right, so
// the player builders mirror the left-facing clips; enemy and boss sheets face
// left, so theirs mirror the right-facing clips. Stateless: every call returns
// an equal list, which the caller appends to a unit's own sheet.
#pragma once

#include "kv/sprite/SpriteClip.h"

#include <vector>

namespace KV {

std::vector<SpriteClip> BuildPlayerWarriorAnimations();
std::vector<SpriteClip> BuildPlayerCrossbowManAnimations();
std::vector<SpriteClip> BuildEnemyWarriorAnimations();
std::vector<SpriteClip> BuildEnemyHealerAnimations();
std::vector<SpriteClip> BuildEnemyCrossbowManAnimations();
std::vector<SpriteClip> BuildEnemyCavalryAnimations();
std::vector<SpriteClip> BuildBossAnimations();

} // namespace KV
