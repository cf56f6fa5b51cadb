// ProjectileSystem in a world with physics: launches, landings by time-out,
// contacts through the collision queue, and the guards for shots with no
// direction or no flight time.
#include "CombatWorld.h"

#include "kv/combat/ProjectilePathData.h"
#include "kv/combat/ProjectileStats.h"
#include "kv/combat/ShootFireball.h"
#include "kv/combat/ShootProjectile.h"
#include "kv/combat/ShootSpear.h"
#include "kv/core/Random.h"
#include "kv/physics/CollisionEvent.h"
#include "kv/physics/Metrics.h"

#include <cmath>
#include <set>

using namespace KV;
using namespace KV::COMPONENT;

namespace {

using Projectiles = test::CombatWorld;

// Zero vector compared against the velocity of shots that must not move and against the scale of a
// shot drawn with no sprite.
constexpr KMFLOAT3 kZero{0, 0, 0};

// Builds the expected damage log line, entity index then amount; Damage(unit, 9) gives "damage
// <index> 9".
std::string Damage(Entity e, int amount) { return "damage " + std::to_string(e.index) + " " + std::to_string(amount); }

TEST_F(Projectiles, AnArrowFliesAt600TowardsItsTargetWithItsSprite) {
    // Only the x and y of the aim count: the delta (300, 400) has length 500, so a speed of 600
    // scales it by 1.2 to (360, 480), and the target z of 9 never reaches the velocity.
    Publish<EVENT::ShootProjectile>(std::uint8_t{1}, std::uint8_t{1}, KMFLOAT3{0, 0, -0.5f}, KMFLOAT3{300, 400, 9},
                                    5.0f, 2, 17);
    const std::vector<Entity> bodies = With<ProjectileStats>();
    ASSERT_EQ(bodies.size(), 1u);
    const Entity arrow = bodies.front();
    const Metrics m = entities->GetComponent<Metrics>(arrow);
    EXPECT_NEAR(m.Velocity.x, 360.0f, 1e-3f);
    EXPECT_NEAR(m.Velocity.y, 480.0f, 1e-3f);
    EXPECT_EQ(m.Velocity.z, 0.0f);
    EXPECT_EQ(entities->GetComponent<Transform>(arrow).position, (KMFLOAT3{0, 0, -0.5f}));
    EXPECT_EQ(entities->GetComponent<Transform>(arrow).scale, (KMFLOAT3{200, 200, 1}));
    EXPECT_EQ(entities->GetComponent<PhyObjProperties>(arrow).Layer, 2);
    const ProjectileStats s = entities->GetComponent<ProjectileStats>(arrow);
    EXPECT_EQ(s.Damage, 17);
    EXPECT_EQ(s.Kind, 1);
    EXPECT_EQ(s.Target, InvalidEntity);
    // Launching logs exactly one follow record, naming the new arrow's index, so landing checks
    // clear the log first.
    EXPECT_EQ(log.lines, (std::vector<std::string>{"follow 9 " + std::to_string(arrow.index)}));
}

// Start = target in x and y: no direction, so the arrow stays put (no NaN
// velocity) and simply times out, publishing nothing.
TEST_F(Projectiles, AnArrowWithoutDirectionStaysAndTimesOutSilently) {
    Publish<EVENT::ShootProjectile>(std::uint8_t{1}, std::uint8_t{1}, KMFLOAT3{50, 60, 0}, KMFLOAT3{50, 60, 3},
                                    0.5f, 2, 17);
    const Entity arrow = With<ProjectileStats>().front();
    EXPECT_EQ(entities->GetComponent<Metrics>(arrow).Velocity, kZero);
    log.lines.clear();
    // Each update is about 1/60 s, so 29 of them (about 0.48 s) stay under the 0.5 s life and two
    // more (about 0.52 s) pass it.
    Step(29);
    ASSERT_TRUE(entities->IsAlive(arrow));
    EXPECT_EQ(entities->GetComponent<Transform>(arrow).position, (KMFLOAT3{50, 60, 0}));
    Step(2);
    EXPECT_FALSE(entities->IsAlive(arrow));
    EXPECT_TRUE(log.lines.empty());
}

TEST_F(Projectiles, AFireBallLandsOnItsTargetWhereverItStands) {
    const Entity target = AddUnit({900, -900, 0});
    Publish<EVENT::ShootFireball>(KMFLOAT3{100, 200, 0}, 1.0f, 30, target, 1000.0f, -1000.0f);
    const Entity ball = With<ProjectileStats>().front();
    // The start is the aim point minus velocity times flight time: (100, 200) − (1000, −1000) × 1
    // gives (−900, 1200), so the ball reaches the aim point just as its time runs out.
    EXPECT_EQ(entities->GetComponent<Transform>(ball).position, (KMFLOAT3{-900, 1200, 0}));
    EXPECT_EQ(entities->GetComponent<Metrics>(ball).Velocity, (KMFLOAT3{1000, -1000, 0}));
    // Layer 10 belongs to the fire ball itself; no argument of this shot sets it.
    EXPECT_EQ(entities->GetComponent<PhyObjProperties>(ball).Layer, 10);
    EXPECT_EQ(log.lines, (std::vector<std::string>{"follow 16 " + std::to_string(ball.index)}));
    log.lines.clear();

    int updates = 0;
    // The cap of 120 updates, about two seconds, keeps the loop finite if the ball never lands.
    while (entities->IsAlive(ball) && updates < 120) {
        Step();
        ++updates;
    }
    // Elapsed reaches 1 s on about the 60th update (float sums may need one more).
    EXPECT_GE(updates, 60);
    EXPECT_LE(updates, 61);
    // A timed-out landing logs four records in this order: damage on the target, explosion effect,
    // shake and sound.
    ASSERT_EQ(log.lines.size(), 4u);
    EXPECT_EQ(log.lines[0], Damage(target, 30));
    // The explosion sits 100 below where the ball is, at z 0.
    std::istringstream effect(log.lines[1]);
    std::string word;
    int id = 0;
    float x = 0, y = 0, z = 0;
    effect >> word >> id >> x >> y >> z;
    EXPECT_EQ(word, "effect");
    EXPECT_EQ(id, 8);
    // One update at 1000 per second moves about 16.7 in x and y, so a tolerance of 20 allows for
    // the one extra update that float sums may need.
    EXPECT_NEAR(x, 100.0f, 20.0f);
    EXPECT_NEAR(y, 100.0f, 20.0f);
    EXPECT_EQ(z, 0.0f);
    EXPECT_EQ(log.lines[2], "shake 1 11");
    EXPECT_EQ(log.lines[3], "sound FireBall-converted");
}

TEST_F(Projectiles, NoFlightTimeMeansNoMotionAndALandingAtTheFirstUpdate) {
    // Zero and negative flight times must both give zero velocity instead of a division by a
    // non-positive time.
    for (const float flight : {0.0f, -2.0f}) {
        SCOPED_TRACE(flight);
        log.lines.clear();
        Publish<EVENT::ShootFireball>(KMFLOAT3{0, 0, 0}, flight, 5, InvalidEntity, 1000.0f, -1000.0f);
        // The previous round's ball was removed when it landed, so front() is the ball just
        // launched.
        const Entity ball = With<ProjectileStats>().front();
        const Metrics m = entities->GetComponent<Metrics>(ball);
        EXPECT_EQ(m.Velocity, kZero);
        Step();
        EXPECT_FALSE(entities->IsAlive(ball));
        EXPECT_EQ(log.Count("shake"), 1u);
    }
}

TEST_F(Projectiles, TimeScaleZeroHoldsFlightsButNotContacts) {
    const Entity unit = AddUnit({5, 5, 0});
    Publish<EVENT::ShootFireball>(KMFLOAT3{0, 0, 0}, 0.1f, 5, unit, 100.0f, 100.0f);
    Publish<EVENT::ShootProjectile>(std::uint8_t{1}, std::uint8_t{1}, KMFLOAT3{0, 0, 0}, KMFLOAT3{1, 0, 0}, 5.0f, 2,
                                    9);
    const std::vector<Entity> bodies = With<ProjectileStats>();
    ASSERT_EQ(bodies.size(), 2u);
    // The fire ball was launched first, so the test takes the lower index as the ball and the
    // other body as the arrow.
    const Entity ball = bodies[0].index < bodies[1].index ? bodies[0] : bodies[1];
    const Entity arrow = ball == bodies[0] ? bodies[1] : bodies[0];
    SetTimeScale(0.0);
    log.lines.clear();
    // With a time scale of zero, 100 updates add nothing to Elapsed, so the 0.1 s flight never
    // ends.
    Step(100);
    EXPECT_TRUE(entities->IsAlive(ball));
    EXPECT_EQ(entities->GetComponent<ProjectilePathData>(ball).Elapsed, 0.0f);
    EXPECT_TRUE(log.lines.empty());
    // A contact is still handled on the next update at time scale zero. The two flags mark each
    // side as static or not, as the contact table below uses them.
    Publish<EVENT::CollisionEvent>(arrow, unit, false, false, 2, 2);
    Step();
    EXPECT_FALSE(entities->IsAlive(arrow));
    EXPECT_EQ(log.lines.front(), Damage(unit, 9));
}

TEST_F(Projectiles, ContactTable) {
    struct Row {
        const char* what;
        bool staticA;
        bool staticB;
        bool secondUnit; // a second record names another unit
        std::vector<int> damagedUnits;
    };
    const Row rows[] = {
        {"a unit takes the damage and shows the hit", false, false, false, {0}},
        {"two units touched in one step are both hit", false, false, true, {0, 1}},
        {"a static body ends it silently", true, false, false, {}},
        {"the other side static too", false, true, false, {}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        // The units stand at different z values, 0.5 and 0, so each expected hit effect height
        // follows its own unit.
        const Entity units[2] = {AddUnit({10, 20, 0.5f}), AddUnit({-10, -20, 0})};
        Publish<EVENT::ShootProjectile>(std::uint8_t{1}, std::uint8_t{1}, KMFLOAT3{0, 0, 0}, KMFLOAT3{0, 1, 0},
                                        5.0f, 2, 12);
        const Entity arrow = With<ProjectileStats>().front();
        log.lines.clear();
        // Either order of the pair.
        Publish<EVENT::CollisionEvent>(units[0], arrow, row.staticA, row.staticB, 2, 2);
        // A second record naming the same arrow still hits its unit, so every record of one update
        // applies before the arrow is removed.
        if (row.secondUnit)
            Publish<EVENT::CollisionEvent>(arrow, units[1], false, false, 2, 2);
        Step();
        EXPECT_FALSE(entities->IsAlive(arrow));
        std::vector<std::string> expected;
        for (const int u : row.damagedUnits) {
            expected.push_back(Damage(units[u], 12));
            const Transform t = entities->GetComponent<Transform>(units[u]);
            std::ostringstream hit;
            // The hit effect, id 11, sits a hundredth above the unit, for example at z 0.51 for
            // unit 0.
            hit << "effect 11 " << t.position.x << ' ' << t.position.y << ' ' << t.position.z + 0.01f;
            expected.push_back(hit.str());
        }
        EXPECT_EQ(log.lines, expected);
        // The update drains the collision queue whatever the row.
        EXPECT_TRUE(projectiles->GetCollisionQueue().empty());
        // Units and leftover effect entities are removed so that each row starts from the same
        // world.
        for (const Entity u : units)
            entities->RemoveEntity(u);
        for (const Entity e : With<EffectsData>())
            entities->RemoveEntity(e);
    }
}

TEST_F(Projectiles, LandingBodiesEndEachOtherSilentlyAndStaleContactsMatchNothing) {
    Publish<EVENT::ShootFireball>(KMFLOAT3{0, 0, 0}, 1.0f, 5, InvalidEntity, 1000.0f, -1000.0f);
    Publish<EVENT::ShootFireball>(KMFLOAT3{500, 0, 0}, 1.0f, 5, InvalidEntity, 1000.0f, -1000.0f);
    const std::vector<Entity> balls = With<ProjectileStats>();
    ASSERT_EQ(balls.size(), 2u);
    log.lines.clear();
    // Two landing bodies in contact end each other with no damage, effect, shake or sound, unlike
    // a timed-out landing.
    Publish<EVENT::CollisionEvent>(balls[0], balls[1], false, false, 10, 10);
    Step();
    EXPECT_FALSE(entities->IsAlive(balls[0]));
    EXPECT_FALSE(entities->IsAlive(balls[1]));
    EXPECT_TRUE(log.lines.empty());

    // A record naming a removed projectile hurts nothing and does not touch
    // the new projectile in the reused slot.
    Publish<EVENT::ShootProjectile>(std::uint8_t{1}, std::uint8_t{1}, KMFLOAT3{0, 0, 0}, KMFLOAT3{0, 1, 0}, 5.0f, 2,
                                    3);
    // The new arrow may take the slot freed by balls[0], yet the stale handle must not match it.
    const Entity fresh = With<ProjectileStats>().front();
    const Entity unit = AddUnit({0, 0, 0});
    log.lines.clear();
    Publish<EVENT::CollisionEvent>(balls[0], unit, false, false, 10, 2);
    Step();
    EXPECT_TRUE(entities->IsAlive(fresh));
    EXPECT_EQ(log.Count("damage"), 0u);
}

TEST_F(Projectiles, ASpearRainDrawsItsStrayCountAndOffsetsInOrder) {
    const std::uint32_t seed = 1234;
    SRand(seed);
    // The test replays the system's draws: one for the stray count, 5 to 9, then three per stray,
    // in this order.
    const int n = Rand() % 5 + 5;
    struct Stray {
        int dx, dy;
        float extra;
    };
    std::vector<Stray> expected;
    for (int i = 0; i < n; ++i) {
        // dx falls in [−500, 499], dy in [−300, 299], and extra in steps of 0.025 from 0 to 0.975.
        const int dx = Rand() % 1000 - 500;
        const int dy = Rand() % 600 - 300;
        const float extra = static_cast<float>(Rand() % 40) / 40.0f;
        expected.push_back({dx, dy, extra});
    }

    const Entity target = AddUnit({0, 0, 0});
    // Reseeding with the same seed makes the system draw exactly the sequence computed above.
    SRand(seed);
    Publish<EVENT::ShootSpear>(KMFLOAT3{100, 0, 2}, 1.0f, 50, target, 1000.0f, 1000.0f);
    std::vector<Entity> spears = With<ProjectileStats>();
    ASSERT_EQ(spears.size(), static_cast<std::size_t>(n + 1));
    std::set<int> layers;
    int strays = 0;
    for (const Entity s : spears) {
        const ProjectileStats stats = entities->GetComponent<ProjectileStats>(s);
        const PhyObjProperties body = entities->GetComponent<PhyObjProperties>(s);
        EXPECT_EQ(stats.Kind, 2);
        // Only the main spear names the target; it carries the full damage and layer 10.
        if (stats.Target == target) {
            EXPECT_EQ(stats.Damage, 50);
            EXPECT_EQ(body.Layer, 10);
            continue;
        }
        // A stray's layer is 100 plus its draw index, which ties it to its row of expected
        // offsets; the set checks that each index appears once.
        const int i = body.Layer - 100;
        ASSERT_GE(i, 0);
        ASSERT_LT(i, n);
        layers.insert(i);
        ++strays;
        EXPECT_EQ(stats.Damage, 0);
        const Transform t = entities->GetComponent<Transform>(s);
        // Worked case: dx 0, dy 0 and extra 0.5 would start at (1100, 1000, 2) with a life of 1.5
        // s and an x velocity of about −666.67, which is −1000 in x over that life.
        EXPECT_EQ(t.position, (KMFLOAT3{1100.0f + expected[i].dx, 1000.0f + expected[i].dy, 2}));
        const float time = 1.0f + expected[i].extra;
        EXPECT_NEAR(entities->GetComponent<Metrics>(s).Velocity.x, -1000.0f / time, 1e-2f);
        EXPECT_NEAR(entities->GetComponent<ProjectilePathData>(s).LifeTime, time, 1e-6f);
    }
    EXPECT_EQ(strays, n);
    EXPECT_EQ(layers.size(), static_cast<std::size_t>(n));

    log.lines.clear();
    // The longest life is under 2 s, so 120 updates land every spear.
    Step(120);
    EXPECT_TRUE(With<ProjectileStats>().empty());
    EXPECT_EQ(log.Count("shake"), static_cast<std::size_t>(n + 1));
    EXPECT_EQ(log.Count("sound FireBall-converted"), static_cast<std::size_t>(n + 1));
    EXPECT_EQ(log.Count(Damage(target, 50)), 1u);
    // Strays have no target and no damage, so each logs the same "damage 0 0" line, as untargeted
    // landings do in the kind zero test below.
    EXPECT_EQ(log.Count("damage 0 0"), static_cast<std::size_t>(n));
}

} // namespace

namespace {

// A straight shot of kind 0 ends like a fire ball: on nobody, but with the
// explosion, the shake and the sound.
TEST_F(Projectiles, AKindZeroShotTimesOutLikeAFireBall) {
    // Kind 0 with a 0.05 s life: four updates, about 0.067 s, are enough to time it out.
    Publish<EVENT::ShootProjectile>(std::uint8_t{0}, std::uint8_t{0}, KMFLOAT3{0, 0, 0}, KMFLOAT3{0, 10, 0}, 0.05f, 2,
                                    8);
    const Entity shot = With<ProjectileStats>().front();
    EXPECT_EQ(entities->GetComponent<Transform>(shot).scale, kZero) << "no sprite";
    EXPECT_TRUE(log.lines.empty()) << "and no follower";
    Step(4);
    EXPECT_FALSE(entities->IsAlive(shot));
    ASSERT_EQ(log.lines.size(), 4u);
    EXPECT_EQ(log.lines[0], "damage 0 8");
    // rfind from position 0 tests only the prefix, because the explosion coordinates are not fixed
    // here.
    EXPECT_EQ(log.lines[1].rfind("effect 8 ", 0), 0u) << log.lines[1];
    EXPECT_EQ(log.lines[2], "shake 1 11");
    EXPECT_EQ(log.lines[3], "sound FireBall-converted");
}

} // namespace
