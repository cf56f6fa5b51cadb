/*
 * Covers three layers of pooled memory. The first is a fixed-size block pool over storage supplied
 * by the caller; the second is the free-list arena that backs the pools; the third is
 * MemoryManager, which carves one pool per size class from that arena and writes diagnostics to an
 * error console file. The pool reuses the last block released first. The arena splits the lowest
 * free region that fits and merges neighbours on release. Leak and invalid-release reports go to
 * the given stream or to the console file, and are checked word for word.
 */
#include "kv/core/FixedMemoryManager.h"
#include "kv/core/FreeListMemoryManager.h"
#include "kv/core/MemoryManager.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>
#include <string>
#include <vector>

namespace {

using KV::FixedMemoryManager;
using KV::FreeListMemoryManager;

class PoolTest : public ::testing::Test
{
protected:
    // Blocks are 16 bytes laid end to end in storage, so block i starts at 16 * i, as Block
    // computes.
    void SetUp() override { pool.Create(16, storage.data()); }

    std::byte* Block(std::uint32_t index) { return storage.data() + index * 16; }

    std::vector<std::byte> storage = std::vector<std::byte>(16 * FixedMemoryManager::BlockCount);
    FixedMemoryManager pool;
    std::ostringstream report;
};

TEST_F(PoolTest, HandsOutBlocksInOrderAndTheLastReturnedFirst)
{
    EXPECT_EQ(pool.Allocate(), Block(0));
    EXPECT_EQ(pool.Allocate(), Block(1));
    EXPECT_EQ(pool.Allocate(), Block(2));
    pool.DeAllocate(Block(1));
    EXPECT_EQ(pool.Allocate(), Block(1));
    EXPECT_EQ(pool.Allocate(), Block(3));
    // Five Allocate calls were made, though only four distinct blocks went out, because block 1
    // was reused; the counter reads 5.
    EXPECT_EQ(pool.GetInitializedBlocks(), 5u);
    EXPECT_EQ(pool.IndexFromAddr(Block(7)), 7u);
    EXPECT_EQ(pool.AddrFromIndex(7), Block(7));
}

TEST_F(PoolTest, RunsDryAfterEveryBlockIsTaken)
{
    for (std::uint32_t i = 0; i < FixedMemoryManager::BlockCount; ++i)
        ASSERT_EQ(pool.Allocate(), Block(i));
    // After BlockCount allocations the pool is dry. One release makes exactly that block
    // available, and only once.
    EXPECT_EQ(pool.Allocate(), nullptr);
    pool.DeAllocate(Block(4321));
    EXPECT_EQ(pool.Allocate(), Block(4321));
    EXPECT_EQ(pool.Allocate(), nullptr);
}

TEST_F(PoolTest, LeaksAndInvalidDeletesAreReported)
{
    void* kept = pool.Allocate();
    pool.Allocate();
    pool.DeAllocate(Block(1));
    pool.DeAllocate(Block(1)); // twice
    pool.DeAllocate(Block(5)); // never handed out
    pool.DeAllocate(Block(0) + 3); // inside a block
    int local = 0;
    pool.DeAllocate(&local);
    pool.DeAllocate(nullptr);
    // Only the first release of Block(1) counts; the repeated, never-issued, interior, foreign and
    // null releases are ignored. Block(0) is still out, so one block is missing from the free
    // count.
    EXPECT_EQ(pool.GetFreeBlocks(), FixedMemoryManager::BlockCount - 1);
    EXPECT_EQ(pool.Allocate(), Block(1)) << "the free list is intact";

    // Destroy returns the storage start given to Create. Blocks 0 and 1 are still out, which makes
    // 2 × 16 = 32 bytes leaked, and the rejected releases add the last line.
    EXPECT_EQ(pool.Destroy(report), storage.data());
    EXPECT_EQ(report.str(),
        "Fixed Memory Manager: 16Bytes has detected Memory Leak!\n"
        "Num of blocks leak: 2\n"
        "Bytes leaked: 32\n"
        "Fixed Memory Manager has detected, Invalid Delete(deletion of invalid pointers or double delete)!\n");
    (void)kept;
}

TEST_F(PoolTest, PrintsItsUsage)
{
    pool.Allocate();
    pool.PrintInfo(report);
    EXPECT_EQ(report.str(),
        "Fixed Sized Memory manager for size: 16 bytes\n"
        "Num Of Blocks: 8000\n"
        "Num Of Free Blocks: 7999\n"
        "Num Of Initalized Blocks: 1\n"
        "\n");
}

class BackingArenaTest : public ::testing::Test
{
protected:
    std::ostringstream report;
    // The arena writes its leak report to this stream when destroyed; holding it in a unique_ptr
    // lets a test destroy it early with reset.
    std::unique_ptr<FreeListMemoryManager> arena = std::make_unique<FreeListMemoryManager>(report);
    const std::byte* Base() const { return arena->GetBuffer(); }
};

TEST_F(BackingArenaTest, SplitsTheLowestRegionAndMergesOnRelease)
{
    void* a = arena->Allocate(32000);
    void* b = arena->Allocate(64000);
    void* c = arena->Allocate(96000);
    EXPECT_EQ(a, Base());
    EXPECT_EQ(b, Base() + 32000);
    EXPECT_EQ(c, Base() + 96000);
    // a, b and c are cut from the lowest address with nothing between them, at offsets 0, 32000
    // and 96000. The rest of the buffer is a fourth, free block.
    EXPECT_EQ(arena->GetBlockCount(), 4u);
    EXPECT_EQ(arena->GetAllocatedBytes(), 192000u);

    // Both of b's neighbours are in use, so b becomes its own free region and the count stays at
    // four.
    arena->Free(b, 64000); // between two blocks in use
    EXPECT_EQ(arena->GetBlockCount(), 4u);
    EXPECT_EQ(arena->Allocate(64000), b) << "exact fit";
    arena->Free(b, 64000);
    arena->Free(a, 32000); // joins the region after it
    EXPECT_EQ(arena->GetBlockCount(), 3u);
    // a has merged with b's region after it. c now joins that region before it and the free
    // remainder after it, which leaves one block.
    arena->Free(c, 96000); // joins both sides
    EXPECT_EQ(arena->GetBlockCount(), 1u);
    EXPECT_EQ(arena->GetAllocatedBytes(), 0u);
    EXPECT_EQ(arena->Allocate(FreeListMemoryManager::Capacity), Base());
}

TEST_F(BackingArenaTest, IgnoresForeignAndRepeatedReleases)
{
    void* a = arena->Allocate(1000);
    void* b = arena->Allocate(1000);
    arena->Free(a, 1000);
    int local = 0;
    arena->Free(a, 1000); // again
    arena->Free(static_cast<std::byte*>(a) + 8, 16); // inside a free region
    arena->Free(nullptr, 16);
    arena->Free(&local, sizeof local);
    arena->Free(const_cast<std::byte*>(Base()) + FreeListMemoryManager::Capacity - 8, 64); // runs past the end
    // Releases that do not name a block in use at its exact start and length, or that run past the
    // end, are ignored. Only b's 1000 bytes stay counted, across three regions: a's, b and the
    // rest.
    EXPECT_EQ(arena->GetAllocatedBytes(), 1000u);
    EXPECT_EQ(arena->GetBlockCount(), 3u);
    arena->Free(b, 1000);
    EXPECT_EQ(arena->GetBlockCount(), 1u);
}

TEST_F(BackingArenaTest, ReleaseIntoAFullArenaStartsTheList)
{
    void* all = arena->Allocate(FreeListMemoryManager::Capacity);
    EXPECT_EQ(arena->Allocate(16), nullptr);
    // A full arena has no free region, so this release starts the free list from nothing.
    arena->Free(all, FreeListMemoryManager::Capacity);
    EXPECT_EQ(arena->GetAllocatedBytes(), 0u);
    EXPECT_EQ(arena->Allocate(16), all);
}

TEST_F(BackingArenaTest, PrintsUsageAndReportsLeaksAtDestruction)
{
    std::ostringstream info;
    arena->PrintDebugInfo(info);
    const std::string text = info.str();
    // rfind at position 0 checks the text as a prefix. The free block's address changes from run
    // to run, so only the size line after it is searched for.
    EXPECT_EQ(text.rfind("Variadic Memory Debug Info:\n"
                         "Size of memory: 268435456 Bytes , 262144 KB , 256 MB\n"
                         "Size of memory used: 0 Bytes , 0 KB , 0 MB\n"
                         "mNumOIfBlocks: 1\n"
                         "Free Block Num: 0\n"
                         "Free Block Address: ",
                  0),
        0u)
        << text;
    EXPECT_NE(text.find("Free Block Size: 268435456 Bytes"), std::string::npos);

    arena->Allocate(100);
    arena.reset();
    // A 100-byte request is reported as 104, the next multiple of 8.
    EXPECT_EQ(report.str(), "Variadic Memory Manager has detected Memory Leak!Num of memory not freed = 104");
}

class PooledManagerTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // The folder name includes the random seed and the test name, so no two tests or runs
        // share a console file; TearDown removes it.
        folder = std::filesystem::temp_directory_path() /
            ("tessaril-pools-" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) + "-" +
                ::testing::UnitTest::GetInstance()->current_test_info()->name());
        std::filesystem::create_directories(folder);
        path = (folder / "ErrorConsoleOutput.txt").string();
    }
    void TearDown() override { std::filesystem::remove_all(folder); }

    std::string Console() const
    {
        // Flushed first so text still buffered in the stream is on disk before the file is read.
        KV::MemoryManager::ErrorConsole().flush();
        std::ifstream in(path);
        return {std::istreambuf_iterator<char>(in), {}};
    }

    std::filesystem::path folder;
    std::string path;
};

