/*
 * Lets the left button move, rotate or scale the selected entities through handles drawn at their
 * average world position. OnCreate adds three queries, and the order it adds them in fixes the
 * kSelected, kCameras and kEditorCameras indices; it also fetches the shader program and the
 * sprite mesh. Each OnUpdate picks the mode from the keys, snapshots the mouse, recomputes the
 * centre and turns the cursor into world positions. It hands each position to the mode's update,
 * and those updates share dragging, lastMouse and the two mouse snapshots. OnRender then draws the
 * current mode's quads at that centre through the first editor camera.
 */
#include "editor/TransformFrameSystem.h"

#include "editor/ImGuiPointer.h"

#include "kv/app/Input.h"
#include "kv/ecs/ComponentType.h"
#include "kv/ecs/EntityManager.h"
#include "kv/ecs/Selected.h"
#include "kv/render/Camera.h"
#include "kv/render/CameraTags.h"
#include "kv/render/ResourceManager.h"
#include "kv/render/ScreenToWorld.h"
#include "kv/render/ShaderProgram.h"
#include "kv/render/Texture.h"
#include "kv/transform/Parent.h"
#include "kv/transform/Transform.h"
#include "kv/transform/WorldTransform.h"

#include <GL/glew.h>
#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtc/type_ptr.hpp>

#include <algorithm>
#include <cmath>

using KV::Entity;
using KV::KMFLOAT2;
using KV::COMPONENT::Camera;
using KV::COMPONENT::Parent;
using KV::COMPONENT::Transform;
using KV::COMPONENT::WorldTransform;
using KV::COMPONENT::TAG::EditorCamera;

namespace {

// Indices into queries, in the order OnCreate adds them.
constexpr std::size_t kSelected = 0;
constexpr std::size_t kCameras = 1;
constexpr std::size_t kEditorCameras = 2;
constexpr std::uint64_t kLeftButton = 1; // MK_LBUTTON
constexpr std::uint64_t kKeyP = 0x50;
constexpr std::uint64_t kKeyR = 0x52;
constexpr std::uint64_t kKeyS = 0x53;
// Cursor travel to scale: moving 20 world units to the right adds 2 to scale.x.
constexpr float kScalePerUnit = 0.1f;
// Share of the angle the cursor sweeps around the centre that is added to rotation.z.
constexpr float kRotatePerRadian = 0.2f;
constexpr double kFullTurn = 6.283185307179586;
constexpr float kFullTurnStep = 6.2831855f;
constexpr GLsizei kSpriteVertices = 6;

// A handle's hit box around the centre (x range x y range).
struct HitBox
{
    float left, right, bottom, top;
};

// The arrows start at the centre and reach 64 units along their axis, so they overlap the square.
// UpdateAxisHandles tries the square first, so a click in the overlap grabs both axes.
constexpr HitBox kSquareHit{-8.0f, 8.0f, -8.0f, 8.0f};
constexpr HitBox kUpArrowHit{-16.0f, 16.0f, 0.0f, 64.0f};
constexpr HitBox kRightArrowHit{0.0f, 64.0f, -16.0f, 16.0f};
constexpr HitBox kRotatorHit{-32.0f, 32.0f, -32.0f, 32.0f};

// The cursor, as a box one unit each way, touches the handle.
bool Hits(const HitBox& box, const KV::KMFLOAT3& centre, const KMFLOAT2& p)
{
    // Overlap of two boxes, with the cursor's box widened by one unit. With the square at the
    // origin, p at (9, 0) gives 8 <= 8 and hits; p at (9.5, 0) gives 8.5 > 8 and misses.
    return p.x - 1.0f <= centre.x + box.right && centre.x + box.left <= p.x + 1.0f &&
           p.y - 1.0f <= centre.y + box.top && centre.y + box.bottom <= p.y + 1.0f;
}

// How each handle is drawn: offset of its quad from (-cx, cy, cz), its size and
// picture.
struct HandleQuad
{
    float dx, dy;
    float width, height;
    const char* texture;
};

// dx is negative for the right arrow because OnRender mirrors x, which puts the quad on the
// positive side, where kRightArrowHit lies.
constexpr HandleQuad kMoveQuads[] = {
    {0.0f, 0.0f, 16.0f, 16.0f, TransformFrameSystem::kBoxTexture},
    {0.0f, 32.0f, 16.0f, 64.0f, TransformFrameSystem::kUpArrowTexture},
    {-32.0f, 0.0f, 64.0f, 16.0f, TransformFrameSystem::kRightArrowTexture},
};
constexpr HandleQuad kRotateQuads[] = {
    {0.0f, 0.0f, 64.0f, 64.0f, TransformFrameSystem::kRotatorTexture},
};
constexpr HandleQuad kScaleQuads[] = {
    {0.0f, 0.0f, 16.0f, 16.0f, TransformFrameSystem::kBoxTexture},
    {0.0f, 32.0f, 16.0f, 64.0f, TransformFrameSystem::kUpScaleArrowTexture},
    {-32.0f, 0.0f, 64.0f, 16.0f, TransformFrameSystem::kRightScaleArrowTexture},
};

bool Contains(const std::vector<Entity>& list, Entity entity)
{
    return std::find(list.begin(), list.end(), entity) != list.end();
}

} // namespace

