// Black-screen fades driven through a world: panel placement, the step on which
// each kind of fade ends, the printed alphas, fadeDone, and list entries whose
// entity is gone or has been taken by the next scene.
#include "LevelWorld.h"

#include "game/events/fadeDone.h"
#include "game/level/BlackFadeComponent.h"
#include "game/level/BlackScreenFadeSystem.h"

#include "kv/core/GameClock.h"
#include "kv/ecs/EventManager.h"

#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

using namespace KV;
using namespace KV::COMPONENT;

namespace {

// Counts fadeDone events. Each case resets the count before using it.
struct FadeListener {
    void OnFadeDone(fadeDone*) { ++count; }
    int count = 0;
};

class FadeTest : public ::testing::Test {
protected:
    // Each test gets a fresh level world with the fade system added. The listener is subscribed so
    // published fadeDone events are counted.
    void SetUp() override
    {
        world = MakeLevelWorld();
        entities = world->GetSystem<EntityManager>();
        fades = world->AddSystem<BlackScreenFadeSystem>();
        world->GetSystem<EventManager>()->Subscribe(&listener, &FadeListener::OnFadeDone);
    }
    // Reads the widget's alpha, the value the fade advances. The renderer's alpha starts at 0 and
    // is checked separately.
    float Alpha(Entity panel) const { return entities->GetComponent<GuiWidget>(panel).alpha; }

