/*
 * Lets the editor pick entities with the mouse through the editor camera. A click selects the
 * topmost entity under the pointer, and a drag past a threshold selects every entity whose box
 * touches the rectangle, drawn translucent green while the drag lasts. OnUpdate compares the left
 * button with last frame's snapshot and keeps the drag's two world points, which OnPostRender
 * reads to draw. Selection changes go through the command buffer as added or removed Selected
 * components. The four queries OnCreate builds are read by index, so their order there fixes the
 * constants below.
 */
#include "editor/SelectionSystem.h"

#include "editor/ImGuiPointer.h"
#include "editor/TransformFrameSystem.h"

#include "kv/app/Input.h"
#include "kv/ecs/ComponentType.h"
#include "kv/ecs/Selected.h"
#include "kv/ecs/WorldCore.h"
#include "kv/render/Camera.h"
#include "kv/render/CameraTags.h"
#include "kv/render/ResourceManager.h"
#include "kv/render/ScreenToWorld.h"
#include "kv/render/ShaderProgram.h"
#include "kv/transform/WorldTransform.h"

#include <GL/glew.h>
#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtc/type_ptr.hpp>

#include <algorithm>
#include <cfloat>
#include <cmath>
#include <vector>

using KV::Entity;
using KV::KMFLOAT3;
using KV::COMPONENT::Camera;
using KV::COMPONENT::WorldTransform;
using KV::COMPONENT::TAG::CurrentCamera;
using KV::COMPONENT::TAG::EditorCamera;

namespace {

// These are indices into queries, in the order OnCreate emplaces them; reordering either side
// makes each lookup read the wrong set.
constexpr std::size_t kPickable = 0;
constexpr std::size_t kSelection = 1;
constexpr std::size_t kEditorCameras = 2;
constexpr std::size_t kDrawnCamera = 3;
constexpr std::uint64_t kLeftButton = 1; // MK_LBUTTON
constexpr GLsizei kPlaneVertices = 6;

// Position +- half the scale in x and y, edges included.
struct PickBox
{
    float left, right, bottom, top;
};

// fabs keeps left <= right for mirrored scales: position.x 10 with scale.x -4 gives 8 to 12.
PickBox BoxOf(const WorldTransform& transform)
{
    const float halfWidth = std::fabs(transform.scale.x) * 0.5f;
    const float halfHeight = std::fabs(transform.scale.y) * 0.5f;
    return {transform.position.x - halfWidth, transform.position.x + halfWidth, transform.position.y - halfHeight,
            transform.position.y + halfHeight};
}

bool Contains(const std::vector<Entity>& list, Entity entity)
{
    return std::find(list.begin(), list.end(), entity) != list.end();
}

} // namespace

// Seeding the previous snapshot with the current one keeps a button already held at creation from
// counting as a new press.
SelectionSystem::SelectionSystem() : previousMouse(KV::GetMouseSnapshot()) {}

void SelectionSystem::OnCreate(std::uint32_t)
{
    group = 3;
    priority = 0;
    // Editor cameras are left out of picking, so a click never selects the camera being looked
    // through.
    queries.emplace_back(KV::EntityQuery{KV::With<WorldTransform>(), KV::Without<EditorCamera>()});
    queries.emplace_back(KV::EntityQuery{KV::With<KV::Selected>()});
    queries.emplace_back(KV::EntityQuery{KV::With<Camera>(), KV::With<EditorCamera>()});
    queries.emplace_back(KV::EntityQuery{KV::With<Camera>(), KV::With<CurrentCamera>()});

    KV::ResourceManager& resources = KV::ResourceManager::Instance();
    // If the shaders do not link, program stays 0 and OnPostRender draws nothing.
    if (const KV::ShaderProgram* linked = resources.GetShaderProgram(kVertexShader, kFragmentShader))
        program = linked->GetId();
    planeVao = resources.GetMeshVao("Plane");
}

void SelectionSystem::OnUpdate()
{
    const std::vector<Camera> cameras = queries[kEditorCameras].GetComponents<Camera>();
    // When the first editor camera is not active, as while the game's cameras are looked through,
    // nothing is picked and the drag state is left as it is.
    if (cameras.empty() || !cameras.front().Active)
        return;
    // A transform handle being dragged owns the mouse. A selection drag
    // begun by the same press is dropped, so that the handle's release is
    // not taken for a click here.
    if (const TransformFrameSystem* frame = world->GetSystem<TransformFrameSystem>())
        if (frame->IsDragging()) {
            dragging = false;
            return;
        }
    // A drag is dropped in any frame the pointer is over ImGui, so releasing there selects
    // nothing.
    if (editor::PointerOverImGuiWindow() || editor::ImGuiWantsMouse())
        dragging = false;
    if (queries[kPickable].GetEntities().empty())
        return;

    const KV::MouseState mouse = KV::GetMouseSnapshot();
    if (mouse.IsButtonDown(kLeftButton)) {
        const bool pressedNow = previousMouse.IsButtonUp(kLeftButton);
        // With several editor cameras, each one overwrites the points, so the last camera's
        // mapping stands.
        for (const Camera& camera : cameras) {
            const KV::KMFLOAT2 p =
                KV::ScreenToWorld(camera, static_cast<float>(mouse.x), static_cast<float>(mouse.y));
            if (pressedNow) {
                dragStart = dragEnd = KMFLOAT3(p.x, p.y, 0.0f);
                dragging = true;
            } else {
                dragEnd = KMFLOAT3(p.x, p.y, 0.0f);
            }
        }
    } else if (dragging) {
        dragging = false;
        // Either axis reaching the threshold makes the drag a rectangle; otherwise it is a click,
        // picked at the release position.
        if (std::fabs(dragEnd.x - dragStart.x) >= kRectangleThreshold ||
            std::fabs(dragEnd.y - dragStart.y) >= kRectangleThreshold)
            SelectInRectangle();
        else
            SelectAt(mouse);
    }
    previousMouse = mouse;
}