// Seeded with the present state, so a button already down at construction does not count as a
// fresh press.
TransformFrameSystem::TransformFrameSystem() : previousMouse(KV::GetMouseSnapshot()) {}

void TransformFrameSystem::OnCreate(std::uint32_t)
{
    group = 3;
    priority = 0;
    queries.emplace_back(KV::EntityQuery{KV::With<Transform>(), KV::With<WorldTransform>(), KV::With<KV::Selected>()});
    queries.emplace_back(KV::EntityQuery{KV::With<Camera>()});
    queries.emplace_back(KV::EntityQuery{KV::With<Camera>(), KV::With<EditorCamera>()});

    KV::ResourceManager& resources = KV::ResourceManager::Instance();
    // program stays 0 when linking fails, and spriteVao may also be 0; OnRender draws nothing in
    // either case.
    if (const KV::ShaderProgram* linked = resources.GetShaderProgram(kVertexShader, kFragmentShader))
        program = linked->GetId();
    spriteVao = resources.GetMeshVao("Sprite");
}

void TransformFrameSystem::OnUpdate()
{
    // The mode keys are ignored while an ImGui field takes text, so typing those letters there
    // does not switch mode.
    if (!editor::ImGuiWantsText()) {
        const KV::KeyboardState keys = KV::GetKeyboardSnapshot();
        if (keys.IsKeyDown(kKeyP))
            mode = kMove;
        else if (keys.IsKeyDown(kKeyR))
            mode = kRotate;
        // S is checked apart from the P/R chain, so holding S together with P or R ends in scale
        // mode.
        if (keys.IsKeyDown(kKeyS))
            mode = kScale;
    }
    currentMouse = KV::GetMouseSnapshot();
    if (queries[kSelected].GetEntities().empty()) {
        // A drag whose entities went away ends with the button all the same;
        // held, it resumes when something is selected again.
        if (currentMouse.IsButtonUp(kLeftButton))
            dragging = false;
        return;
    }
    // The centre is refreshed before any hit test, so the handles follow entities that were moved
    // elsewhere.
    ComputeCentre();

    // The handles are drawn with the first editor camera, so while it is
    // active it alone turns the cursor into world positions; without one
    // every camera does, in turn.
    std::vector<Camera> cameras = queries[kEditorCameras].GetComponents<Camera>();
    if (cameras.empty() || !cameras.front().Active)
        cameras = queries[kCameras].GetComponents<Camera>();
    else
        cameras.resize(1);
    // previousMouse advances only after this loop, so every camera sees the same press or hold for
    // this frame.
    for (const Camera& camera : cameras) {
        const KMFLOAT2 p =
            KV::ScreenToWorld(camera, static_cast<float>(currentMouse.x), static_cast<float>(currentMouse.y));
        switch (mode) {
        case kMove: UpdateMove(p); break;
        case kRotate: UpdateRotate(p); break;
        case kScale: UpdateScale(p); break;
        default: break;
        }
    }
    // The next frame compares against this snapshot, which PressedNow and Held rely on.
    previousMouse = currentMouse;
}

void TransformFrameSystem::ComputeCentre()
{
    const std::vector<WorldTransform> transforms = queries[kSelected].GetComponents<WorldTransform>();
    if (transforms.empty())
        return;
    // A plain average of positions: entities at (0,0,0) and (10,4,0) give a centre of (5,2,0).
    KV::KMFLOAT3 sum{0.0f, 0.0f, 0.0f};
    for (const WorldTransform& transform : transforms) {
        sum.x += transform.position.x;
        sum.y += transform.position.y;
        sum.z += transform.position.z;
    }
    // Not zero, since an empty list returned above.
    const float count = static_cast<float>(transforms.size());
    centre = KV::KMFLOAT3(sum.x / count, sum.y / count, sum.z / count);
}

