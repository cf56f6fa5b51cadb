// Where fresh seeds for the Mersenne Twister generators come from: the
// platform's non-deterministic random device unless another source is put in
// force, so tests can fix every shuffle and every random pick made with them.
#pragma once

#include <cstdint>

namespace KV {

class SeedSource
{
public:
    virtual ~SeedSource() = default;
    virtual std::uint32_t Next() = 0;
};

// The default source: one value of std::random_device per seed.
class RandomDeviceSeedSource final : public SeedSource
{
public:
    std::uint32_t Next() override;
};

// Hands out the same seed every time.
class FixedSeedSource final : public SeedSource
{
public:
    explicit FixedSeedSource(std::uint32_t seed)
        : m_seed(seed)
    {
    }
    std::uint32_t Next() override { return m_seed; }
    void Set(std::uint32_t seed) { m_seed = seed; }

private:
    std::uint32_t m_seed;
};

// The source in force; the random device unless another was set.
SeedSource& GetSeedSource();
// Puts source in force (not owned; it must outlive its use); null restores the random device.
void SetSeedSource(SeedSource* source);
// GetSeedSource().Next().
std::uint32_t NextSeed();

// Puts a source in force for one scope and restores the previous one after it.
class ScopedSeedSource
{
public:
    explicit ScopedSeedSource(SeedSource& source);
    ~ScopedSeedSource();
    ScopedSeedSource(const ScopedSeedSource&) = delete;
    ScopedSeedSource& operator=(const ScopedSeedSource&) = delete;

private:
    SeedSource* m_previous;
};

} // namespace KV
