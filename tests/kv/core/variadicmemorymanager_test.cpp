/*
 * Tests the variadic arena, one buffer of Capacity bytes holding a chain of blocks, each a header
 * followed by its data. Allocation takes the first free block that fits exactly or has room to
 * spare for a split, with sizes rounded up to multiples of 8. Release clears the in-use flag and
 * merges free neighbours, and ignores any pointer that is not the data start of a live block.
 * Bytes in use count the data of live blocks plus every header. A map-based reference model checks
 * addresses and counts over a long random run.
 */
#include "kv/core/VariadicMemoryManager.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <limits>
#include <map>
#include <memory>
#include <random>
#include <vector>

namespace {

using KV::VariadicMemoryManager;

// The literal 32 in the expected offsets and byte counts below is this header length.
constexpr std::uint64_t Header = VariadicMemoryManager::HeaderSize;
// The data length of the single free block that fills a fresh arena.
constexpr std::uint64_t WholeFreeBlock = VariadicMemoryManager::Capacity - Header;

class ArenaTest : public ::testing::Test
{
protected:
    std::unique_ptr<VariadicMemoryManager> arena = std::make_unique<VariadicMemoryManager>();

    const std::byte* Base() const { return arena->GetBuffer(); }
    // Casts away const so the result can be compared with Allocate's pointers or passed to Free.
    void* At(std::uint64_t offset) const { return const_cast<std::byte*>(Base() + offset); }

