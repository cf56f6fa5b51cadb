/*
 * Launches physics-driven projectiles and retires them: shots from ShootProjectile, and landing
 * fireballs and spears from ShootFireball and ShootSpear. Launch builds each body with a path
 * timer, stats, a non-static physics tag, a velocity and a circle collider. Landing shots, and
 * arrows too, also publish a sprite effect that follows the body. Collision events are only
 * buffered when they arrive. OnUpdate first retires bodies whose time has run out, landing
 * fireballs and spears with damage, an explosion, shake and sound. It then ends every body named
 * in a buffered contact and hurts the unit that body touched.
 */
#include "kv/combat/ProjectileSystem.h"

#include "kv/audio/AudioEvents.h"
#include "kv/board/AIData.h"
#include "kv/board/CharacterData.h"
#include "kv/board/EffectsEvent.h"
#include "kv/board/EffectsFollowEvent.h"
#include "kv/board/GridData.h"
#include "kv/board/InflictDamage.h"
#include "kv/board/Stats.h"
#include "kv/combat/ProjectilePathData.h"
#include "kv/combat/ProjectileStats.h"
#include "kv/combat/ShootFireball.h"
#include "kv/combat/ShootProjectile.h"
#include "kv/combat/ShootSpear.h"
#include "kv/core/GameClock.h"
#include "kv/core/Random.h"
#include "kv/ecs/EntityManager.h"
#include "kv/ecs/EventManager.h"
#include "kv/physics/BC.h"
#include "kv/physics/CollisionEvent.h"
#include "kv/physics/Metrics.h"
#include "kv/physics/PhyObjProperties.h"
#include "kv/physics/PhysicsTags.h"
#include "kv/transform/LocalToWorld.h"
#include "kv/transform/Transform.h"
#include "kv/transform/WorldTransform.h"

#include <cmath>

