/*
 * Holds one process-wide table of UniformSets under numeric ids. Create hands out ids from a
 * counter that only grows, so removed ids are not reused.
 */
#include "kv/render/UniformSetRegistry.h"

namespace KV {

UniformSetRegistry& UniformSetRegistry::Instance() {
    static UniformSetRegistry registry;
    return registry;
}

std::uint64_t UniformSetRegistry::Create() {
    ++counter;
    sets[counter] = {};
    return counter;
}

void UniformSetRegistry::Remove(std::uint64_t id) {
    sets.erase(id);
}

void UniformSetRegistry::Set(std::uint64_t id, UniformSet set) {
    // Unknown ids are ignored here rather than created.
    if (const auto found = sets.find(id); found != sets.end())
        found->second = std::move(set);
}

// operator[] inserts an empty set for an unknown id, and the set is returned as a copy.
UniformSet UniformSetRegistry::Get(std::uint64_t id) {
    return sets[id];
}

ShaderValueHandle UniformSetRegistry::GetValue(std::uint64_t id, const std::string& name) {
    // As in Get, an unknown id gets an empty set inserted; a name missing from the set yields
    // nullptr.
    const UniformSet& set = sets[id];
    const auto found = set.find(name);
    return found == set.end() ? nullptr : found->second;
}

} // namespace KV
