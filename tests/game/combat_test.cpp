// The combat and energy systems together as the game registers them, over a
// small board with one enemy unit, under Xvfb: the energy bar of a level, a
// fire ball, a spear rain and an arrow reaching the unit through the board
// and the physics, a floating "Miss", and a pause.
#include "kv/board/BoardScenes.h"
#include "kv/render/WorldTest.h"

#include "game/GameWorld.h"
#include "game/cards/EnergySystem.h"
#include "game/events/CamShake.h"
#include "game/events/ChangeScene.h"
#include "game/events/GameScene.h"

#include "kv/app/World.h"
#include "kv/audio/AudioEvents.h"
#include "kv/board/BoardSystem.h"
#include "kv/board/EffectsEvent.h"
#include "kv/board/InflictDamage.h"
#include "kv/board/PathfindingSystem.h"
#include "kv/board/Stats.h"
#include "kv/combat/DamageUIData.h"
#include "kv/combat/DamageUISystem.h"
#include "kv/combat/EffectsData.h"
#include "kv/combat/EffectsSystem.h"
#include "kv/combat/ProjectileStats.h"
#include "kv/combat/ProjectileSystem.h"
#include "kv/combat/ShootFireball.h"
#include "kv/combat/ShootProjectile.h"
#include "kv/combat/ShootSpear.h"
#include "kv/core/GameClock.h"
#include "kv/core/Random.h"
#include "kv/ecs/EntityManager.h"
#include "kv/ecs/EventManager.h"
#include "kv/physics/PhysicsSystem.h"
#include "kv/render/Camera.h"
#include "kv/render/CameraMath.h"
#include "kv/render/CameraSystem.h"
#include "kv/render/CameraTags.h"
#include "kv/render/RenderSystem.h"
#include "kv/render/ResourceManager.h"
#include "kv/sprite/SpriteSheetSystem.h"
#include "kv/text/Font.h"
#include "kv/text/FontSystem.h"
#include "kv/transform/LocalToWorld.h"
#include "kv/transform/TransformSystem.h"
#include "kv/transform/WorldTransform.h"

#include <GL/glew.h>
#include <glm/glm.hpp>

#include <array>
#include <memory>
#include <sstream>
#include <string>
#include <typeinfo>
#include <vector>

using namespace KV;
using namespace KV::COMPONENT;

namespace {

// Log records damage, effect, shake and sound events as text lines in the order they reach it, and
// tests compare those lines by index or count them by prefix. CombatLevel gives each test a world
// with the engine and game systems added in order. It also loads a 10 x 6 board scene from the
// test folder, creates an orthographic camera at the origin the size of the window, and publishes
// the level's scene events. Tests step the world, usually after clearing the log so that line
// indexes start at the event under test. They then read health, energy or a pixel that DrawFrame
// draws and PixelOf locates.
struct Log {
    std::vector<std::string> lines;
    void OnDamage(KV::EVENT::InflictDamage* e) { Add("damage " + std::to_string(e->target.index) + " " + std::to_string(e->amount)); }
    void OnEffect(KV::EVENT::EffectsEvent* e) {
        std::ostringstream s;
        s << "effect " << int(e->EffectID) << ' ' << e->Position.x << ' ' << e->Position.y << ' ' << e->Position.z;
        Add(s.str());
    }
    void OnShake(CamShake* e) {
        std::ostringstream s;
        s << "shake " << e->duration << ' ' << e->magnitude;
        Add(s.str());
    }
    void OnSound(KV::EVENT::SFXPlayEvent* e) { Add("sound " + e->name); }
    void Add(std::string line) { lines.push_back(std::move(line)); }
    std::size_t Count(const std::string& prefix) const {
        std::size_t n = 0;
        for (const std::string& line : lines)
            n += line.rfind(prefix, 0) == 0 ? 1 : 0;
        return n;
    }
};

class CombatLevel : public test::WorldTest {
protected:
    // Runs once for the suite, so a mesh named "Sprite" is in the shared resource registry before
    // any test adds its systems.
    static void SetUpTestSuite() {
        GLTest::SetUpTestSuite();
        ResourceManager::Instance().GetMeshRegistry().CreateSpriteQuad("Sprite", 0.5f, 0.5f);
    }

