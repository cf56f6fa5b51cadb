/*
 * Keeps a cursor entity in the world and draws each one as a textured sprite at the mouse after
 * the frame's other drawing. OnCreate registers the component or adds its pool to this world,
 * fetches the sprite shader and mesh, and builds two queries whose order must match the Query
 * enum. OnUpdate creates a 64 by 64 cursor whenever the cursor query is empty. OnPostRender places
 * every cursor at the mouse in the first current camera's world space, using only the cursor's
 * rotation and scale.
 */
#include "game/menus/CursorSystem.h"

#include "game/events/ChangeScene.h"
#include "game/menus/Cursor.h"

#include "kv/app/Input.h"
#include "kv/ecs/ComponentRegistry.h"
#include "kv/ecs/ComponentStore.h"
#include "kv/ecs/ComponentType.h"
#include "kv/ecs/Disabled.h"
#include "kv/ecs/EntityManager.h"
#include "kv/ecs/EventManager.h"
#include "kv/render/Camera.h"
#include "kv/render/CameraTags.h"
#include "kv/render/ResourceManager.h"
#include "kv/render/ScreenToWorld.h"
#include "kv/render/ShaderProgram.h"
#include "kv/render/Texture.h"
#include "kv/transform/Transform.h"

#include <GL/glew.h>
#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtc/type_ptr.hpp>
#define GLM_ENABLE_EXPERIMENTAL
#include <glm/gtx/euler_angles.hpp>

using namespace KV;
using namespace KV::COMPONENT;
using namespace KV::COMPONENT::TAG;

namespace {

constexpr const char* kVertexShader = "Resources\\Shaders\\PositionTexColorVertexShader.vs";
constexpr const char* kFragmentShader = "Resources\\Shaders\\TexColorFragmentShader.fs";
constexpr const char* kBlankTexture = "Resources\\KV\\Blank.png";

// glGetUniformLocation gives -1 for a name the program lacks, so that uniform is skipped rather
// than set.
void SetUniform(GLuint program, const char* name, auto&& set)
{
    const GLint location = glGetUniformLocation(program, name);
    if (location >= 0)
        set(location);
}

} // namespace

void CursorSystem::OnCreate(std::uint32_t /*capacity*/)
{
    // One registry entry for the process, one pool for each world.
    if (ComponentRegistry::IndexOf<Cursor>() < 0)
        entityManager->RegisterComponent<Cursor>(ComponentForm::NotSaved);
    else if (!entityManager->GetComponentStore().FindPool(ComponentRegistry::IndexOf<Cursor>()))
        entityManager->GetComponentStore().CreatePool<Cursor>();
    eventManager->Subscribe(this, &CursorSystem::OnChangeScene);
    // If no program is returned, OnPostRender draws nothing.
    _program = ResourceManager::Instance().GetShaderProgram(kVertexShader, kFragmentShader);
    _spriteVao = ResourceManager::Instance().GetMeshVao("Sprite");
    // Cleared first so CameraQuery stays 0 and CursorQuery stays 1 when OnCreate runs again.
    queries.clear();
    queries.push_back(EntityQuery{With<Camera>(), With<CurrentCamera>(), Without<EditorCamera>(), Without<Disabled>()});
    queries.push_back(EntityQuery{With<Transform>(), With<Cursor>(), Without<Disabled>()});
}

// Does nothing: after a scene change the empty cursor query is enough for OnUpdate to make a new
// cursor.
void CursorSystem::OnChangeScene(::EVENT::ChangeScene* /*event*/) {}

void CursorSystem::OnUpdate()
{
    // The query lists the entities of its last refresh, so a cursor made here shows up only after
    // the next refresh.
    if (!queries[CursorQuery].GetEntities().empty())
        return;
    // Its position is never read when drawing; only the zero rotation and the 64 by 64 scale shape
    // the sprite.
    entityManager->CreateEntity<Cursor, Transform>(
        Cursor(CursorTexture), Transform({0.0f, 0.0f, 1.0f}, {0.0f, 0.0f, 0.0f}, {64.0f, 64.0f, 0.0f}));
}