bool TransformFrameSystem::PressedNow() const
{
    // True only on the first frame the left button is down.
    return currentMouse.IsButtonDown(kLeftButton) && previousMouse.IsButtonUp(kLeftButton);
}

bool TransformFrameSystem::Held() const
{
    return currentMouse.IsButtonDown(kLeftButton) && previousMouse.IsButtonDown(kLeftButton);
}

std::vector<Entity> TransformFrameSystem::GetRootEntities(const std::vector<Entity>& list) const
{
    const std::vector<Entity>& selected = queries[kSelected].GetEntities();
    std::vector<Entity> roots;
    for (const Entity entity : list) {
        if (!Contains(selected, entity))
            continue;
        // Only the direct parent is checked. An entity whose parent is also in the list is
        // skipped, so of a selected parent and child only the parent is changed.
        if (entityManager->HasComponent<Parent>(entity) &&
            Contains(list, entityManager->GetComponent<Parent>(entity).parent))
            continue;
        roots.push_back(entity);
    }
    return roots;
}

void TransformFrameSystem::UpdateMove(const KMFLOAT2& p)
{
    UpdateAxisHandles(p, moveAxis, false);
}

void TransformFrameSystem::UpdateScale(const KMFLOAT2& p)
{
    UpdateAxisHandles(p, scaleAxis, true);
}

void TransformFrameSystem::UpdateAxisHandles(const KMFLOAT2& p, std::int32_t& axis, bool scaling)
{
    // Releasing the button ends a drag whichever handle held it.
    if (currentMouse.IsButtonUp(kLeftButton)) {
        dragging = false;
        return;
    }
    if (Held()) {
        // A hold that did not begin on a handle changes nothing.
        if (!dragging)
            return;
        KV::EntityQuery& selected = queries[kSelected];
        const std::vector<Entity>& entities = selected.GetEntities();
        const std::vector<Entity> roots = GetRootEntities(entities);
        // Transforms are paired with entities by index, and the loop stops at the shorter of the
        // two lists.
        std::vector<Transform> transforms = selected.GetComponents<Transform>();
        const float factor = scaling ? kScalePerUnit : 1.0f;
        // The delta runs from the previous frame's cursor, not from the start of the drag, because
        // lastMouse moves on each frame.
        const float dx = (p.x - lastMouse.x) * factor;
        const float dy = (p.y - lastMouse.y) * factor;
        for (std::size_t i = 0; i < entities.size() && i < transforms.size(); ++i) {
            if (!Contains(roots, entities[i]))
                continue;
            KV::KMFLOAT3& changed = scaling ? transforms[i].scale : transforms[i].position;
            if (axis == kBothAxes || axis == kXAxis)
                changed.x += dx;
            if (axis == kBothAxes || axis == kYAxis)
                changed.y += dy;
        }
        // Every selected Transform is written back, with the non-roots unchanged.
        selected.SetComponents(transforms);
        lastMouse = p;
        return;
    }
    // A press over an ImGui window, or one that misses all three handles, starts no drag. axis
    // keeps the last handle grabbed in its own mode, since move and scale each pass their own
    // field.
    if (PressedNow() && !editor::PointerOverImGuiWindow()) {
        if (Hits(kSquareHit, centre, p))
            axis = kBothAxes;
        else if (Hits(kUpArrowHit, centre, p))
            axis = kYAxis;
        else if (Hits(kRightArrowHit, centre, p))
            axis = kXAxis;
        else
            return;
        dragging = true;
        lastMouse = p;
    }
}