    void SetUp() override {
        WorldTest::SetUp();
        // The engine systems, then the game's, in the game's order.
        world->AddSystem<TransformSystem>();
        world->AddSystem<CameraSystem>();
        world->AddSystem<RenderSystem>();
        world->AddSystem<FontSystem>();
        world->AddSystem<SpriteSheetSystem>();
        world->AddSystem<PhysicsSystem>();
        world->AddSystem<PathfindingSystem>();
        board = world->AddSystem<BoardSystem>();
        world->AddSystem<DamageUISystem>();
        world->AddSystem<EffectsSystem>();
        // Shake requests from the projectile system become CamShake events, which Log records as
        // "shake <duration> <magnitude>"; the fire-ball test expects "shake 1 11".
        world->AddSystem<ProjectileSystem>()->SetShakeRequest([](EventManager& e, float duration, float magnitude) {
            e.Publish(EventManager::New<CamShake>(duration, magnitude));
        });
        energy = world->AddSystem<EnergySystem>();
        events->Subscribe(&log, &Log::OnDamage);
        events->Subscribe(&log, &Log::OnEffect);
        events->Subscribe(&log, &Log::OnShake);
        events->Subscribe(&log, &Log::OnSound);

        // The scene is written and loaded for each test, so every test starts with a new 10 x 6
        // board.
        const auto scene = folder / "Board.scene";
        boardtest::WriteBoardScene(scene, {.width = 10, .height = 6});
        world->LoadScene(scene.string());
        // The camera's width and height are the window's client size, the same size that
        // DrawFrame's viewport and PixelOf's pixel mapping use.
        camera = entities->CreateEntity(
            Transform({0, 0, 0}, {0, 0, 0}, {1, 1, 1}), WorldTransform(), LocalToWorld(),
            Camera({0, 0, 0}, Camera::Orthographic, true, 0, {0, 0, 1, 1}, -1.0f, 1.0f, 90.0f,
                   static_cast<float>(context->GetClientWidth()), static_cast<float>(context->GetClientHeight())));
        // Both scene events name Level1, and the energy test counts updates from here: energy is 0
        // after 60 steps and 1 after the 61st.
        events->Publish(EventManager::New<::EVENT::ChangeScene>("Resources\\Scenes\\Level1.scene", true, false));
        events->Publish(EventManager::New<::EVENT::GameScene>("Resources\\Scenes\\Level1.scene"));
    }

    void Step(int n = 1) {
        for (int i = 0; i < n; ++i)
            world->UpdateStep();
    }

    Entity SummonEnemy() {
        Step(); // the board graph is built
        board->SummonUnit(0, 4, 2, 13, true);
        // The enemy is found as the only entity with Stats; if there is none, the check fails and
        // InvalidEntity is returned instead of reading an empty list.
        EntityQuery units({MakeComponentType<Stats>()});
        entities->RefreshQuery(units);
        EXPECT_EQ(units.GetEntities().size(), 1u);
        return units.GetEntities().empty() ? InvalidEntity : units.GetEntities().front();
    }

    float Health(Entity e) const { return entities->GetComponent<Stats>(e).CurrentHealth; }

    void DrawFrame() {
        // The camera is tagged current only while drawing and untagged afterwards, so each call
        // adds the tag again.
        entities->AddComponent(camera, TAG::CurrentCamera{});
        glViewport(0, 0, context->GetClientWidth(), context->GetClientHeight());
        glClearColor(0, 0, 0, 1);
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
        glEnable(GL_BLEND);
        glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
        // Every drawable renders before any of them runs its PostRender.
        for (DrawableComponentSystem* system : world->GetDrawables())
            system->Render();
        for (DrawableComponentSystem* system : world->GetDrawables())
            system->PostRender();
        entities->RemoveComponent<TAG::CurrentCamera>(camera);
        // Waits for GL to finish the frame before PixelOf reads it back.
        glFinish();
    }

