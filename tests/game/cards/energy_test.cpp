// EnergySystem in a world with a camera: the bar built on entering a level,
// regeneration against the accrued time, spending, the test key, cutscenes,
// pauses and scene changes.
#include "kv/render/DrawDepth.h"
#include "kv/render/WorldTest.h"

#include "game/cards/EnergyBar.h"
#include "game/cards/EnergySystem.h"
#include "game/events/ChangeScene.h"
#include "game/events/CutsceneEnd.h"
#include "game/events/CutsceneStart.h"
#include "game/events/GameScene.h"

#include "kv/app/Input.h"
#include "kv/app/World.h"
#include "kv/core/GameClock.h"
#include "kv/ecs/Disabled.h"
#include "kv/ecs/EntityManager.h"
#include "kv/ecs/EventManager.h"
#include "kv/editor/ComponentEditorRegistry.h"
#include "kv/physics/PhysicsSystem.h"
#include "kv/render/Camera.h"
#include "kv/render/CameraSystem.h"
#include "kv/render/RenderSystem.h"
#include "kv/render/Renderer.h"
#include "kv/text/Font.h"
#include "kv/text/FontSystem.h"
#include "kv/transform/LocalToWorld.h"
#include "kv/transform/Transform.h"
#include "kv/transform/TransformSystem.h"
#include "kv/transform/WorldTransform.h"

#include <memory>
#include <string>

using namespace KV;
using namespace KV::COMPONENT;

namespace {

// The y scale an orb shows when its point is full; the tests compare the other orbs' heights
// against it as a fraction.
constexpr float kFull = 0.10357143f;

// Each test gets a fresh world with the transform, camera, render, font, physics and energy
// systems, and a pointer to the energy system for queries and spending.
class Energy : public test::WorldTest {
protected:
    void SetUp() override {
        WorldTest::SetUp();
        world->AddSystem<TransformSystem>();
        world->AddSystem<CameraSystem>();
        world->AddSystem<RenderSystem>();
        world->AddSystem<FontSystem>();
        world->AddSystem<PhysicsSystem>(); // the bar's box
        energy = world->AddSystem<EnergySystem>();
    }

    void TearDown() override {
        // An ASSERT that fails returns from the test body before its own release, so the key is
        // released here as well.
        ReleaseKey(EnergySystem::AddTimeKey);
        WorldTest::TearDown();
    }

    // Orthographic camera, 1280 wide; the height is the only thing a test varies.
    Entity AddCamera(float height = 720.0f) {
        return entities->CreateEntity(Transform({0, 0, 0}, {0, 0, 0}, {1, 1, 1}), WorldTransform(), LocalToWorld(),
                                      Camera({0, 0, 0}, Camera::Orthographic, true, 0, {0, 0, 1, 1}, -1.0f, 1.0f,
                                             90.0f, 1280.0f, height));
    }

    // Entering a level takes two events for the same scene file; the energy system builds the bar
    // on the next update, not during publishing.
    void EnterLevel() {
        events->Publish(EventManager::New<::EVENT::ChangeScene>("Resources\\Scenes\\Level1.scene", true, false));
        events->Publish(EventManager::New<::EVENT::GameScene>("Resources\\Scenes\\Level1.scene"));
    }

    // Each update advances the clock by one fixed float step, which the tests treat as 1/60 s.
    void Step(int n = 1) {
        for (int i = 0; i < n; ++i)
            world->UpdateStep();
    }

    // An orb shows its fill through its transform's y scale, from zero up to kFull.
    float OrbHeight(std::size_t i) const {
        return entities->GetComponent<Transform>(energy->GetOrbEntity(i)).scale.y;
    }
    std::string Counter() const { return entities->GetComponent<Font>(energy->GetCounterEntity()).text; }