void TransformFrameSystem::UpdateRotate(const KMFLOAT2& p)
{
    if (currentMouse.IsButtonUp(kLeftButton)) {
        dragging = false;
        return;
    }
    if (PressedNow() && !editor::PointerOverImGuiWindow()) {
        if (Hits(kRotatorHit, centre, p)) {
            dragging = true;
            lastMouse = p;
        }
        return;
    }
    if (!Held() || !dragging)
        return;

    // Vectors from the centre to the previous and the current cursor positions; the angle between
    // them is this frame's turn.
    const float ux = lastMouse.x - centre.x;
    const float uy = lastMouse.y - centre.y;
    const float vx = p.x - centre.x;
    const float vy = p.y - centre.y;
    const float length = std::sqrt(ux * ux + uy * uy) * std::sqrt(vx * vx + vy * vy);
    // With the cursor on the centre the length is 0, and cosine is set to 0.
    const float cosine = length == 0.0f ? 0.0f : (ux * vx + uy * vy) / length;
    // Rounding can carry the cosine just past ±1, where acos has no value; the angle is then 0.
    const float angle = (cosine >= -1.0f && cosine <= 1.0f) ? std::acos(cosine) : 0.0f;
    // The sign of the 2D cross product gives the direction. For u = (10,0) and v = (0,10), the
    // cosine is 0, the angle about 1.571 and cross is 100 > 0, so z grows by about 0.314.
    const float cross = ux * vy - vx * uy;

    KV::EntityQuery& selected = queries[kSelected];
    const std::vector<Entity>& entities = selected.GetEntities();
    const std::vector<Entity> roots = GetRootEntities(entities);
    std::vector<Transform> transforms = selected.GetComponents<Transform>();
    for (std::size_t i = 0; i < entities.size() && i < transforms.size(); ++i) {
        if (!Contains(roots, entities[i]))
            continue;
        float& z = transforms[i].rotation.z;
        z += cross > 0.0f ? kRotatePerRadian * angle : -kRotatePerRadian * angle;
        if (z < -kFullTurn)
            z += kFullTurnStep;
        else if (z > kFullTurn)
            z -= kFullTurnStep;
    }
    selected.SetComponents(transforms);
    lastMouse = p;
}

void TransformFrameSystem::OnRender()
{
    // Nothing is drawn without a linked program, the sprite mesh and a selection.
    if (program == 0 || spriteVao == 0 || queries[kSelected].GetEntities().empty())
        return;
    const std::vector<Camera> cameras = queries[kEditorCameras].GetComponents<Camera>();
    // Handles are drawn only through an active first editor camera, the one whose cursor mapping
    // OnUpdate prefers.
    if (cameras.empty() || !cameras.front().Active)
        return;
    const Camera& camera = cameras.front();
    const glm::mat4 viewProjection = camera.GetProjectionMatrix() * camera.GetViewMatrix();

    glUseProgram(program);
    if (const GLint src = glGetUniformLocation(program, "src"); src >= 0)
        glUniform4f(src, 0.0f, 0.0f, 1.0f, 1.0f);
    // The sprites drawn before leave their tint and fade in the program.
    if (const GLint color = glGetUniformLocation(program, "color"); color >= 0)
        glUniform4f(color, 1.0f, 1.0f, 1.0f, 1.0f);
    if (const GLint alpha = glGetUniformLocation(program, "alpha"); alpha >= 0)
        glUniform1f(alpha, 1.0f);
    glBindVertexArray(spriteVao);
    glActiveTexture(GL_TEXTURE0);
    const GLint mvpLocation = glGetUniformLocation(program, "mvp");

    // Any mode other than rotate or scale draws the move handles.
    const HandleQuad* quads = kMoveQuads;
    std::size_t count = std::size(kMoveQuads);
    if (mode == kRotate) {
        quads = kRotateQuads;
        count = std::size(kRotateQuads);
    } else if (mode == kScale) {
        quads = kScaleQuads;
        count = std::size(kScaleQuads);
    }
    KV::ResourceManager& resources = KV::ResourceManager::Instance();
    for (std::size_t i = 0; i < count; ++i) {
        const HandleQuad& quad = quads[i];
        // x mirrored, as every placement matrix of the engine has it.
        glm::mat4 model = glm::translate(glm::mat4(1.0f), glm::vec3(-centre.x + quad.dx, centre.y + quad.dy, centre.z));
        model = glm::scale(model, glm::vec3(quad.width, quad.height, 0.01f));
        const glm::mat4 mvp = viewProjection * model;
        if (mvpLocation >= 0)
            glUniformMatrix4fv(mvpLocation, 1, GL_FALSE, glm::value_ptr(mvp));
        const KV::Texture* texture = resources.GetTexture(quad.texture);
        // A texture that is not found leaves texture 0 bound, and the quad is still drawn.
        glBindTexture(GL_TEXTURE_2D, texture != nullptr ? texture->GetId() : 0);
        // Six vertices make the two triangles of each quad.
        glDrawArrays(GL_TRIANGLES, 0, kSpriteVertices);
    }
}
