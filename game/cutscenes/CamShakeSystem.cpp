/*
 * Shakes the first camera by moving its position through the difference between the previous
 * offset and a new one, so movement that other systems give the camera is kept. OnCamShake sets
 * the duration and magnitude, and OnUpdate runs the duration down on game time. Reset runs on
 * creation and on both scene events; it zeroes the state and reseeds the generator.
 */
#include "game/cutscenes/CamShakeSystem.h"

#include "game/events/CamShake.h"
#include "game/events/ChangeScene.h"
#include "game/events/GameScene.h"

#include "kv/core/CalendarClock.h"
#include "kv/core/GameClock.h"
#include "kv/core/Random.h"
#include "kv/ecs/EntityManager.h"
#include "kv/ecs/EventManager.h"
#include "kv/render/Camera.h"
#include "kv/transform/Transform.h"

#include <cmath>

using namespace KV;
using namespace KV::COMPONENT;

void CamShakeSystem::OnCreate(std::uint32_t /*capacity*/)
{
    eventManager->Subscribe(this, &CamShakeSystem::OnGameScene);
    eventManager->Subscribe(this, &CamShakeSystem::OnChangeScene);
    eventManager->Subscribe(this, &CamShakeSystem::OnCamShake);
    Reset();
    queries.clear();
    queries.push_back(EntityQuery{With<Camera>(), With<Transform>()});
}

void CamShakeSystem::Reset()
{
    // The seed has one-second resolution, so two resets within the same second give the same
    // sequence.
    SRand(static_cast<std::uint32_t>(CalendarSeconds()));
    duration = 0.0f;
    magnitude = 0.0f;
    offsetX = 0.0f;
    offsetY = 0.0f;
}

void CamShakeSystem::OnCamShake(CamShake* event)
{
    // A shake under way goes on from its present offset.
    duration = event->duration;
    magnitude = event->magnitude;
}

void CamShakeSystem::OnChangeScene(::EVENT::ChangeScene*)
{
    Reset();
}

void CamShakeSystem::OnGameScene(::EVENT::GameScene*)
{
    Reset();
}

float CamShakeSystem::Offset(int r, float magnitude)
{
    // r % 3001 gives 0..3000 for non-negative r. For example, r = 1500 gives (1500 - 1000) / 1000
    // = 0.5 × magnitude.
    return static_cast<float>(r % 3001 - 1000) / 1000.0f * magnitude;
}

void CamShakeSystem::OnUpdate()
{
    const std::vector<Entity>& cameras = queries[0].GetEntities();
    if (cameras.empty())
        return;
    // A zero time scale leaves the current offset on the camera until time runs again.
    if (std::fabs(GetTimeScale()) < 1e-9)
        return;
    duration -= static_cast<float>(GetDeltaTime());

    const Entity camera = cameras.front();
    Transform transform = entityManager->GetComponent<Transform>(camera);
    if (duration > 0.0f) {
        const float newX = Offset(Rand(), magnitude);
        // Adding only the difference moves the camera from the old offset to the new one without
        // storing its base position.
        transform.position.x += newX - offsetX;
        offsetX = newX;
        const float newY = Offset(Rand(), magnitude);
        transform.position.y += newY - offsetY;
        offsetY = newY;
    } else {
        // The last offset is taken away once; because both offsets are then 0, later updates leave
        // the camera unchanged.
        transform.position.x -= offsetX;
        transform.position.y -= offsetY;
        offsetX = 0.0f;
        offsetY = 0.0f;
    }
    commands.SetComponent<Transform>(camera, transform);
}
