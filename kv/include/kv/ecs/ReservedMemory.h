// A range of address space reserved up front and backed by memory only as it is
// used. Addresses inside it never move, so pointers into it stay valid while the
// range grows, and an untouched range costs no memory.
#pragma once

#include <cstddef>

namespace KV {

class ReservedMemory {
public:
    ReservedMemory() = default;
    // Reserves at least `bytes` of address space; Data() is null when that fails.
    explicit ReservedMemory(std::size_t bytes);
    ~ReservedMemory();
    ReservedMemory(ReservedMemory&& other) noexcept;
    ReservedMemory& operator=(ReservedMemory&& other) noexcept;
    ReservedMemory(const ReservedMemory&) = delete;
    ReservedMemory& operator=(const ReservedMemory&) = delete;

    std::byte* Data() const { return base_; }
    std::size_t ReservedBytes() const { return reserved_; }
    std::size_t CommittedBytes() const { return committed_; }

    // Makes the first `bytes` usable (zero-filled when first touched). False when
    // the request exceeds the reservation or the system refuses memory.
    bool Commit(std::size_t bytes) { return bytes <= committed_ || Grow(bytes); }

    // Test seam: while set, every commit that needs more memory fails as if the
    // system had refused it.
    static void SimulateCommitFailure(bool fail);

private:
    bool Grow(std::size_t bytes);
    void Release();

    std::byte* base_ = nullptr;
    std::size_t reserved_ = 0;
    std::size_t committed_ = 0;
};

} // namespace KV
