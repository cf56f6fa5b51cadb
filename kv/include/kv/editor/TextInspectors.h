// The editor's inspector of the Font component (registered under "Font" before
// main). It works on a copy of the entity's Font and writes it back at once;
// an entity without a Font shows nothing.
#pragma once

#include "kv/ecs/Entity.h"

namespace KV {

void FontInspector(const Entity& entity);

} // namespace KV