    EnergySystem* energy = nullptr;
};

TEST_F(Energy, EnteringALevelBuildsTheBarAndTheFirstPointComesOnUpdate61) {
    AddCamera(720.0f);
    Step(5);
    EXPECT_FALSE(energy->IsBarBuilt()) << "idle outside a level";
    EnterLevel();
    Step();
    ASSERT_TRUE(energy->IsBarBuilt());
    const Entity bar = energy->GetBarEntity();
    EXPECT_TRUE(entities->HasComponent<EnergyBar>(bar));
    EXPECT_EQ(entities->GetComponent<Transform>(bar).position, (KMFLOAT3{0, 140.0f - 360.0f - 35.0f, KV::DrawDepth::Pinned(KV::DrawDepth::EnergyBar)}));
    EXPECT_STREQ(entities->GetComponent<Renderer>(bar).texture, EnergySystem::BarTexture);
    const Font counter = entities->GetComponent<Font>(energy->GetCounterEntity());
    EXPECT_STREQ(counter.text, "0");
    EXPECT_STREQ(counter.font, EnergySystem::CounterFont);
    EXPECT_EQ(counter.color, (KMFLOAT4{255, 255, 255, 255}));
    for (std::size_t i = 0; i < 6; ++i)
        EXPECT_STREQ(entities->GetComponent<Renderer>(energy->GetOrbEntity(i)).texture, EnergySystem::OrbTexture);

    // With the update after entering, these make sixty updates, which the test expects to leave
    // energy at zero; the sixty-first crosses the interval.
    Step(59);
    EXPECT_EQ(energy->GetEnergy(), 0) << "sixty float steps stay just under one second";
    EXPECT_NEAR(OrbHeight(0), kFull, 1e-3f);
    Step();
    EXPECT_EQ(energy->GetEnergy(), 1);
    EXPECT_EQ(OrbHeight(0), kFull);
    EXPECT_EQ(Counter(), "1");
    // Once a point is complete, the next orb shows the leftover accrued time scaled by kFull.
    EXPECT_NEAR(OrbHeight(1), energy->GetRegenTime() * kFull, 1e-6f);
}

TEST_F(Energy, NothingRegeneratesWithoutCameraPausedOrInACutscene) {
    EnterLevel();
    // Without a camera the bar is never built, and energy stays at zero however long the level
    // runs.
    Step(120);
    EXPECT_FALSE(energy->IsBarBuilt());
    EXPECT_EQ(energy->GetEnergy(), 0);

    AddCamera();
    Step(30);
    // A time scale of zero freezes the accrued regeneration time across 200 updates.
    SetTimeScale(0.0);
    const float accrued = energy->GetRegenTime();
    Step(200);
    EXPECT_EQ(energy->GetRegenTime(), accrued);
    SetTimeScale(1.0);

    events->Publish(EventManager::New<CutsceneStart>());
    // A cutscene start disables only the counter entity, and the bar stays visible.
    EXPECT_TRUE(entities->HasComponent<TAG::Disabled>(energy->GetCounterEntity()));
    EXPECT_FALSE(entities->HasComponent<TAG::Disabled>(energy->GetBarEntity())) << "only the counter hides";
    Step(200);
    EXPECT_EQ(energy->GetRegenTime(), accrued);
    // The test key still adds time in a cutscene: held, it repeats, since the
    // previous-key list is not refreshed there.
    PressKey(EnergySystem::AddTimeKey);
    Step(3);
    EXPECT_FLOAT_EQ(energy->GetRegenTime(), accrued + 3.0f);
    ReleaseKey(EnergySystem::AddTimeKey);
    events->Publish(EventManager::New<CutsceneEnd>());
    EXPECT_FALSE(entities->HasComponent<TAG::Disabled>(energy->GetCounterEntity()));
    EXPECT_FALSE(energy->IsCutscenePaused());
}

TEST_F(Energy, TheTestKeyAddsOneSecondPerPress) {
    AddCamera();
    EnterLevel();
    Step();
    PressKey(EnergySystem::AddTimeKey);
    Step();
    // 1 s + 2 steps passes the interval: one point, the rest kept.
    EXPECT_EQ(energy->GetEnergy(), 1);
    const float after = energy->GetRegenTime();
    Step(5);
    // While the key stays held, only the per-step time accrues: 5 steps add 5/60 s and no second
    // second.
    EXPECT_NEAR(energy->GetRegenTime(), after + 5.0f / 60.0f, 1e-5f) << "held: no second press";
    ReleaseKey(EnergySystem::AddTimeKey);
    Step();
    PressKey(EnergySystem::AddTimeKey);
    Step();
    EXPECT_EQ(energy->GetEnergy(), 2);
}

TEST_F(Energy, AffordingAndSpending) {
    AddCamera();
    EnterLevel();
    Step();
    // Five points, then half of the sixth.
    for (int i = 0; i < 5; ++i) {
        // Pressing and releasing on separate updates makes each press a new key-down, adding one
        // second and so one point per loop.
        PressKey(EnergySystem::AddTimeKey);
        Step();
        ReleaseKey(EnergySystem::AddTimeKey);
        Step();
    }
    ASSERT_EQ(energy->GetEnergy(), 5);
    Step(20);
    const float accrued = energy->GetRegenTime();
    ASSERT_GT(accrued, 0.3f);
    ASSERT_LT(accrued, 0.7f);

    struct Case {
        int n;
        bool affordable;
    };
    // Zero and negative counts are never affordable; 1 through the current 5 are, and 6 is not.
    for (const Case c : {Case{0, false}, Case{-1, false}, Case{1, true}, Case{5, true}, Case{6, false}})
        EXPECT_EQ(energy->CanAfford(c.n), c.affordable) << c.n;

    const float sixth = OrbHeight(5);
    EXPECT_NEAR(sixth, accrued * kFull, 1e-3f);
    energy->SpendEnergy(3);
    EXPECT_EQ(energy->GetEnergy(), 2);
    EXPECT_EQ(Counter(), "2");
    // Spending takes whole points only: 5 minus 3 leaves 2, while the accrued fraction toward the
    // next point stays.
    EXPECT_EQ(energy->GetRegenTime(), accrued) << "a partly accrued point is not lost";
    // The orbs change when the system's commands play back, after its next update.
    Step();
    // The third orb now holds the partial point, plus the one step that update added, while the
    // orbs above it are empty.
    EXPECT_NEAR(OrbHeight(2), (accrued + 1.0f / 60.0f) * kFull, 1e-3f);
    for (std::size_t k = 3; k < 6; ++k)
        EXPECT_EQ(OrbHeight(k), 0.0f) << k;
    EXPECT_EQ(OrbHeight(1), kFull);

    // Out of range: held inside 0..energy, one line, no orb outside the six.
    testing::internal::CaptureStdout();
    // With energy at 2, spending 9 clamps down to zero and spending -4 changes nothing; each call
    // prints one line, two in all.
    energy->SpendEnergy(9);
    energy->SpendEnergy(-4);
    const std::string out = testing::internal::GetCapturedStdout();
    EXPECT_EQ(energy->GetEnergy(), 0);
    EXPECT_EQ(std::count(out.begin(), out.end(), '\n'), 2) << out;
    Step();
    EXPECT_EQ(Counter(), "0");
}

TEST_F(Energy, ASceneChangeForgetsTheBarAndTheEnergy) {
    AddCamera();
    EnterLevel();
    PressKey(EnergySystem::AddTimeKey);
    Step(2);
    ReleaseKey(EnergySystem::AddTimeKey);
    ASSERT_EQ(energy->GetEnergy(), 1);
    // A scene change published with false where the level entry passes true clears energy, the bar
    // and the in-game state at once, before any update.
    events->Publish(EventManager::New<::EVENT::ChangeScene>("Resources\\Scenes\\Overworld.scene", false, false));
    EXPECT_EQ(energy->GetEnergy(), 0);
    EXPECT_FALSE(energy->IsBarBuilt());
    EXPECT_FALSE(energy->IsInGame());
    Step(100);
    EXPECT_FALSE(energy->IsBarBuilt());
    // After clearing the world, a new camera and level entry build a fresh bar that starts again
    // at zero energy.
    world->Clear();
    AddCamera();
    EnterLevel();
    Step();
    EXPECT_TRUE(energy->IsBarBuilt());
    EXPECT_EQ(energy->GetEnergy(), 0);
    EXPECT_EQ(Counter(), "0");
}

TEST(EnergyEditor, TheMarkerHasItsEditorEntry) {
    // The registry holds an editor entry under this name.
    EXPECT_NE(ComponentEditorRegistry::Instance().Find("Energy Bar Initialise"), nullptr);
}

} // namespace
