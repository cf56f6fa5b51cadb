// A fixed table of key-value pairs over a constant array, for the asset tables
// that code running before main already reads: being constant-initialised, it
// exists before any static initialiser runs. A lookup never inserts: an absent
// key gives the value type's empty value ("" for a name, no table, no function).
#pragma once

#include <array>
#include <cstddef>

namespace KV {

template <class Key, class Value>
struct TableEntry {
    Key key;
    Value value;
};

template <class Key, class Value>
class LookupTable {
public:
    using Entry = TableEntry<Key, Value>;

    constexpr LookupTable() = default;
    template <std::size_t N>
    constexpr explicit LookupTable(const std::array<Entry, N>& table) : entries(table.data()), count(N) {}

    // The value under the key, or null.
    constexpr const Value* Find(const Key& key) const {
        for (std::size_t i = 0; i < count; ++i)
            if (entries[i].key == key)
                return &entries[i].value;
        return nullptr;
    }
    // The value under the key, or the empty value when the key is absent.
    constexpr Value operator[](const Key& key) const {
        const Value* value = Find(key);
        return value ? *value : Value{};
    }
    constexpr bool Contains(const Key& key) const { return Find(key) != nullptr; }

    constexpr std::size_t size() const { return count; }
    constexpr const Entry* begin() const { return entries; }
    constexpr const Entry* end() const { return entries + count; }

private:
    const Entry* entries = nullptr;
    std::size_t count = 0;
};

} // namespace KV
