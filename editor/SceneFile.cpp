/*
 * Saves and restores the world for the editor through scene files. Entities are serialized to
 * pretty JSON text held in memory, then written to the file in one call. When loading, a scene is
 * read in full before the world is cleared and rebuilt from it. The editor's own camera is created
 * as a tagged entity.
 */
#include "editor/SceneFile.h"

#include "kv/ecs/EntityManager.h"
#include "kv/ecs/Json.h"
#include "kv/ecs/WorldCore.h"
#include "kv/render/Camera.h"
#include "kv/render/CameraTags.h"
#include "kv/transform/LocalToWorld.h"
#include "kv/transform/MathConversions.h"
#include "kv/transform/Transform.h"
#include "kv/transform/WorldTransform.h"

#include "platform/Files.h"

#include <sstream>

namespace Editor {

bool WriteSceneFile(KV::EntityManager& entities, const std::string& path)
{
    std::ostringstream text;
    {
        // The stream and writer live in their own block, so they are gone before the text is
        // taken.
        KV::JsonOutputStream stream(text);
        KV::PrettyWriter writer(stream);
        writer.SetIndent(' ', 4);
        entities.Serialize(writer);
    }
    return platform::ReplaceFileText(path, text.str());
}

std::string ReplaceWorldWithScene(KV::WorldCore& world, const std::string& path)
{
    KV::JsonDocument scene;
    const std::string fault = world.ReadScene(path, scene);
    if (!fault.empty())
        return fault;
    world.Clear();
    world.GetSystem<KV::EntityManager>()->Deserialize(scene, path);
    return {};
}

void CreateEditorCamera(KV::EntityManager& entities)
{
    using namespace KV::COMPONENT;
    const WorldTransform world; // all zero
    Camera camera({0.0f, 0.0f, 0.0f}, Camera::Orthographic, false, 0, {0.0f, 0.0f, 1.0f, 1.0f}, -1.0f, 1.0f, 90.0f,
                  1280.0f, 720.0f);
    camera.Active = true;
    camera.View = KV::IdentityMatrix();
    camera.Projection = KV::IdentityMatrix();
    camera.ScreenView = KV::IdentityMatrix();
    // The EditorCamera tag is what the selection system's camera query looks for, and what its
    // picking query leaves out.
    entities.CreateEntity(Transform({0.0f, 0.0f, -1.0f}, {0.0f, 0.0f, 0.0f}, {1.0f, 1.0f, 1.0f}), world,
                          LocalToWorld(), TAG::EditorCamera(), camera);
}

} // namespace Editor
