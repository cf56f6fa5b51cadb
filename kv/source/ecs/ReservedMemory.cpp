/*
 * Reserves a range of address space up front and makes it readable and writable only as far as
 * Grow asks, in 64 KiB steps, so the block can grow in place without moving. Moving hands the
 * whole mapping to the new owner, Release unmaps it, and the destructor calls Release.
 */
#include "kv/ecs/ReservedMemory.h"

#include <sys/mman.h>
#include <unistd.h>

#include <algorithm>
#include <utility>

namespace KV {
namespace {

// Memory is made usable in steps of this size, so growth costs few system calls.
constexpr std::size_t kCommitStep = 64 * 1024;

// One flag for every ReservedMemory in the process; while it is set, Grow fails before touching
// memory.
bool simulatedCommitFailure = false;

std::size_t PageSize()
{
    // Read once on first use and cached for later calls.
    static const std::size_t size = static_cast<std::size_t>(::sysconf(_SC_PAGESIZE));
    return size;
}

std::size_t RoundUp(std::size_t value, std::size_t step)
{
    // Rounds up to a multiple of step: 70000 with a step of 65536 gives 131072.
    return (value + step - 1) / step * step;
}

} // namespace

ReservedMemory::ReservedMemory(std::size_t bytes)
{
    // A request of 0 still reserves one page; with 4096-byte pages, 5000 bytes reserve 8192.
    const std::size_t size = RoundUp(std::max<std::size_t>(bytes, 1), PageSize());
    // PROT_NONE with MAP_NORESERVE claims addresses only, and touching them faults until Grow
    // commits them. On failure base_ stays null and every Grow returns false.
    void* base = ::mmap(nullptr, size, PROT_NONE, MAP_PRIVATE | MAP_ANONYMOUS | MAP_NORESERVE, -1, 0);
    if (base == MAP_FAILED)
        return;
    base_ = static_cast<std::byte*>(base);
    reserved_ = size;
}

ReservedMemory::~ReservedMemory()
{
    Release();
}

ReservedMemory::ReservedMemory(ReservedMemory&& other) noexcept
    : base_(std::exchange(other.base_, nullptr)),
      reserved_(std::exchange(other.reserved_, 0)),
      committed_(std::exchange(other.committed_, 0))
{
}

ReservedMemory& ReservedMemory::operator=(ReservedMemory&& other) noexcept
{
    if (this != &other) {
        Release();
        base_ = std::exchange(other.base_, nullptr);
        reserved_ = std::exchange(other.reserved_, 0);
        committed_ = std::exchange(other.committed_, 0);
    }
    return *this;
}

bool ReservedMemory::Grow(std::size_t bytes)
{
    if (!base_ || bytes > reserved_ || simulatedCommitFailure)
        return false;
    // The target is rounded to the step but never past the reservation: asking for 70000 of 100000
    // reserved bytes commits min(100000, 131072) = 100000.
    const std::size_t target = std::min(reserved_, RoundUp(bytes, kCommitStep));
    if (::mprotect(base_ + committed_, target - committed_, PROT_READ | PROT_WRITE) != 0)
        return false;
    // committed_ moves only after mprotect succeeds, so a failed call leaves the earlier state.
    committed_ = target;
    return true;
}

void ReservedMemory::SimulateCommitFailure(bool fail)
{
    simulatedCommitFailure = fail;
}

void ReservedMemory::Release()
{
    if (base_)
        ::munmap(base_, reserved_);
    base_ = nullptr;
    reserved_ = committed_ = 0;
}

} // namespace KV
