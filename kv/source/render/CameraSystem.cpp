/*
 * Keeps each camera's matrices in step with its world transform. OnCreate registers the camera
 * components and one query for entities with Camera and WorldTransform but no Disabled tag;
 * OnUpdate copies both columns out, recomputes the view, screen view and projection matrices
 * through the CameraMath functions, and writes the cameras back.
 */
#include "kv/render/CameraSystem.h"

#include "kv/ecs/Disabled.h"
#include "kv/ecs/EntityManager.h"
#include "kv/render/CameraMath.h"
#include "kv/render/CameraTags.h"

#include <algorithm>

namespace KV {

using COMPONENT::Camera;
using COMPONENT::WorldTransform;

namespace {

glm::vec3 ToGlm(const KMFLOAT3& v) {
    return {v.x, v.y, v.z};
}

} // namespace

void CameraSystem::OnCreate(std::uint32_t /*capacity*/) {
    group = 3;
    priority = 0;
    entityManager->RegisterComponent<Camera>();
    entityManager->RegisterComponent<COMPONENT::TAG::CurrentCamera>();
    entityManager->RegisterComponent<COMPONENT::TAG::EditorCamera>(ComponentForm::NotSaved);
    queries.clear();
    queries.emplace_back(std::initializer_list<ComponentType>{
        MakeComponentType<Camera>(), MakeComponentType<WorldTransform>(),
        MakeComponentType<COMPONENT::TAG::Disabled>(ComponentType::Excluded)});
}

void CameraSystem::OnUpdate() {
    EntityQuery& cameras = queries[CameraQuery];
    if (cameras.GetEntities().empty())
        return;
    std::vector<Camera> records = cameras.GetComponents<Camera>();
    const std::vector<WorldTransform> transforms = cameras.GetComponents<WorldTransform>();
    // Only the shorter column's length is walked, so unmatched extra cameras keep their old
    // matrices.
    const std::size_t n = std::min(records.size(), transforms.size());
    for (std::size_t i = 0; i < n; ++i)
        UpdateMatrices(records[i], transforms[i]);
    // The loop edited copies; without this write-back the new matrices and any raised ZNear would
    // be lost.
    cameras.SetComponents(records);
}

void CameraSystem::UpdateMatrices(Camera& camera, const WorldTransform& transform) {
    const glm::vec3 position = ToGlm(transform.position);
    const glm::vec3 rotation = ToGlm(transform.rotation);
    const glm::vec3 scale = ToGlm(transform.scale);
    camera.SetViewMatrix(CameraViewMatrix(position, rotation));
    camera.SetScreenViewMatrix(CameraScreenViewMatrix(position, rotation));
    // An orthographic camera uses ZNear as stored, without the clamp below.
    if (camera.Type == Camera::Orthographic) {
        camera.SetProjectionMatrix(CameraOrthographicProjection(camera.Width, camera.Height, scale, camera.ZNear, camera.ZFar));
    } else {
        // The raised value is stored back in the component; a near plane of 0 would make the
        // perspective depth term zero.
        camera.ZNear = std::max(camera.ZNear, MinPerspectiveNear);
        camera.SetProjectionMatrix(
            CameraPerspectiveProjection(camera.FOV, camera.Width, camera.Height, scale, camera.ZNear, camera.ZFar));
    }
}

} // namespace KV