void CursorSystem::OnPostRender()
{
    const EntityQuery& cameraQuery = queries[CameraQuery];
    const EntityQuery& cursorQuery = queries[CursorQuery];
    if (!IsDrawing() || cameraQuery.GetEntities().empty() || cursorQuery.GetEntities().empty() || !_program)
        return;
    const std::vector<Camera> cameras = cameraQuery.GetComponents<Camera>();
    // Only the first matching camera is used, and if it is inactive no cursor is drawn this pass.
    if (cameras.empty() || !cameras.front().Active)
        return;
    const Camera& camera = cameras.front();
    const glm::mat4 viewProjection = camera.GetProjectionMatrix() * camera.GetViewMatrix();

    _program->Use();
    glBindVertexArray(_spriteVao);
    const GLuint program = _program->GetId();
    const std::vector<Cursor> cursors = cursorQuery.GetComponents<Cursor>();
    const std::vector<Transform> transforms = cursorQuery.GetComponents<Transform>();
    for (std::size_t i = 0; i < cursors.size() && i < transforms.size(); ++i) {
        const Transform& transform = transforms[i];
        // Every cursor is placed at the same mouse point.
        const MouseState mouse = GetMouseSnapshot();
        const KMFLOAT2 point = ScreenToWorld(camera, static_cast<float>(mouse.x), static_cast<float>(mouse.y));
        // Placed like a sprite at (point.x, point.y) on depth 0.
        const glm::mat4 model =
            glm::translate(glm::mat4(1.0f), {-point.x, point.y, 0.0f}) *
            glm::eulerAngleYXZ(transform.rotation.y, transform.rotation.x, -transform.rotation.z) *
            glm::scale(glm::mat4(1.0f), {transform.scale.x, transform.scale.y, transform.scale.z});
        const glm::mat4 mvp = viewProjection * model;
        SetUniform(program, "mvp", [&](GLint at) { glUniformMatrix4fv(at, 1, GL_FALSE, glm::value_ptr(mvp)); });
        SetUniform(program, "src", [](GLint at) { glUniform4f(at, 0.0f, 0.0f, 1.0f, 1.0f); });
        SetUniform(program, "alpha", [](GLint at) { glUniform1f(at, 1.0f); });
        // The sprite program multiplies by "color", which is zero until set.
        SetUniform(program, "color", [](GLint at) { glUniform4f(at, 1.0f, 1.0f, 1.0f, 1.0f); });

        // An empty path, or a path the cache cannot give, falls back to the blank picture.
        const Texture* texture = cursors[i].Texture[0] != '\0'
                                     ? ResourceManager::Instance().GetTexture(cursors[i].Texture)
                                     : nullptr;
        if (!texture)
            texture = ResourceManager::Instance().GetTexture(kBlankTexture);
        // With no picture at all there is nothing sensible to draw.
        if (!texture)
            continue;
        glBindTexture(GL_TEXTURE_2D, texture->GetId());
        glDrawArrays(GL_TRIANGLES, 0, 6);
    }
}

// Folds in the mouse position, the shader and mesh ids, the cursor count and each cursor's path,
// rotation and scale. The position is left out because drawing ignores it. Always returns true.
bool CursorSystem::FingerprintFrame(Fingerprint& print)
{
    const MouseState mouse = GetMouseSnapshot();
    print.Add(mouse.x);
    print.Add(mouse.y);
    print.Add(_program ? _program->GetId() : 0u);
    print.Add(_spriteVao);
    EntityQuery& cursorQuery = queries[CursorQuery];
    // Refreshed so the count reflects the cursors present now, not those at the query's last
    // refresh.
    entityManager->RefreshQuery(cursorQuery);
    const std::vector<Cursor> cursors = cursorQuery.GetComponents<Cursor>();
    const std::vector<Transform> transforms = cursorQuery.GetComponents<Transform>();
    print.Add(cursors.size());
    for (std::size_t i = 0; i < cursors.size() && i < transforms.size(); ++i) {
        print.AddText(cursors[i].Texture, Cursor::TextSize);
        print.Add(transforms[i].rotation);
        print.Add(transforms[i].scale);
    }
    return true;
}