    // The window pixel that shows an entity's world position (the world's
    // matrices mirror x).
    std::array<int, 3> PixelOf(Entity e) const {
        const Camera c = entities->GetComponent<Camera>(camera);
        const WorldTransform placed = entities->GetComponent<WorldTransform>(e);
        // Built from the camera's width, height, ZNear and ZFar, with a view placed at the origin,
        // which matches this fixture's camera, which is never moved.
        const glm::mat4 projection =
            CameraOrthographicProjection(c.Width, c.Height, glm::vec3(1.0f), c.ZNear, c.ZFar);
        const glm::mat4 view = CameraViewMatrix(glm::vec3(0.0f), glm::vec3(0.0f));
        const glm::vec4 clip = projection * view * glm::vec4(-placed.position.x, placed.position.y, 0.0f, 1.0f);
        // Coordinates from -1 to 1 after the divide by w map onto window pixels: on an
        // 800-pixel-wide client, an x of 0 lands on pixel 400.
        const int x = static_cast<int>((clip.x / clip.w + 1.0f) * 0.5f * static_cast<float>(context->GetClientWidth()));
        const int y =
            static_cast<int>((clip.y / clip.w + 1.0f) * 0.5f * static_cast<float>(context->GetClientHeight()));
        std::array<std::uint8_t, 4> rgba{};
        glPixelStorei(GL_PACK_ALIGNMENT, 1);
        glReadPixels(x, y, 1, 1, GL_RGBA, GL_UNSIGNED_BYTE, rgba.data());
        // Alpha is dropped, so tests compare colour only.
        return {rgba[0], rgba[1], rgba[2]};
    }

