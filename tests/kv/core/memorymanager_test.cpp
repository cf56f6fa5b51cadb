/*
 * Exercises the static front end of the engine arena: Allocate, AllocateArray and Free all go to
 * whatever VariadicMemoryManager is installed as the instance. Tests read bytes in use before and
 * after, so they hold whatever else the shared arena carries. Any test that swaps the instance
 * puts the previous one back.
 */
#include "kv/core/MemoryManager.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using KV::MemoryManager;
using KV::VariadicMemoryManager;

TEST(MemoryManager, EngineArenaExistsBeforeAnyUse)
{
    ASSERT_NE(MemoryManager::Instance(), nullptr);
    // The count before the test includes other live blocks; releasing must bring it back to
    // exactly this value.
    const std::uint64_t before = MemoryManager::Instance()->GetBytesInUse();
    void* block = MemoryManager::Allocate(40);
    ASSERT_NE(block, nullptr);
    EXPECT_TRUE(MemoryManager::Instance()->Owns(block));
    EXPECT_EQ(MemoryManager::Instance()->GetCount(block), 1u);
    MemoryManager::Free(block);
    EXPECT_EQ(MemoryManager::Instance()->GetBytesInUse(), before);

    void* array = MemoryManager::AllocateArray(16, 5);
    // The element count passed to AllocateArray is recorded with the block and read back by
    // GetCount.
    EXPECT_EQ(MemoryManager::Instance()->GetCount(array), 5u);
    MemoryManager::Free(array);
    EXPECT_EQ(MemoryManager::Instance()->GetBytesInUse(), before);
}

// Puts a fresh engine arena in place for one test.
class ScopedArena
{
public:
    ScopedArena() { MemoryManager::SetInstance(&arena); }
    ~ScopedArena() { MemoryManager::SetInstance(previous); }

private:
    // Members are initialised in declaration order, so this captures the instance in force before
    // the constructor installs arena.
    VariadicMemoryManager* previous = MemoryManager::Instance();
    VariadicMemoryManager arena;
};

TEST(MemoryManager, ExhaustionIsReportedOnStandardOutput)
{
    ScopedArena arena;
    // Capacity less one header is the largest block a fresh arena can give, so any further request
    // must fail.
    void* all = MemoryManager::Allocate(VariadicMemoryManager::Capacity - VariadicMemoryManager::HeaderSize);
    ASSERT_NE(all, nullptr);

    testing::internal::CaptureStdout();
    EXPECT_EQ(MemoryManager::Allocate(24), nullptr);
    const std::string output = testing::internal::GetCapturedStdout();
    EXPECT_NE(output.find("exhausted"), std::string::npos) << output;
    EXPECT_NE(output.find("24"), std::string::npos) << output;

    MemoryManager::Free(all);
}

TEST(MemoryManager, EmptySlotRefusesQuietlyAndIgnoresReleases)
{
    VariadicMemoryManager* engine = MemoryManager::Instance();
    // With no instance, allocation returns null and prints something, and Free ignores any
    // pointer. The engine arena is put back afterwards so later tests still have one.
    MemoryManager::ClearInstance();
    EXPECT_EQ(MemoryManager::Instance(), nullptr);
    testing::internal::CaptureStdout();
    EXPECT_EQ(MemoryManager::Allocate(8), nullptr);
    EXPECT_FALSE(testing::internal::GetCapturedStdout().empty());
    int local = 0;
    MemoryManager::Free(&local);
    MemoryManager::SetInstance(engine);
    EXPECT_EQ(MemoryManager::Instance(), engine);
}

} // namespace