namespace KV {

using namespace COMPONENT;

namespace {

// Effect ids sent in effect events; EffectsSystem looks each one up in its animation table.
constexpr std::uint8_t FireballFallingEffect = 16;
constexpr std::uint8_t BulletEffect = 9;
constexpr std::uint8_t BulletExplosionEffect = 11;
constexpr std::uint8_t FireballExplosionEffect = 8;
// Passed wherever an effect event takes a variant.
constexpr std::uint8_t NoFacing = 4;
constexpr KMFLOAT3 SpriteScale{200.0f, 200.0f, 1.0f};
constexpr KMFLOAT3 SpriteOffset{0.0f, 0.0f, 0.01f};
constexpr KMFLOAT3 Zero{0.0f, 0.0f, 0.0f};

// The velocity that covers (dx, dy) in `time` seconds; none when the time is
// not above 0 (the body then lands where it is, at the first update).
KMFLOAT3 VelocityOver(float dx, float dy, float time) {
    // !(time > 0) also catches a NaN time. Example: dx 300 and dy -600 over 1.5 give a velocity of
    // (200, -400, 0).
    if (!(time > 0.0f))
        return Zero;
    return {dx / time, dy / time, 0.0f};
}

} // namespace

void ProjectileSystem::OnCreate(std::uint32_t) {
    entityManager->RegisterComponent<ProjectilePathData>(ComponentForm::NotSaved);
    entityManager->RegisterComponent<ProjectileStats>(ComponentForm::NotSaved);

    // In the order of the Query enumeration.
    queries.push_back(EntityQuery{With<Transform>(), With<ProjectilePathData>(), With<ProjectileStats>()});
    queries.push_back(EntityQuery{With<Transform>(), With<GridData>(), With<Stats>(), With<AIData>(),
                                  With<PhyObjProperties>(), With<CharacterData>()});

    if (eventManager != nullptr) {
        eventManager->Subscribe(this, &ProjectileSystem::OnCollisionEvent);
        eventManager->Subscribe(this, &ProjectileSystem::OnShootProjectile);
        eventManager->Subscribe(this, &ProjectileSystem::OnShootFireball);
        eventManager->Subscribe(this, &ProjectileSystem::OnShootSpear);
    }
    group = 0;
}

void ProjectileSystem::OnCollisionEvent(EVENT::CollisionEvent* event) {
    collisions.push_back(
        {event->EntityA, event->EntityB, event->LayerA, event->LayerB, event->StaticA, event->StaticB});
}

// Every body gets a circle of radius 10 whatever its scale. The new entity is returned so that
// callers can attach a following sprite to it.
Entity ProjectileSystem::Launch(const KMFLOAT3& position, const KMFLOAT3& velocity, const KMFLOAT3& scale,
                                std::int32_t layer, const ProjectileStats& projectile, float lifeTime) {
    ProjectilePathData path;
    path.PathIndex = 0;
    path.Elapsed = 0.0f;
    path.LifeTime = lifeTime;
    // While Active is true the time-out pass may land and remove the body; once it is false, that
    // pass skips the body.
    path.Active = true;
    BC circle;
    circle.Radius = 10.0f;
    return entityManager->CreateEntity(Transform(position, Zero, scale), WorldTransform(), LocalToWorld(), path,
                                       projectile, TAG::PhyNonStaticObj{},
                                       PhyObjProperties(1.0f, 0.9f, layer, true), Metrics(velocity), circle);
}

void ProjectileSystem::OnShootProjectile(EVENT::ShootProjectile* event) {
    // Only x and y count; start = target leaves no direction, and the arrow
    // then waits where it is for its time-out.
    const float dx = event->TargetPosition.x - event->StartPosition.x;
    const float dy = event->TargetPosition.y - event->StartPosition.y;
    // Example: from (0, 0) to (30, 40) the length is 50, giving a velocity of (0.6, 0.8) times
    // ArrowSpeed.
    const float length = std::sqrt(dx * dx + dy * dy);
    KMFLOAT3 velocity = Zero;
    // isfinite rejects a length that overflowed or is NaN.
    if (length > 0.0f && std::isfinite(length))
        velocity = {dx / length * ArrowSpeed, dy / length * ArrowSpeed, 0.0f};

    const bool arrow = event->Kind == ProjectileStats::Arrow;
    // Non-arrow kinds get a zero scale and no following sprite.
    const KMFLOAT3 scale = arrow ? SpriteScale : Zero;
    ProjectileStats projectile;
    projectile.Damage = event->Damage;
    projectile.Scale = scale;
    projectile.Kind = event->Kind;
    projectile.Target = InvalidEntity;
    const Entity body = Launch(event->StartPosition, velocity, scale, event->Layer, projectile, event->LifeTime);
    if (arrow && eventManager != nullptr) {
        // The arrow sprite lasts as long as the body's life time and tracks body.
        eventManager->Publish(EventManager::New<EVENT::EffectsFollowEvent>(
            BulletEffect, NoFacing, event->StartPosition, event->LifeTime, SpriteOffset, SpriteScale, Zero, body));
    }
}

void ProjectileSystem::LaunchLanding(const KMFLOAT3& from, const KMFLOAT3& to, float time, std::int32_t layer,
                                     const ProjectileStats& projectile, float spriteTurn) {
    // The body's life time equals its flight time, so the time-out pass lands it once the flight
    // is over, wherever its velocity has carried it.
    const Entity body = Launch(from, VelocityOver(to.x - from.x, to.y - from.y, time), SpriteScale, layer,
                               projectile, time);
    if (eventManager != nullptr) {
        eventManager->Publish(EventManager::New<EVENT::EffectsFollowEvent>(
            FireballFallingEffect, NoFacing, from, time, SpriteOffset, SpriteScale,
            KMFLOAT3{0.0f, 0.0f, spriteTurn}, body));
    }
}

void ProjectileSystem::OnShootFireball(EVENT::ShootFireball* event) {
    const KMFLOAT3& target = event->TargetPosition;
    // The fireball starts at the target shifted by the event's offset and flies back onto the
    // target.
    const KMFLOAT3 start{target.x + event->OffsetX, target.y + event->OffsetY, target.z};
    ProjectileStats projectile;
    projectile.Damage = event->Damage;
    projectile.Scale = SpriteScale;
    projectile.Kind = ProjectileStats::FireBall;
    projectile.Target = event->TargetEntity;
    // The fireball's sprite turns -45, the opposite way to the spears' 45.
    LaunchLanding(start, target, event->FlightTime, LandingLayer, projectile, -45.0f);
}

void ProjectileSystem::OnShootSpear(EVENT::ShootSpear* event) {
    const KMFLOAT3& target = event->TargetPosition;
    const KMFLOAT3 start{target.x + event->OffsetX, target.y + event->OffsetY, target.z};
    ProjectileStats aimed;
    aimed.Damage = event->Damage;
    aimed.Scale = SpriteScale;
    aimed.Kind = ProjectileStats::Spear;
    aimed.Target = event->TargetEntity;
    LaunchLanding(start, target, event->FlightTime, LandingLayer, aimed, 45.0f);

    // Stray spears fly the aimed spear's offset, each on a layer of its own,
    // more slowly, and damage nobody.
    ProjectileStats stray;
    stray.Damage = 0;
    stray.Scale = SpriteScale;
    stray.Kind = ProjectileStats::Spear;
    stray.Target = InvalidEntity;
    // For a non-negative Rand(), this gives 5 to 9 stray spears.
    const int count = Rand() % 5 + 5;
    for (int i = 0; i < count; ++i) {
        // dx falls in [-500, 499] and dy in [-300, 299], and both are added to the start and to
        // the target alike.
        const float dx = static_cast<float>(Rand() % 1000 - 500);
        const float dy = static_cast<float>(Rand() % 600 - 300);
        // The extra flight time runs from 0 to 0.975 in steps of 0.025.
        const float extra = static_cast<float>(Rand() % 40) / 40.0f;
        const KMFLOAT3 from{start.x + dx, start.y + dy, target.z};
        const KMFLOAT3 to{target.x + dx, target.y + dy, target.z};
        LaunchLanding(from, to, event->FlightTime + extra, StraySpearLayer + i, stray, 45.0f);
    }
}

// Damage goes to the stored Target, so a stray spear still publishes InflictDamage, but with
// InvalidEntity and 0. Without a shake callback the landing simply has no shake.
void ProjectileSystem::Land(const ProjectileStats& projectile, const KMFLOAT3& explosionAt) {
    if (eventManager == nullptr)
        return;
    eventManager->Publish(EventManager::New<EVENT::InflictDamage>(projectile.Target, projectile.Damage));
    eventManager->Publish(EventManager::New<EVENT::EffectsEvent>(FireballExplosionEffect, NoFacing, explosionAt, 1.0f,
                                                                 KMFLOAT3{450.0f, 450.0f, 0.0f}));
    if (shake != nullptr)
        shake(*eventManager, LandingShakeDuration, LandingShakeMagnitude);
    eventManager->Publish(EventManager::New<EVENT::SFXPlayEvent>(LandingSound, InvalidEntity));
}

void ProjectileSystem::OnUpdate() {
    const float dt = static_cast<float>(GetDeltaTime());
    EntityQuery& projectileQuery = queries[Projectiles];
    EntityQuery& unitQuery = queries[Units];
    const std::vector<Entity>& bodies = projectileQuery.GetEntities();
    const std::vector<Entity>& units = unitQuery.GetEntities();

    transforms = projectileQuery.GetComponents<Transform>();
    paths = projectileQuery.GetComponents<ProjectilePathData>();
    stats = projectileQuery.GetComponents<ProjectileStats>();

    // Time-out pass.
    for (std::size_t p = 0; p < paths.size(); ++p) {
        ProjectilePathData& path = paths[p];
        path.Elapsed += dt;
        // The negated test also treats a NaN life time as never reached. Elapsed keeps growing for
        // bodies that are already inactive.
        if (!(path.Elapsed >= path.LifeTime) || !path.Active)
            continue;
        const KMFLOAT3& at = transforms[p].position;
        // The fireball explosion is drawn 100 below the body; any other kind, such as an arrow, is
        // removed with no landing.
        if (stats[p].Kind == ProjectileStats::FireBall)
            Land(stats[p], {at.x, at.y - 100.0f, 0.0f});
        else if (stats[p].Kind == ProjectileStats::Spear)
            Land(stats[p], {at.x, at.y, 0.0f});
        path.Active = false;
        commands.RemoveEntity(bodies[p]);
    }

    // Collision pass: every contact ends the projectile; one with a unit (and
    // no static body) also hurts that unit.
    if (!collisions.empty()) {
        // Unit transforms are copied out only when there are contacts to resolve.
        unitTransforms = unitQuery.GetComponents<Transform>();
        for (const ProjectileCollision& contact : collisions) {
            for (std::size_t p = 0; p < bodies.size(); ++p) {
                if (bodies[p] != contact.EntityA && bodies[p] != contact.EntityB)
                    continue;
                // A contact that involves a static body removes the projectile without dealing
                // damage.
                if (!contact.StaticA && !contact.StaticB) {
                    std::size_t hit = units.size();
                    // There is no break, so the last matching unit in the query is the one hit.
                    for (std::size_t u = 0; u < units.size(); ++u)
                        if (units[u] == contact.EntityA || units[u] == contact.EntityB)
                            hit = u;
                    if (hit < units.size() && eventManager != nullptr) {
                        const KMFLOAT3& at = unitTransforms[hit].position;
                        // The projectile's own Damage is used, so a stray spear that hits a unit
                        // deals 0.
                        eventManager->Publish(EventManager::New<EVENT::InflictDamage>(units[hit], stats[p].Damage));
                        eventManager->Publish(EventManager::New<EVENT::EffectsEvent>(
                            BulletExplosionEffect, NoFacing, KMFLOAT3{at.x, at.y, at.z + 0.01f}, 0.25f,
                            KMFLOAT3{150.0f, 150.0f, 0.0f}));
                    }
                }
                // Marking the body inactive keeps a later time-out pass from landing it again.
                paths[p].Active = false;
                commands.RemoveEntity(bodies[p]);
            }
        }
        // Buffered contacts are used once and then dropped.
        collisions.clear();
    }

    // Only the paths are written back; the transforms and stats are read here but never changed.
    projectileQuery.SetComponents(paths);
}

} // namespace KV
