// Turns shot requests into invisible circle bodies that the physics flies in a
// straight line, and ends every shot by time-out or by its first contact.
// Arrows hurt the unit they touch (of either side); fire balls and spears fly
// on layers no unit shares and, on landing, hurt their target wherever it
// stands, explode, shake the camera and play a sound. What the player sees is
// an effect following each body.
//
// Registered after the physics system: each update handles the contacts the
// physics reported in the same step. Collisions are queued by the handler and
// the queue is emptied by every update; ids keep their generation, so a stale
// record matches nothing.
#pragma once

#include "kv/combat/ProjectileCollision.h"
#include "kv/core/Math.h"
#include "kv/combat/ProjectilePathData.h"
#include "kv/combat/ProjectileStats.h"
#include "kv/ecs/ComponentSystem.h"
#include "kv/transform/Transform.h"
#include "kv/ecs/Entity.h"

#include <cstdint>
#include <vector>

namespace KV {

class EventManager;

namespace EVENT {
class CollisionEvent;
struct ShootFireball;
struct ShootProjectile;
struct ShootSpear;
} // namespace EVENT

class ProjectileSystem : public ComponentSystem {
public:
    // Asks the game camera to shake; the camera's event lives above the engine.
    using ShakeRequest = void (*)(EventManager& events, float duration, float magnitude);

    static constexpr float ArrowSpeed = 600.0f;         // units per second
    static constexpr std::int32_t LandingLayer = 10;    // fire balls and aimed spears
    static constexpr std::int32_t StraySpearLayer = 100; // + the spear's number
    static constexpr float LandingShakeDuration = 1.0f;
    static constexpr float LandingShakeMagnitude = 11.0f;
    static constexpr const char* LandingSound = "FireBall-converted";

    // Registers ProjectilePathData and ProjectileStats, builds the projectile
    // and unit queries and subscribes the collision and shot handlers.
    void OnCreate(std::uint32_t capacity) override;
    void OnUpdate() override;

    void OnCollisionEvent(EVENT::CollisionEvent* event);
    // Start and target equal in x and y give a still arrow that ends by time-out.
    void OnShootProjectile(EVENT::ShootProjectile* event);
    // A flight time of 0 or less gives a still body that lands at the first update.
    void OnShootFireball(EVENT::ShootFireball* event);
    void OnShootSpear(EVENT::ShootSpear* event);

    // Null (the default): landings shake nothing.
    void SetShakeRequest(ShakeRequest request) { shake = request; }

    const std::vector<ProjectileCollision>& GetCollisionQueue() const { return collisions; }

private:
    enum Query : std::size_t { Projectiles, Units };

    Entity Launch(const KMFLOAT3& position, const KMFLOAT3& velocity, const KMFLOAT3& scale, std::int32_t layer,
                  const COMPONENT::ProjectileStats& stats, float lifeTime);
    // A body flying from `from` to `to` in `time` seconds, with its falling sprite.
    void LaunchLanding(const KMFLOAT3& from, const KMFLOAT3& to, float time, std::int32_t layer,
                       const COMPONENT::ProjectileStats& stats, float spriteTurn);
    void Land(const COMPONENT::ProjectileStats& stats, const KMFLOAT3& explosionAt);

    std::vector<ProjectileCollision> collisions;
    ShakeRequest shake = nullptr;

    // This update's copies, kept to reuse their memory.
    std::vector<COMPONENT::Transform> transforms;
    std::vector<COMPONENT::ProjectilePathData> paths;
    std::vector<COMPONENT::ProjectileStats> stats;
    std::vector<COMPONENT::Transform> unitTransforms;
};

} // namespace KV
