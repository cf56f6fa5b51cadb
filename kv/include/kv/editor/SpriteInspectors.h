// The editor's inspector of sprite-sheet animations, registered before main
// under "Sprite Sheet Animation". It works on a copy of the entity's component
// and writes it back at the end; clip edits go straight into the clip library,
// so every component naming the sheet sees them.
#pragma once

#include "kv/ecs/Entity.h"

namespace KV {

void SpriteSheetAnimationInspector(const Entity& entity);

} // namespace KV