TEST_F(PooledManagerTest, UnusedManagerWritesOnlyItsTwoLinesAndLeavesStandardErrorAlone)
{
    testing::internal::CaptureStderr();
    {
        KV::MemoryManager pools(path);
        // Construction writes the open line at once; the close line is written when the manager is
        // destroyed.
        EXPECT_EQ(Console(), "test write open\n");
    }
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
    EXPECT_EQ(Console(), "test write open\ntest write close\n");
}

TEST_F(PooledManagerTest, SizesMapToTheSmallestPoolThatHoldsThem)
{
    KV::MemoryManager pools(path);
    const std::pair<std::uint64_t, std::uint32_t> cases[] = {
        {0, 4}, {4, 4}, {5, 8}, {96, 96}, {97, 128}, {641, 704}, {1000, 1024}, {1024, 1024}};
    for (const auto& [size, blockSize] : cases) {
        ASSERT_NE(pools.GetPool(size), nullptr) << size;
        EXPECT_EQ(pools.GetPool(size)->GetBlockSize(), blockSize) << size;
    }
    EXPECT_EQ(pools.GetPool(1025), nullptr);
    // Divided by 8000 blocks per pool, this means the block sizes of all the pools sum to 12,912
    // bytes.
    EXPECT_EQ(pools.GetBackingArena().GetAllocatedBytes(), 103'296'000u);
    EXPECT_EQ(pools.GetPool(4)->GetStart(), pools.GetBackingArena().GetBuffer()) << "pools lie one after another";
    // The 8-byte pool starts right after the 4-byte pool's 4 × 8000 bytes.
    EXPECT_EQ(static_cast<const std::byte*>(pools.GetPool(8)->GetStart()),
        pools.GetBackingArena().GetBuffer() + 4 * 8000);
}

TEST_F(PooledManagerTest, LeakedBlocksAreReportedIntoTheConsole)
{
    {
        KV::MemoryManager pools(path);
        ASSERT_NE(pools.GetPool(8)->Allocate(), nullptr);
    }
    EXPECT_EQ(Console(),
        "test write open\n"
        "Fixed Memory Manager: 8Bytes has detected Memory Leak!\n"
        "Num of blocks leak: 1\n"
        "Bytes leaked: 8\n"
        "test write close\n");
}

TEST_F(PooledManagerTest, UnopenableConsoleIsReportedAndHarmless)
{
    testing::internal::CaptureStdout();
    {
        KV::MemoryManager pools((folder / "missing" / "ErrorConsoleOutput.txt").string());
        // An unopenable path leaves the console stream failed and prints a complaint to standard
        // output, but the pools still hand out memory.
        EXPECT_TRUE(KV::MemoryManager::ErrorConsole().fail());
        EXPECT_NE(pools.GetPool(16)->Allocate(), nullptr);
    }
    EXPECT_NE(testing::internal::GetCapturedStdout().find("cannot open the error console"), std::string::npos);
}

} // namespace