    BoardSystem* board = nullptr;
    EnergySystem* energy = nullptr;
    Entity camera;
    Log log;
};

TEST_F(CombatLevel, TheEnergyBarOfALevelFillsItsFirstOrbOnUpdate61) {
    Step(60);
    EXPECT_EQ(energy->GetEnergy(), 0);
    DrawFrame();
    // Drawn on update 60, while the bar is still empty, so it can be compared with the full orb
    // later.
    const auto emptyOrb = PixelOf(energy->GetOrbEntity(0));
    Step();
    EXPECT_EQ(energy->GetEnergy(), 1);
    EXPECT_STREQ(entities->GetComponent<Font>(energy->GetCounterEntity()).text, "1");
    Step(); // the world placements follow the orb's new scale
    DrawFrame();
    const auto fullOrb = PixelOf(energy->GetOrbEntity(0));
    EXPECT_NE(fullOrb, emptyOrb) << "orb 0 shows the orb picture once full";
}

TEST_F(CombatLevel, AFireBallLandsOnTheEnemyAndTheBoardTakesTheDamage) {
    const Entity enemy = SummonEnemy();
    const float health = Health(enemy);
    const KMFLOAT3 at = entities->GetComponent<Transform>(enemy).position;
    log.lines.clear();
    events->Publish(EventManager::New<KV::EVENT::ShootFireball>(at, 1.0f, 30, enemy, 1000.0f, -1000.0f));
    EntityQuery balls({MakeComponentType<ProjectileStats>()});
    entities->RefreshQuery(balls);
    ASSERT_EQ(balls.GetEntities().size(), 1u);
    const Entity ball = balls.GetEntities().front();
    int updates = 0;
    float lastY = 0.0f;
    // y is read before each Step so lastY is the ball's place on its last living step; the
    // 120-step cap ends the loop for a ball that never lands.
    while (entities->IsAlive(ball) && updates < 120) {
        lastY = entities->GetComponent<Transform>(ball).position.y;
        Step();
        ++updates;
    }
    EXPECT_GE(updates, 59);
    EXPECT_LE(updates, 61);
    // The hit logs, in this order, the damage, effect 8 about 100 below the ball's last y, a shake
    // and the fire-ball sound.
    ASSERT_GE(log.lines.size(), 4u);
    EXPECT_EQ(log.lines[0], "damage " + std::to_string(enemy.index) + " 30");
    std::istringstream effect(log.lines[1]);
    std::string word;
    int id = 0;
    float x = 0, y = 0;
    effect >> word >> id >> x >> y;
    EXPECT_EQ(id, 8);
    EXPECT_NEAR(y, lastY - 100.0f, 20.0f);
    EXPECT_EQ(log.lines[2], "shake 1 11");
    EXPECT_EQ(log.lines[3], "sound FireBall-converted");
    // The damage is only logged so far; health drops by 30 after one more Step.
    EXPECT_EQ(Health(enemy), health) << "the board applies it in its next update";
    Step();
    EXPECT_EQ(Health(enemy), health - 30.0f);
}

TEST_F(CombatLevel, ASeededSpearRainShakesOncePerSpear) {
    const Entity enemy = SummonEnemy();
    // Seeding with 77, drawing once and seeding with 77 again makes the next Rand return that same
    // draw, which the test takes as the stray-spear count. For example, a draw of 12 gives 12 % 5
    // + 5 = 7 strays and 8 shakes, one per spear; the count always lies from 5 to 9.
    SRand(77);
    const int strays = Rand() % 5 + 5;
    SRand(77);
    log.lines.clear();
    events->Publish(EventManager::New<KV::EVENT::ShootSpear>(entities->GetComponent<Transform>(enemy).position, 1.0f, 50,
                                                         enemy, 1000.0f, 1000.0f));
    Step(120);
    EXPECT_EQ(log.Count("shake"), static_cast<std::size_t>(strays + 1));
    // Only one spear damages the enemy, for the 50 given in the event.
    EXPECT_EQ(log.Count("damage " + std::to_string(enemy.index) + " 50"), 1u);
}

TEST_F(CombatLevel, AnArrowHitsTheEnemyThroughThePhysics) {
    const Entity enemy = SummonEnemy();
    Step(); // placed by the board
    const KMFLOAT3 at = entities->GetComponent<Transform>(enemy).position;
    log.lines.clear();
    // The arrow starts 300 to the left of the enemy at the enemy's height and is aimed at its
    // position, so the hit has to come through the physics within 60 steps.
    events->Publish(EventManager::New<KV::EVENT::ShootProjectile>(std::uint8_t{1}, std::uint8_t{1},
                                                              KMFLOAT3{at.x - 300.0f, at.y, at.z}, at, 5.0f, 2, 7));
    Step(60);
    EXPECT_EQ(log.Count("damage " + std::to_string(enemy.index) + " 7"), 1u);
    EXPECT_EQ(log.Count("effect 11"), 1u);
}

TEST_F(CombatLevel, MissRisesAndGoesAndAPauseStopsEverything) {
    // DamageUIData is given 1.0 and {0, 75, 0}; after 30 steps the text's y is 37.5, half of that
    // 75.
    const Entity miss = entities->CreateEntity(Transform({0, 0, 0}, {0, 0, 0}, {0.5f, 0.5f, 0.5f}),
                                               WorldTransform(), LocalToWorld(),
                                               Font("Resources\\Fonts\\arial.ttf", "Miss", {1, 0, 0, 1}),
                                               DamageUIData(1.0f, {0, 75, 0}));
    events->Publish(EventManager::New<KV::EVENT::EffectsEvent>(std::uint8_t{5}, std::uint8_t{4}, KMFLOAT3{0, 0, 0}, 5.0f,
                                                           KMFLOAT3{100, 100, 1}));
    Step(30);
    EXPECT_NEAR(entities->GetComponent<Transform>(miss).position.y, 37.5f, 1e-3f);

    // With the time scale at 0, the 300 steps below must change none of the Miss text's y, the
    // effect's CurrentLife or the energy regen time.
    SetTimeScale(0.0);
    EntityQuery effectQuery({MakeComponentType<EffectsData>()});
    entities->RefreshQuery(effectQuery);
    ASSERT_EQ(effectQuery.GetEntities().size(), 1u);
    const Entity effect = effectQuery.GetEntities().front();
    const float life = entities->GetComponent<EffectsData>(effect).CurrentLife;
    const float accrued = energy->GetRegenTime();
    Step(300);
    EXPECT_NEAR(entities->GetComponent<Transform>(miss).position.y, 37.5f, 1e-3f);
    EXPECT_EQ(entities->GetComponent<EffectsData>(effect).CurrentLife, life);
    EXPECT_EQ(energy->GetRegenTime(), accrued);
    // Back at scale 1, the text lives for 30 more steps and is gone after the 31st.
    SetTimeScale(1.0);
    Step(30);
    EXPECT_TRUE(entities->IsAlive(miss));
    Step(1);
    EXPECT_FALSE(entities->IsAlive(miss));
}

} // namespace