void SelectionSystem::SelectInRectangle()
{
    // The corners are sorted so a drag toward any corner works: start (5, 2) and end (1, 4) give x
    // 1 to 5 and y 2 to 4.
    const float minX = std::min(dragStart.x, dragEnd.x);
    const float maxX = std::max(dragStart.x, dragEnd.x);
    const float minY = std::min(dragStart.y, dragEnd.y);
    const float maxY = std::max(dragStart.y, dragEnd.y);

    const std::vector<Entity>& pickable = queries[kPickable].GetEntities();
    const std::vector<WorldTransform> transforms = queries[kPickable].GetComponents<WorldTransform>();
    std::vector<Entity> hits;
    for (std::size_t i = 0; i < pickable.size() && i < transforms.size(); ++i) {
        const PickBox box = BoxOf(transforms[i]);
        // Boxes that only overlap or touch the rectangle count, not just those inside it.
        if (box.left <= maxX && minX <= box.right && box.bottom <= maxY && minY <= box.top &&
            !Contains(hits, pickable[i]))
            hits.push_back(pickable[i]);
    }
    // A rectangle over empty space keeps the current selection.
    if (hits.empty())
        return;
    for (const Entity entity : queries[kSelection].GetEntities())
        commands.RemoveComponent<KV::Selected>(entity);
    for (const Entity entity : hits)
        commands.AddComponent<KV::Selected>(entity);
}

void SelectionSystem::SelectAt(const KV::MouseState& mouse)
{
    const std::vector<Camera> cameras = queries[kEditorCameras].GetComponents<Camera>();
    const std::vector<Entity>& pickable = queries[kPickable].GetEntities();
    const std::vector<WorldTransform> transforms = queries[kPickable].GetComponents<WorldTransform>();

    bool found = false;
    Entity best{};
    // Starting below every float, the highest z under the pointer wins; on equal z the first found
    // is kept, since the test is strict.
    float bestDepth = -FLT_MAX;
    for (const Camera& camera : cameras) {
        const KV::KMFLOAT2 p = KV::ScreenToWorld(camera, static_cast<float>(mouse.x), static_cast<float>(mouse.y));
        for (std::size_t i = 0; i < pickable.size() && i < transforms.size(); ++i) {
            const PickBox box = BoxOf(transforms[i]);
            const float depth = transforms[i].position.z;
            if (box.left <= p.x && p.x <= box.right && box.bottom <= p.y && p.y <= box.top && depth > bestDepth) {
                found = true;
                best = pickable[i];
                bestDepth = depth;
            }
        }
    }
    if (!found)
        return;
    const std::vector<Entity>& selected = queries[kSelection].GetEntities();
    // Everything but the hit loses Selected, and the hit gains it only if it lacks it, so clicking
    // a selected entity keeps it selected.
    for (const Entity entity : selected)
        if (entity != best)
            commands.RemoveComponent<KV::Selected>(entity);
    if (!Contains(selected, best))
        commands.AddComponent<KV::Selected>(best);
}

void SelectionSystem::OnPostRender()
{
    if (!dragging || program == 0 || planeVao == 0)
        return;
    // Drawn with the camera of this pass: the rectangle lies in the world
    // where the drag spanned it, and each camera shows it where it sees that.
    const std::vector<Camera> drawn = queries[kDrawnCamera].GetComponents<Camera>();
    if (drawn.empty() || !drawn.front().Active)
        return;
    const Camera& camera = drawn.front();

    const float minX = std::min(dragStart.x, dragEnd.x);
    const float maxX = std::max(dragStart.x, dragEnd.x);
    const float minY = std::min(dragStart.y, dragEnd.y);
    const float maxY = std::max(dragStart.y, dragEnd.y);
    // x mirrored, as every placement matrix of the engine has it.
    glm::mat4 model = glm::translate(glm::mat4(1.0f), glm::vec3(-(minX + maxX) * 0.5f, (minY + maxY) * 0.5f, 0.0f));
    // From min (1, 2) and max (5, 4), the plane is moved to (-3, 3, 0) and scaled to 4 by 2, with
    // z flattened to 0.01.
    model = glm::scale(model, glm::vec3(maxX - minX, maxY - minY, 0.01f));
    const glm::mat4 mvp = camera.GetProjectionMatrix() * camera.GetViewMatrix() * model;

    glUseProgram(program);
    glBindVertexArray(planeVao);
    const GLint mvpLocation = glGetUniformLocation(program, "mvp");
    // A uniform the shader lacks has location -1 and is skipped.
    if (mvpLocation >= 0)
        glUniformMatrix4fv(mvpLocation, 1, GL_FALSE, glm::value_ptr(mvp));
    const GLint color = glGetUniformLocation(program, "color");
    if (color >= 0)
        glUniform4f(color, 0.0f, 1.0f, 0.0f, 0.3f);
    glDrawArrays(GL_TRIANGLES, 0, kPlaneVertices);
}