    void ExpectFresh() const
    {
        EXPECT_EQ(arena->GetBytesInUse(), Header);
        EXPECT_EQ(arena->GetBlockCount(), 1u);
    }
};

TEST_F(ArenaTest, FreshArenaHandsOutBlocksOneAfterAnother)
{
    ExpectFresh();
    // The first data starts after the first header, at 32. The next starts at 32 + 24 + 32 = 88.
    EXPECT_EQ(arena->Allocate(24, 1), At(32));
    EXPECT_EQ(arena->Allocate(24, 1), At(88));
    EXPECT_EQ(arena->GetBlockCount(), 3u);
    EXPECT_EQ(arena->GetBytesInUse(), 32u + (24 + 32) + (24 + 32));
}

TEST_F(ArenaTest, EveryBlockIsAlignedForPointers)
{
    for (std::uint64_t size = 0; size < 70; ++size) {
        const auto address = reinterpret_cast<std::uintptr_t>(arena->Allocate(size, 1));
        ASSERT_NE(address, 0u);
        // Sizes 0 to 69 take every remainder mod 8; rounding must keep each data start a multiple
        // of 8.
        EXPECT_EQ(address % 8, 0u) << "size " << size;
    }
}

TEST_F(ArenaTest, ExactFitIsTakenWholeAndSmallSurplusIsPassedOver)
{
    struct Case
    {
        std::uint64_t hole; // data length of a free block between two blocks in use
        std::uint64_t request;
        bool takesHole;
        std::uint64_t blocksAdded;
    };
    // A free block is taken when its length equals the request, or when it exceeds the request by
    // more than SplitSlack. Here a surplus of 40 splits into 24 of data, a 32-byte header and 8
    // left, while surpluses of 8 and 32 are skipped.
    const Case cases[] = {
        {24, 24, true, 0}, // exact fit: no new header
        {32, 24, false, 1}, // 8 over: passed over
        {56, 24, false, 1}, // 32 over: passed over
        {64, 24, true, 1}, // 40 over: split, the rest keeps 8 bytes
        {64, 21, true, 1}, // rounded up to 24 first
        {24, 17, true, 0}, // rounded up to 24: exact fit
    };
    for (const Case& c : cases) {
        arena = std::make_unique<VariadicMemoryManager>();
        void* hole = arena->Allocate(c.hole, 1);
        // The guard keeps the freed hole from merging with the free rest of the arena.
        void* guard = arena->Allocate(8, 1);
        ASSERT_NE(guard, nullptr);
        arena->Free(hole);
        const std::uint64_t blocks = arena->GetBlockCount();
        void* taken = arena->Allocate(c.request, 1);
        EXPECT_EQ(taken == hole, c.takesHole) << "hole " << c.hole << ", request " << c.request;
        EXPECT_EQ(arena->GetBlockCount(), blocks + c.blocksAdded) << "hole " << c.hole << ", request " << c.request;
    }
}

TEST_F(ArenaTest, ArrayBlockRecordsItsCountAndReturnsItsWholeLength)
{
    void* array = arena->Allocate(8, 3);
    void* guard = arena->Allocate(8, 1);
    EXPECT_EQ(arena->GetCount(array), 3u);
    // The array takes 3 × 8 = 24 bytes of data plus a header, and the guard 8 plus a header.
    EXPECT_EQ(arena->GetBytesInUse(), 32u + (24 + 32) + (8 + 32));

    arena->Free(array);
    const std::uint64_t blocks = arena->GetBlockCount();
    EXPECT_EQ(arena->Allocate(24, 1), array) << "the released block is 24 bytes again: an exact fit";
    EXPECT_EQ(arena->GetBlockCount(), blocks);
    // The array block was freed and taken again by a single-element request, so its recorded count
    // is now 1.
    EXPECT_EQ(arena->GetCount(array), 1u);
    EXPECT_EQ(arena->GetCount(guard), 1u);
}

TEST_F(ArenaTest, ReleasingEveryBlockInAnyOrderLeavesOneFreeBlock)
{
    std::mt19937 random(7);
    for (int round = 0; round < 4; ++round) {
        std::vector<void*> blocks;
        for (int i = 0; i < 500; ++i)
            blocks.push_back(arena->Allocate(1 + random() % 300, 1 + random() % 3));
        std::shuffle(blocks.begin(), blocks.end(), random);
        for (void* block : blocks)
            arena->Free(block);
        // Whatever the release order, merging must return the arena to one free block.
        ExpectFresh();
    }
    EXPECT_EQ(arena->Allocate(WholeFreeBlock, 1), At(32)) << "one free block spans the whole arena";
}

TEST_F(ArenaTest, MergesWithFreeNeighbours)
{
    void* a = arena->Allocate(16, 1);
    void* b = arena->Allocate(16, 1);
    void* c = arena->Allocate(16, 1);
    void* d = arena->Allocate(16, 1);
    ASSERT_EQ(arena->GetBlockCount(), 5u);

    arena->Free(b); // neighbours in use: only the flag changes
    EXPECT_EQ(arena->GetBlockCount(), 5u);
    // Each block is 16 of data plus 32 of header, 48 in all. Freeing b removes only its 16 bytes
    // of data, since its header stays.
    EXPECT_EQ(arena->GetBytesInUse(), 32u + 4 * 48 - 16);

    arena->Free(a); // absorbs the free block after it
    EXPECT_EQ(arena->GetBlockCount(), 4u);
    // Merging removes a's 16 bytes of data and b's header from the count; b's data was already
    // gone.
    EXPECT_EQ(arena->GetBytesInUse(), 32u + 4 * 48 - (16 + 32 + 16));

    arena->Free(c); // joins the free block before it
    EXPECT_EQ(arena->GetBlockCount(), 3u);
    // The region holds three 16-byte data areas plus the two headers of b and c that merging
    // removed: 112 bytes, an exact fit at a.
    EXPECT_EQ(arena->Allocate(16 * 3 + 32 * 2, 1), a) << "a, b and c form one exact fit";

    arena->Free(a);
    arena->Free(d); // free on both sides: all three become one
    // Freeing d joins the free block before it and the free tail after it, which leaves one block.
    ExpectFresh();
}

TEST_F(ArenaTest, DoubleAndForeignReleasesChangeNothing)
{
    void* a = arena->Allocate(40, 1);
    void* b = arena->Allocate(40, 1);
    arena->Free(a);
    const std::uint64_t bytes = arena->GetBytesInUse();
    const std::uint64_t blocks = arena->GetBlockCount();

    int local = 0;
    auto heap = std::make_unique<int>();
    // None of these is the data start of a block in use.
    void* foreign[] = {
        a, // already free
        nullptr,
        &local,
        heap.get(),
        static_cast<std::byte*>(b) + 8, // inside a block's data
        static_cast<std::byte*>(b) - 32, // a header, not data
        At(0),
        At(1),
        At(VariadicMemoryManager::Capacity), // one past the end
        At(VariadicMemoryManager::Capacity - 8),
    };
    for (void* pointer : foreign) {
        arena->Free(pointer);
        EXPECT_EQ(arena->GetBytesInUse(), bytes);
        EXPECT_EQ(arena->GetBlockCount(), blocks);
        // The freed a is still a block start and keeps its recorded count of 1; every other entry
        // is not a block start and reads 0.
        EXPECT_EQ(arena->GetCount(pointer), pointer == a ? 1u : 0u);
    }
    EXPECT_TRUE(arena->Owns(b));
    EXPECT_FALSE(arena->Owns(a));
}

TEST_F(ArenaTest, ReleasingABlockThatWasMergedAwayChangesNothing)
{
    for (bool forward : {true, false}) {
        arena = std::make_unique<VariadicMemoryManager>();
        void* a = arena->Allocate(24, 1);
        void* b = arena->Allocate(24, 1);
        void* c = arena->Allocate(24, 1);
        // Either order leaves b's old header inside the free block that begins at a.
        arena->Free(forward ? a : b);
        // The second release merges with the first in either order, so b's header ends up inside
        // the free block that starts at a.
        arena->Free(forward ? b : a);
        const std::uint64_t bytes = arena->GetBytesInUse();
        const std::uint64_t blocks = arena->GetBlockCount();
        arena->Free(b);
        arena->Free(a);
        EXPECT_EQ(arena->GetBytesInUse(), bytes);
        EXPECT_EQ(arena->GetBlockCount(), blocks);
        // b is no longer a block start, so its count reads 0.
        EXPECT_EQ(arena->GetCount(b), 0u);
        EXPECT_TRUE(arena->Owns(c));
        arena->Free(c);
        ExpectFresh();
    }
}

TEST_F(ArenaTest, OversizedAndOverflowingRequestsYieldNull)
{
    constexpr std::uint64_t max = std::numeric_limits<std::uint64_t>::max();
    // (2^33)^2 = 2^66, which wraps to 0 in 64 bits and must not become a zero-size request. max -
    // 3 rounded up to a multiple of 8 would wrap. The last two exceed the one free block.
    const std::pair<std::uint64_t, std::uint64_t> requests[] = {
        {max, 1},
        {max, 2}, // product overflows
        {std::uint64_t{1} << 33, std::uint64_t{1} << 33}, // product wraps to 0
        {max - 3, 1}, // rounding up would wrap
        {WholeFreeBlock + 1, 1},
        {8, WholeFreeBlock},
    };
    for (const auto& [size, count] : requests) {
        EXPECT_EQ(arena->Allocate(size, count), nullptr) << size << " x " << count;
        // Every refusal leaves the arena unchanged.
        ExpectFresh();
    }
}

TEST_F(ArenaTest, ExhaustedArenaYieldsNull)
{
    void* all = arena->Allocate(WholeFreeBlock, 1);
    ASSERT_EQ(all, At(32));
    // The whole free block is now in use, so bytes in use equal Capacity and no free block remains
    // even for size 0.
    EXPECT_EQ(arena->GetBytesInUse(), VariadicMemoryManager::Capacity);
    EXPECT_EQ(arena->Allocate(1, 1), nullptr);
    EXPECT_EQ(arena->Allocate(0, 1), nullptr);
    arena->Free(all);
    ExpectFresh();
}

// The chain as a plain first-fit walk from the first block: the arena must hand
// out the same addresses and keep the same counts whatever index it keeps.
class ReferenceChain
{
public:
    // Keys are header offsets, and the ordered map gives the same lowest-first walk as the arena's
    // chain.
    std::uint64_t Allocate(std::uint64_t length) // returns data offset or 0
    {
        for (auto it = blocks.begin(); it != blocks.end(); ++it) {
            auto& [offset, block] = *it;
            if (block.inUse)
                continue;
            if (block.length == length) {
                block.inUse = true;
                bytesInUse += length;
                return offset + Header;
            }
            // The split rule matches the arena's. The remainder gives up Header bytes for its own
            // new header.
            if (block.length > length + VariadicMemoryManager::SplitSlack) {
                const std::uint64_t rest = block.length - length - Header;
                block = {length, true};
                blocks[offset + Header + length] = {rest, false};
                // Bytes in use grow by the data plus the new header.
                bytesInUse += length + Header;
                return offset + Header;
            }
        }
        return 0;
    }

