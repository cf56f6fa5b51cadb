// The editor's inspectors of the render components (registered under "Renderer"
// and "Camera" before main, with "Follow" for the follow tag). Each works on a
// copy of the selected entity's component and writes it back at once; an entity
// without the component shows nothing.
#pragma once

#include "kv/ecs/Entity.h"

namespace KV {

void RendererInspector(const Entity& entity);
void CameraInspector(const Entity& entity);

} // namespace KV
