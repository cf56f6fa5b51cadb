// An archetype signature: the set of component type indices an entity holds,
// kept sorted ascending without duplicates. Small and compared often, so it is a
// sorted vector rather than a node-based set.
#pragma once

#include <algorithm>
#include <compare>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <initializer_list>
#include <vector>

namespace KV {

class Signature {
public:
    using const_iterator = std::vector<std::int32_t>::const_iterator;

    Signature() = default;
    Signature(std::initializer_list<std::int32_t> indices)
    {
        for (std::int32_t index : indices)
            insert(index);
    }

    // Inserts an index; an index already present stays once.
    void insert(std::int32_t index)
    {
        auto at = std::lower_bound(indices_.begin(), indices_.end(), index);
        if (at == indices_.end() || *at != index)
            indices_.insert(at, index);
    }
    void erase(std::int32_t index)
    {
        auto at = std::lower_bound(indices_.begin(), indices_.end(), index);
        if (at != indices_.end() && *at == index)
            indices_.erase(at);
    }
    bool contains(std::int32_t index) const
    {
        return std::binary_search(indices_.begin(), indices_.end(), index);
    }

    std::size_t size() const { return indices_.size(); }
    bool empty() const { return indices_.empty(); }
    const_iterator begin() const { return indices_.begin(); }
    const_iterator end() const { return indices_.end(); }

    friend bool operator==(const Signature&, const Signature&) = default;
    friend auto operator<=>(const Signature&, const Signature&) = default;

private:
    std::vector<std::int32_t> indices_;
};

} // namespace KV

template <>
struct std::hash<KV::Signature> {
    std::size_t operator()(const KV::Signature& signature) const noexcept
    {
        std::size_t hash = 0xcbf29ce484222325ull;
        for (std::int32_t index : signature)
            hash = (hash ^ static_cast<std::uint32_t>(index)) * 0x100000001b3ull;
        return hash;
    }
};