    void Free(std::uint64_t dataOffset)
    {
        // The data offset minus Header is the header key. The test only passes offsets of live
        // blocks.
        auto it = blocks.find(dataOffset - Header);
        it->second.inUse = false;
        bytesInUse -= it->second.length;
        auto next = std::next(it);
        // The next block is merged first; it is still valid afterwards, so the previous block can
        // then absorb the combined block.
        if (next != blocks.end() && !next->second.inUse) {
            it->second.length += next->second.length + Header;
            bytesInUse -= Header;
            blocks.erase(next);
        }
        if (it != blocks.begin()) {
            auto previous = std::prev(it);
            if (!previous->second.inUse) {
                previous->second.length += it->second.length + Header;
                bytesInUse -= Header;
                blocks.erase(it);
            }
        }
    }

    struct Block
    {
        std::uint64_t length;
        bool inUse;
    };
    // Starts as one free block at offset 0 spanning the arena, whose header alone counts as in
    // use.
    std::map<std::uint64_t, Block> blocks{{0, {WholeFreeBlock, false}}};
    std::uint64_t bytesInUse = Header;
};

TEST_F(ArenaTest, AgreesWithAPlainFirstFitWalk)
{
    ReferenceChain reference;
    std::mt19937 random(42);
    std::vector<std::uint64_t> live;
    for (int step = 0; step < 20000; ++step) {
        // About 55% of steps allocate and the rest free a random live block; an empty list forces
        // an allocation.
        if (live.empty() || random() % 100 < 55) {
            // Sizes are multiples of 8 from 8 to 96, so the arena's rounding leaves them unchanged
            // and the model needs none.
            const std::uint64_t size = 8 * (1 + random() % 12);
            const std::uint64_t expected = reference.Allocate(size);
            void* block = arena->Allocate(size, 1);
            ASSERT_EQ(block, At(expected)) << "step " << step;
            live.push_back(expected);
        } else {
            const std::size_t index = random() % live.size();
            arena->Free(At(live[index]));
            reference.Free(live[index]);
            // Moves the last entry into the freed slot so removal takes constant time.
            live[index] = live.back();
            live.pop_back();
        }
        ASSERT_EQ(arena->GetBytesInUse(), reference.bytesInUse) << "step " << step;
        ASSERT_EQ(arena->GetBlockCount(), reference.blocks.size()) << "step " << step;
    }
}

} // namespace
