/*
 * Checks that a subclass overriding only ResetQueries, Shutdown and Initialize can be driven
 * through a base pointer, with OnCreate, Update and OnDestroy falling back to the base class.
 */
#include "kv/core/ScriptBehaviourManager.h"

#include <gtest/gtest.h>

#include <memory>

namespace {

// Fills only the pure operations; the rest comes from the base.
class Minimal : public KV::ScriptBehaviourManager
{
public:
    void ResetQueries() override { ++resets; }
    void Shutdown() override { ++shutdowns; }
    void Initialize(KV::WorldCore* world, std::uint32_t capacity) override
    {
        initializedWith = world;
        this->capacity = capacity;
    }
    int resets = 0;
    int shutdowns = 0;
    KV::WorldCore* initializedWith = nullptr;
    std::uint32_t capacity = 0;
};

TEST(ScriptBehaviourManager, InheritedHooksDoNothingThroughTheBase)
{
    auto concrete = std::make_unique<Minimal>();
    Minimal* seen = concrete.get();
    // Ownership moves to the base pointer so that every call goes through virtual dispatch; seen
    // keeps a plain pointer for reading the counters afterwards.
    std::unique_ptr<KV::ScriptBehaviourManager> manager = std::move(concrete);
    manager->Initialize(nullptr, 4096);
    manager->OnCreate(4096);
    manager->Update();
    manager->ResetQueries();
    manager->OnDestroy();
    manager->Shutdown();
    // A capacity of 4096 shows the call reached Minimal's Initialize. Counts of one show the base
    // hooks called nothing further.
    EXPECT_EQ(seen->capacity, 4096u);
    EXPECT_EQ(seen->resets, 1);
    EXPECT_EQ(seen->shutdowns, 1);
}

} // namespace
