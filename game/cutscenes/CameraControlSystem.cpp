/*
 * Pans every camera that matches the query by the mouse drag, limiting each axis through Clamp
 * against the camera's world-space view.
 */
#include "game/cutscenes/CameraControlSystem.h"

#include "game/cutscenes/CameraControlData.h"
#include "game/cutscenes/RegisterComponentOnce.h"

#include "kv/app/Input.h"
#include "kv/render/Camera.h"
#include "kv/render/CameraTags.h"
#include "kv/transform/Transform.h"
#include "kv/transform/WorldTransform.h"

using namespace KV;
using namespace KV::COMPONENT;

namespace {

constexpr std::uint64_t kMiddleButton = 16;

} // namespace

void CameraControlSystem::OnCreate(std::uint32_t /*capacity*/)
{
    RegisterComponentOnce<TAG::GameCamera>(*entityManager);
    RegisterComponentOnce<TAG::UICamera>(*entityManager);
    RegisterComponentOnce<CameraControlData>(*entityManager);
    queries.clear();
    queries.push_back(EntityQuery{With<Transform>(), With<WorldTransform>(), With<Camera>(), With<CameraControlData>()});
}

// Example: a view [100, 300] inside bounds [0, 1000], dragged by -150, fails the low test (100 -
// 150 < 0), so moved becomes -100 and the view ends at [0, 200]. The high test runs second and
// overrides the first when both fail.
float CameraControlSystem::Clamp(float delta, float low, float high, float min, float max)
{
    float moved = delta;
    if (low + moved < min)
        moved = min - low;
    if (high + moved > max)
        moved = max - high;
    return moved;
}

void CameraControlSystem::OnUpdate()
{
    EntityQuery& query = queries[0];
    // With no matching camera this returns before the mouse is read, so _lastMouse keeps its
    // earlier value.
    if (query.GetEntities().empty())
        return;
    const std::vector<Camera> cameras = query.GetComponents<Camera>();
    const std::vector<CameraControlData> bounds = query.GetComponents<CameraControlData>();
    const std::vector<WorldTransform> worlds = query.GetComponents<WorldTransform>();
    std::vector<Transform> transforms = query.GetComponents<Transform>();

    const MouseState mouse = GetMouseSnapshot();
    float dx = 0.0f;
    float dy = 0.0f;
    // Only a held middle button yields a delta. The last position is stored either way, so
    // pressing the button does not count movement made before the press.
    if (mouse.IsButtonDown(kMiddleButton)) {
        dx = static_cast<float>(mouse.x - _lastMouse.x);
        dy = static_cast<float>(mouse.y - _lastMouse.y);
    }
    _lastMouse = mouse;
    if (dx == 0.0f && dy == 0.0f)
        return;

    for (std::size_t i = 0; i < transforms.size(); ++i) {
        const Camera& camera = cameras[i];
        const WorldTransform& world = worlds[i];
        const CameraControlData& data = bounds[i];
        // Half of the view's extent is Viewport.z × Width × world x scale, halved; for example 0.5
        // × 1920 × 1 × 0.5 = 480.
        const float halfW = camera.Viewport.z * camera.Width * 0.5f * world.scale.x;
        const float halfH = camera.Viewport.w * camera.Height * 0.5f * world.scale.y;
        transforms[i].position.x += Clamp(dx, world.position.x - halfW, world.position.x + halfW, data.Min.x,
                                          data.Max.x);
        transforms[i].position.y += Clamp(dy, world.position.y - halfH, world.position.y + halfH, data.Min.y,
                                          data.Max.y);
    }
    // Every transform is written back, including those whose delta was clamped to 0.
    query.SetComponents(transforms);
}
