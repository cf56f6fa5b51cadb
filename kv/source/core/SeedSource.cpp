/*
 * Hands out 32-bit seeds from an installable source, falling back to a lazily built source that
 * draws from a fresh std::random_device on each call. ScopedSeedSource installs a source for its
 * lifetime and restores the previous one when destroyed, so nested scopes must end in reverse
 * order.
 */
#include "kv/core/SeedSource.h"

#include <random>

namespace KV {

namespace {

SeedSource* g_source = nullptr;

RandomDeviceSeedSource& DefaultSource()
{
    static RandomDeviceSeedSource source;
    return source;
}

} // namespace

std::uint32_t RandomDeviceSeedSource::Next()
{
    std::random_device device;
    return static_cast<std::uint32_t>(device());
}

SeedSource& GetSeedSource()
{
    return g_source ? *g_source : DefaultSource();
}

void SetSeedSource(SeedSource* source)
{
    g_source = source;
}

std::uint32_t NextSeed()
{
    return GetSeedSource().Next();
}

ScopedSeedSource::ScopedSeedSource(SeedSource& source)
    : m_previous(g_source)
{
    g_source = &source;
}

ScopedSeedSource::~ScopedSeedSource()
{
    g_source = m_previous;
}

} // namespace KV
