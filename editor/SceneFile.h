// Writing the world's entities to a scene file for the editor's tools.
#pragma once

#include <string>

namespace KV {
class EntityManager;
class WorldCore;
}

namespace Editor {

// Writes every entity as the scene format (pretty-printed, four spaces a
// level) to the path, through a temporary file and a rename, so that a failed
// write leaves the file that was there intact. False when it cannot be written.
bool WriteSceneFile(KV::EntityManager& entities, const std::string& path);

// Replaces the world's entities by those of the scene file at the path. The
// world is cleared only once the file has been read and found to hold a
// scene: otherwise it is kept as it is, and the result says what stood in the
// way ("does not exist", "is not valid JSON (...)", "holds no scene", ...)
// for the caller's line. Empty when the world was replaced.
std::string ReplaceWorldWithScene(KV::WorldCore& world, const std::string& path);

// The camera the editor looks through, at the origin, 1280 x 720, created at
// once (not through a command buffer).
void CreateEditorCamera(KV::EntityManager& entities);

} // namespace Editor
