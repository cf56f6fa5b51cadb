#include "kv/app/World.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "kv/ecs/ComponentSystem.h"
#include "kv/ecs/Disabled.h"
#include "kv/core/GameClock.h"
#include "kv/core/TimeSource.h"
#include "kv/ecs/ComponentOps.h"
#include "kv/ecs/EntityManager.h"
#include "kv/ecs/EventManager.h"
#include "kv/ecs/PrefabManager.h"

namespace {

using KV::Entity;
using KV::World;
using Lines = std::vector<std::string>;

struct Counter : KV::IComponentData {
    static constexpr std::string_view TypeName = "struct worldtest::Counter";
    Counter() = default;
    explicit Counter(int v) : value(v) {}
    int value = 0;
};

struct Ping : KV::Event {};

// A system that writes what happens to it into a shared trace. Each Id is its
// own class, as the world files systems by class.
template <int Id>
class Probe : public KV::ComponentSystem {
public:
    Probe(Lines* trace, std::string name, std::int32_t inGroup = 0, std::uint32_t inPriority = 0)
        : trace_(trace), name_(std::move(name)), wantedGroup_(inGroup), wantedPriority_(inPriority)
    {
    }
    void OnCreate(std::uint32_t) override
    {
        group = wantedGroup_;
        priority = wantedPriority_;
        entityManager->RegisterComponent<Counter>();
        queries.emplace_back(KV::EntityQuery{KV::MakeComponentType<Counter>()});
        Log("create");
    }
    void OnUpdate() override
    {
        Log("update " + std::to_string(queries[0].GetEntities().size()));
        if (onUpdate)
            onUpdate(*this);
    }
    void OnEnable() override { Log("enable"); }
    void OnDisable() override { Log("disable"); }
    void OnDestroy() override
    {
        Log("destroy");
        // The managers still work here.
        const Entity e = entityManager->CreateEntity<Counter>(Counter{1});
        eventManager->Publish(KV::EventManager::New<Ping>());
        entityManager->RemoveEntity(e);
        Log(entityManager->IsAlive(e) ? "still alive" : "removed");
    }

