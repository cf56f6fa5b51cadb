// Writing the world's entities to a scene file for the editor's tools.
#pragma once

#include <string>

namespace KV {
class EntityManager;
}

namespace Editor {

// Writes every entity as the scene format (pretty-printed, four spaces a
// level) to the path, through a temporary file and a rename, so that a failed
// write leaves the file that was there intact. False when it cannot be written.
bool WriteSceneFile(KV::EntityManager& entities, const std::string& path);

// The camera the editor looks through, at the origin, 1280 x 720, created at
// once (not through a command buffer).
void CreateEditorCamera(KV::EntityManager& entities);

} // namespace Editor