    std::unique_ptr<WorldCore> world;
    EntityManager* entities = nullptr;
    BlackScreenFadeSystem* fades = nullptr;
    FadeListener listener;
};

TEST_F(FadeTest, PanelIsCentredOnTheFirstCameraOrTheOriginWithoutOne)
{
    fades->FadeToBlack();
    // back() is the panel this call just added.
    const Entity atOrigin = fades->GetToBlackPanels().back();
    EXPECT_FLOAT_EQ(entities->GetComponent<Transform>(atOrigin).position.x, 0.0f);

    AddCamera(*entities, 120.0f, -40.0f);
    fades->FadeFromBlack();
    const Entity panel = fades->GetFromBlackPanels().back();
    const Transform transform = entities->GetComponent<Transform>(panel);
    EXPECT_FLOAT_EQ(transform.position.x, 120.0f);
    EXPECT_FLOAT_EQ(transform.position.y, -40.0f);
    EXPECT_FLOAT_EQ(transform.position.z, 1.0f);
    EXPECT_FLOAT_EQ(transform.scale.x, 2560.0f);
    const GuiWidget widget = entities->GetComponent<GuiWidget>(panel);
    EXPECT_STREQ(widget.name, "BlkFades");
    EXPECT_FLOAT_EQ(widget.alpha, 1.0f);
    EXPECT_FLOAT_EQ(entities->GetComponent<Renderer>(panel).alpha, 0.0f);
    EXPECT_TRUE(entities->HasComponent<GuiButton>(panel));
    EXPECT_TRUE(entities->HasComponent<BlackFadeComponent>(panel));
}

TEST_F(FadeTest, BothKindsFinishOnTheir122ndStepWhileTimeIsFrozen)
{
    // Time is frozen to show that fades still advance each step and end at the same step.
    SetTimeScale(0.0);
    struct Case {
        bool toBlack;
        int fadeDoneCount;
    };
    // A fade to black publishes fadeDone once, and a fade from black publishes none.
    for (const Case& c : {Case{true, 1}, Case{false, 0}}) {
        listener.count = 0;
        c.toBlack ? fades->FadeToBlack() : fades->FadeFromBlack();
        const Entity panel = c.toBlack ? fades->GetToBlackPanels().back() : fades->GetFromBlackPanels().back();
        // The fade to black prints its alpha on each step, and the printed text is parsed below.
        testing::internal::CaptureStdout();
        for (int step = 1; step <= 121; ++step)
            world->UpdateStep();
        const std::string printed = testing::internal::GetCapturedStdout();
        EXPECT_TRUE(entities->IsAlive(panel));
        EXPECT_EQ(listener.count, 0);
        // The alpha moves 1/120 per step, so after 121 steps it has passed its end. Fading to
        // black, 121/120 ≈ 1.00833; fading from black, 1 − 121/120 ≈ −0.00833. The panel is
        // removed on the following step.
        EXPECT_NEAR(Alpha(panel), c.toBlack ? 1.00833f : -0.00833f, 1e-4f);

        world->UpdateStep(); // the 122nd
        EXPECT_FALSE(entities->IsAlive(panel));
        EXPECT_EQ(listener.count, c.fadeDoneCount);

        std::istringstream lines(printed);
        std::vector<float> alphas;
        // Reads every printed number in order until the stream fails.
        for (float alpha = 0.0f; lines >> alpha;)
            alphas.push_back(alpha);
        if (c.toBlack) {
            ASSERT_EQ(alphas.size(), 121u);
            EXPECT_NEAR(alphas.front(), 1.0f / 120.0f, 1e-5f);
            for (std::size_t i = 1; i < alphas.size(); ++i)
                EXPECT_NEAR(alphas[i] - alphas[i - 1], 1.0f / 120.0f, 1e-4f);
        } else {
            EXPECT_TRUE(alphas.empty());
        }
        // One more step, after which both panel lists must be empty before the next case.
        world->UpdateStep();
        EXPECT_TRUE(fades->GetToBlackPanels().empty());
        EXPECT_TRUE(fades->GetFromBlackPanels().empty());
    }
    SetTimeScale(1.0);
}

// Three fades overlap, and 130 steps outlast the 122 each needs. Only the single fade to black
// publishes fadeDone.
TEST_F(FadeTest, FadesRunSideBySideAndEachToBlackPublishesOnce)
{
    fades->FadeFromBlack();
    fades->FadeToBlack();
    fades->FadeFromBlack();
    testing::internal::CaptureStdout();
    for (int step = 0; step < 130; ++step)
        world->UpdateStep();
    testing::internal::GetCapturedStdout();
    EXPECT_EQ(listener.count, 1);
    EXPECT_TRUE(fades->GetToBlackPanels().empty());
    EXPECT_TRUE(fades->GetFromBlackPanels().empty());
}

TEST_F(FadeTest, StaleEntriesNeverTouchTheNextScenesEntities)
{
    fades->FadeToBlack();
    fades->FadeFromBlack();
    testing::internal::CaptureStdout();
    world->UpdateStep();
    testing::internal::GetCapturedStdout();
    // Clear removes the fade panels while both lists still hold their entries.
    world->Clear();
    // The next scene's entities may take the old slots.
    std::vector<Entity> next;
    for (int i = 0; i < 4; ++i)
        next.push_back(entities->CreateEntity<GuiWidget>(GuiWidget("Other", "", "", "", 0.5f)));
    testing::internal::CaptureStdout();
    world->UpdateStep();
    EXPECT_TRUE(testing::internal::GetCapturedStdout().empty());
    EXPECT_TRUE(fades->GetToBlackPanels().empty());
    EXPECT_TRUE(fades->GetFromBlackPanels().empty());
    for (Entity entity : next) {
        EXPECT_TRUE(entities->IsAlive(entity));
        EXPECT_FLOAT_EQ(entities->GetComponent<GuiWidget>(entity).alpha, 0.5f);
    }
    EXPECT_EQ(listener.count, 0);
}

TEST(BlackFadeRegistration, ASecondRegistrationAddsNoEntryAndNoPool)
{
    auto world = MakeLevelWorld();
    EntityManager& entities = *world->GetSystem<EntityManager>();
    // Registers the component first, so the index, the count and the pool can be recorded.
    RegisterBlackFadeComponent(entities);
    const std::int32_t index = ComponentRegistry::IndexOf<BlackFadeComponent>();
    const ComponentPool* pool = entities.GetComponentStore().FindPool(index);
    ASSERT_NE(pool, nullptr);
    const std::int32_t registered = ComponentRegistry::Count();
    // Adding the fade system may register the component again, and so may the direct call after
    // it. Neither may add a registry entry or replace the pool.
    world->AddSystem<BlackScreenFadeSystem>();
    RegisterBlackFadeComponent(entities);
    EXPECT_EQ(ComponentRegistry::IndexOf<BlackFadeComponent>(), index);
    EXPECT_EQ(ComponentRegistry::Count(), registered);
    EXPECT_EQ(entities.GetComponentStore().FindPool(index), pool);
}

} // namespace