    KV::CommandBuffer& Commands() { return commands; }
    KV::EntityManager& Entities() { return *entityManager; }
    std::function<void(Probe&)> onUpdate;

private:
    void Log(const std::string& what) { trace_->push_back(name_ + " " + what); }
    Lines* trace_;
    std::string name_;
    std::int32_t wantedGroup_;
    std::uint32_t wantedPriority_;
};

// Runs `steps` whole steps through the real clock with a hand-stepped time source.
void RunSteps(World& world, int steps)
{
    KV::ManualTimeSource time;
    KV::ScopedTimeSource scope(time);
    KV::ResetFrameTimer();
    time.AdvanceSeconds(steps / 60.0 + 0.001);
    KV::UpdateFrameTimer();
    ASSERT_EQ(KV::GetStepCount(), steps);
    world.Update();
}

TEST(World, ConstructionPublishesTheWorldAndRegistersDisabled)
{
    World world;
    EXPECT_EQ(World::Current(), &world);
    EXPECT_EQ(KV::CurrentEntityManager(), world.GetSystem<KV::EntityManager>());
    EXPECT_NE(world.GetSystem<KV::PrefabManager>(), nullptr);
    EXPECT_NE(world.GetSystem<KV::EventManager>(), nullptr);
    EXPECT_TRUE(world.GetSystem<KV::EntityManager>()->IsInitialized());
    EXPECT_EQ(world.GetSystem<KV::EntityManager>()->GetCapacity(), 4096u);
    const std::int32_t disabled = KV::ComponentRegistry::IndexOf<KV::COMPONENT::TAG::Disabled>();
    EXPECT_TRUE(KV::ComponentRegistry::IsSerializable(disabled));
    EXPECT_NE(world.GetSystem<KV::EntityManager>()->GetComponentStore().FindPool(disabled), nullptr);
    EXPECT_TRUE(world.IsRunning());
}

TEST(World, SystemsAreFiledByGroupThenPriorityThenRegistration)
{
    Lines trace;
    World world;
    auto* a = world.AddSystem<Probe<1>>(&trace, "A");
    auto* b = world.AddSystem<Probe<2>>(&trace, "B");
    auto* c = world.AddSystem<Probe<3>>(&trace, "C", 0, 5);
    auto* d = world.AddSystem<Probe<4>>(&trace, "D", 2);
    auto* lost = world.AddSystem<Probe<5>>(&trace, "Lost", 7);
    // Unsigned priorities: the largest value comes first.
    auto* e = world.AddSystem<Probe<6>>(&trace, "E", 0, 0xFFFFFFFFu);

    EXPECT_EQ(world.AddSystem<Probe<1>>(&trace, "again"), a);
    EXPECT_EQ(world.GetSystem<Probe<2>>(), b);
    EXPECT_EQ(world.GetSystem<Probe<5>>(), lost);
    EXPECT_EQ(world.GetSystem<Probe<7>>(), nullptr);
    EXPECT_EQ(world.GetGroup(0), (std::vector<KV::ComponentSystemBase*>{e, c, a, b}));
    EXPECT_EQ(world.GetGroup(2), (std::vector<KV::ComponentSystemBase*>{d}));
    for (std::int32_t g : {1, 3, 4, 7})
        EXPECT_TRUE(world.GetGroup(g).empty());

    trace.clear();
    RunSteps(world, 1);
    EXPECT_EQ(trace, (Lines{"E update 0", "C update 0", "A update 0", "B update 0", "D update 0"}));
}

TEST(World, EveryStepRunsEveryGroupAndLateSystemsJoinTheNextWalk)
{
    Lines trace;
    World world;
    auto* a = world.AddSystem<Probe<1>>(&trace, "A");
    world.AddSystem<Probe<2>>(&trace, "Late", 1);
    a->onUpdate = [&world, &trace](auto&) {
        world.AddSystem<Probe<3>>(&trace, "Added");
    };
    trace.clear();
    RunSteps(world, 3);
    EXPECT_EQ(trace, (Lines{"A update 0", "Added create", "Late update 0", "A update 0", "Added update 0",
                            "Late update 0", "A update 0", "Added update 0", "Late update 0"}));
}

TEST(World, QueriesAreFilledOnlyDuringThePassAndCommandsLandRightAfterIt)
{
    Lines trace;
    World world;
    auto* first = world.AddSystem<Probe<1>>(&trace, "First");
    auto* second = world.AddSystem<Probe<2>>(&trace, "Second");
    KV::EntityManager& entities = *world.GetSystem<KV::EntityManager>();
    const Entity existing = entities.CreateEntity<Counter>(Counter{1});
    first->onUpdate = [&](Probe<1>& self) {
        // Made at once during the pass: not in this pass's results.
        entities.CreateEntity<Counter>(Counter{2});
        EXPECT_EQ(self.GetQueries()[0].count, 1u);
        std::vector<Counter> values = self.GetQueries()[0].GetComponents<Counter>();
        values[0].value = 10;
        self.GetQueries()[0].SetComponents(values);
        self.Commands().RemoveEntity(existing);
        EXPECT_TRUE(entities.IsAlive(existing));
    };
    second->onUpdate = [&](Probe<2>&) { EXPECT_FALSE(entities.IsAlive(existing)); };
    trace.clear();
    RunSteps(world, 1);
    EXPECT_EQ(trace, (Lines{"First update 1", "Second update 1"}));
    EXPECT_TRUE(first->GetQueries()[0].GetEntities().empty());
    EXPECT_EQ(first->GetQueries()[0].count, 0u);
    EXPECT_TRUE(first->GetCommandBuffer().Empty());
}

TEST(World, DisabledSystemsKeepTheirCommandsUntilEnabled)
{
    Lines trace;
    World world;
    auto* a = world.AddSystem<Probe<1>>(&trace, "A");
    KV::EntityManager& entities = *world.GetSystem<KV::EntityManager>();
    const Entity e = entities.CreateEntity<Counter>(Counter{1});
    a->Commands().RemoveEntity(e);
    a->Disable();
    a->Disable();
    RunSteps(world, 1);
    EXPECT_TRUE(entities.IsAlive(e));
    a->Enable();
    a->Enable();
    RunSteps(world, 1);
    EXPECT_FALSE(entities.IsAlive(e));
    EXPECT_EQ(trace, (Lines{"A create", "A disable", "A enable", "A update 1"}));
}

TEST(World, StopAndStartSwitchOnlyGroupZero)
{
    Lines trace;
    World world;
    auto* a = world.AddSystem<Probe<1>>(&trace, "A");
    auto* t = world.AddSystem<Probe<2>>(&trace, "T", 2);
    trace.clear();
    world.StopSystems();
    world.StopSystems();
    EXPECT_FALSE(world.IsRunning());
    EXPECT_FALSE(a->IsEnabled());
    EXPECT_TRUE(t->IsEnabled());
    world.StartSystems();
    world.StartSystems();
    EXPECT_EQ(trace, (Lines{"A disable", "A enable"}));
}

TEST(World, ClearEmptiesQueriesAndTheStoreButKeepsSystems)
{
    Lines trace;
    World world;
    auto* a = world.AddSystem<Probe<1>>(&trace, "A");
    KV::EntityManager& entities = *world.GetSystem<KV::EntityManager>();
    const Entity e = entities.CreateEntity<Counter>(Counter{1});
    a->RefreshQueries(); // outside a pass: stays filled until something empties it
    EXPECT_EQ(a->GetQueries()[0].GetEntities().size(), 1u);
    world.Clear();
    EXPECT_TRUE(a->GetQueries()[0].GetEntities().empty());
    EXPECT_FALSE(entities.IsAlive(e));
    EXPECT_EQ(world.GetSystem<Probe<1>>(), a);
}

TEST(World, TeardownRunsDestroyHooksWhileTheManagersWork)
{
    Lines trace;
    {
        World world;
        world.AddSystem<Probe<1>>(&trace, "A");
        world.AddSystem<Probe<2>>(&trace, "B");
        trace.clear();
    }
    EXPECT_EQ(trace, (Lines{"A destroy", "A removed", "B destroy", "B removed"}));
    EXPECT_EQ(World::Current(), nullptr);
    EXPECT_EQ(KV::CurrentEntityManager(), nullptr);
}

// A drawable system's passes are framed like updates, and it draws when disabled.
class Painter : public KV::DrawableComponentSystem {
public:
    void OnCreate(std::uint32_t) override
    {
        entityManager->RegisterComponent<Counter>();
        queries.emplace_back(KV::EntityQuery{KV::MakeComponentType<Counter>()});
    }
    void OnUpdate() override {}
    void OnRender() override
    {
        seen.push_back("render " + std::to_string(queries[0].GetEntities().size()));
        commands.AddComponent<Counter>(entityManager->CreateEntity(), Counter{5});
    }
    void OnPostRender() override
    {
        seen.push_back("post " + std::to_string(queries[0].GetEntities().size()));
        commands.RemoveEntity(queries[0].GetEntities().front());
    }
    Lines seen;
};

class Overlay : public Painter {};

TEST(World, DrawPassesAreFramedAndOrderedLikeUpdates)
{
    World world;
    auto* painter = world.AddSystem<Painter>();
    auto* overlay = world.GetOrAddSystem<Overlay>();
    EXPECT_EQ(world.GetOrAddSystem<Overlay>(), overlay);
    EXPECT_EQ(painter->GetGroup(), 3);
    EXPECT_EQ(world.GetDrawables(), (std::vector<KV::DrawableComponentSystem*>{painter, overlay}));
    KV::EntityManager& entities = *world.GetSystem<KV::EntityManager>();
    entities.CreateEntity<Counter>(Counter{1});

    painter->Disable();
    painter->Render();
    EXPECT_TRUE(painter->GetQueries()[0].GetEntities().empty());
    EXPECT_TRUE(painter->GetCommandBuffer().Empty());
    painter->PostRender();
    EXPECT_EQ(painter->seen, (Lines{"render 1", "post 2"}));
    EXPECT_EQ(entities.GetAliveCount(), 1u); // one made at once, the first removed by command
}

} // namespace
