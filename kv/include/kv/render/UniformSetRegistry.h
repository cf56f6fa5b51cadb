// The one table of uniform sets by 64-bit id. Renderers hold only the id (they
// are plain records copied by value); ids start at 1 and are never reused.
#pragma once

#include "kv/render/UniformSet.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <unordered_map>

namespace KV {

class UniformSetRegistry {
public:
    static UniformSetRegistry& Instance();

    // A new id with an empty set.
    std::uint64_t Create();
    void Remove(std::uint64_t id);
    // Replaces the id's set as a whole; an id without a set stores nothing.
    void Set(std::uint64_t id, UniformSet set);
    // A copy of the id's set; an id without one first gets an empty set.
    UniformSet Get(std::uint64_t id);
    // The handle of the name in the id's set (see Get), or an empty handle.
    ShaderValueHandle GetValue(std::uint64_t id, const std::string& name);

    // Stores the value when the id has a set that holds the name with type T;
    // otherwise nothing (no set or entry is created, no other type is written).
    template <class T> void SetValue(std::uint64_t id, std::string name, const T& value) {
        const auto set = sets.find(id);
        if (set == sets.end())
            return;
        const auto entry = set->second.find(name);
        if (entry == set->second.end() || !entry->second)
            return;
        if (T* stored = entry->second->template As<T>())
            *stored = value;
    }

    // The id's set where it has one, else null; creates nothing.
    const UniformSet* Find(std::uint64_t id) const {
        const auto set = sets.find(id);
        return set == sets.end() ? nullptr : &set->second;
    }
    bool Contains(std::uint64_t id) const { return sets.count(id) != 0; }
    std::size_t Size() const { return sets.size(); }

private:
    UniformSetRegistry() = default;

    std::unordered_map<std::uint64_t, UniformSet> sets;
    std::uint64_t counter = 0;
};

} // namespace KV
