/*
 * Moves the game cameras towards the followed units. A camera rests until a followed unit leaves
 * the dead zone of the first camera's CameraPanner, then glides towards the centre of the units'
 * bounding box and snaps onto it. The state _isFollowing and _followRate persists between updates
 * and is shared by all cameras. Followed units whose AIData reports them dead lose
 * FollowComponent.
 */
#include "game/cutscenes/CameraFollowSystem.h"

#include "game/cutscenes/CameraPanner.h"
#include "game/cutscenes/RegisterComponentOnce.h"

#include "kv/board/AIData.h"
#include "kv/core/GameClock.h"
#include "kv/core/Math.h"
#include "kv/render/Camera.h"
#include "kv/render/CameraTags.h"
#include "kv/render/FollowComponent.h"
#include "kv/transform/Transform.h"
#include "kv/transform/WorldTransform.h"

#include <algorithm>
#include <cmath>

using namespace KV;
using namespace KV::COMPONENT;

namespace {

// Indices into queries; they must match the push order in OnCreate.
enum Query : std::size_t { Cameras = 0, Followed = 1 };

} // namespace

void CameraFollowSystem::OnCreate(std::uint32_t /*capacity*/)
{
    RegisterComponentOnce<CameraPanner>(*entityManager);
    RegisterComponentOnce<FollowComponent>(*entityManager);
    queries.clear();
    queries.push_back(EntityQuery{With<Camera>(), With<CameraPanner>(), With<Transform>(), With<WorldTransform>(),
                                  Without<TAG::EditorCamera>()});
    queries.push_back(EntityQuery{With<FollowComponent>(), With<AIData>(), With<WorldTransform>()});
}

void CameraFollowSystem::OnUpdate()
{
    EntityQuery& cameraQuery = queries[Cameras];
    EntityQuery& followedQuery = queries[Followed];
    // Both queries must have entities; with no followed unit, every camera stays where it is.
    if (cameraQuery.GetEntities().empty() || followedQuery.GetEntities().empty())
        return;

    const std::vector<Entity>& followed = followedQuery.GetEntities();
    const std::vector<AIData> ais = followedQuery.GetComponents<AIData>();
    const std::vector<WorldTransform> unitWorlds = followedQuery.GetComponents<WorldTransform>();
    // Removal is deferred through commands, and unitWorlds is already copied, so dead units still
    // count in this update's dead zone test and centre.
    for (std::size_t i = 0; i < followed.size(); ++i)
        if (ais[i].IsDead)
            commands.RemoveComponent<FollowComponent>(followed[i]);

    const std::vector<Camera> cameras = cameraQuery.GetComponents<Camera>();
    const std::vector<CameraPanner> panners = cameraQuery.GetComponents<CameraPanner>();
    const std::vector<WorldTransform> cameraWorlds = cameraQuery.GetComponents<WorldTransform>();
    std::vector<Transform> transforms = cameraQuery.GetComponents<Transform>();
    const CameraPanner& panner = panners.front();

    for (std::size_t c = 0; c < transforms.size(); ++c) {
        // Inactive cameras are skipped and keep their transforms.
        if (!cameras[c].Active)
            continue;
        const float x = cameraWorlds[c].position.x;
        const float y = cameraWorlds[c].position.y;
        // While resting, one unit outside [x - Minimum.x, x + Maximum.x] × [y - Minimum.y, y +
        // Maximum.y] starts the glide at StartRate. The camera itself does not move on this
        // update.
        if (!_isFollowing) {
            for (const WorldTransform& unit : unitWorlds) {
                const bool inside = unit.position.x >= x - panner.Minimum.x &&
                                    unit.position.x <= x + panner.Maximum.x &&
                                    unit.position.y >= y - panner.Minimum.y && unit.position.y <= y + panner.Maximum.y;
                if (!inside) {
                    _isFollowing = true;
                    _followRate = StartRate;
                    break;
                }
            }
            continue;
        }

        // The interpolation factor is dt × rate. For example, at 60 updates per second, 0.0167 ×
        // 0.5 ≈ 0.008.
        const float t = static_cast<float>(GetDeltaTime()) * _followRate;
        // The target is the centre of the units' bounding box, not their average position.
        KMFLOAT3 low = unitWorlds.front().position;
        KMFLOAT3 high = low;
        for (const WorldTransform& unit : unitWorlds) {
            low = {std::min(low.x, unit.position.x), std::min(low.y, unit.position.y), std::min(low.z, unit.position.z)};
            high = {std::max(high.x, unit.position.x), std::max(high.y, unit.position.y),
                    std::max(high.z, unit.position.z)};
        }
        const KMFLOAT3 centre{(low.x + high.x) * 0.5f, (low.y + high.y) * 0.5f, (low.z + high.z) * 0.5f};
        const KMFLOAT3 r = LerpClamped(t, cameraWorlds[c].position, centre);
        // The local Transform is moved by the world-space step, so the camera shifts by the same
        // amount even if its world and local positions differ.
        transforms[c].position.x += r.x - x;
        transforms[c].position.y += r.y - y;
        // Either axis within 16 units switches to NearRate 0.95 for the rest of the glide.
        if (std::fabs(r.x - centre.x) <= NearDistance || std::fabs(r.y - centre.y) <= NearDistance)
            _followRate = NearRate;
        // Both axes within 5 units end the glide and put the camera exactly on the centre.
        if (std::fabs(r.x - centre.x) <= SnapDistance && std::fabs(r.y - centre.y) <= SnapDistance) {
            _isFollowing = false;
            transforms[c].position.x = centre.x;
            transforms[c].position.y = centre.y;
        }
    }
    cameraQuery.SetComponents(transforms);
}
