// A selection of entities: those whose archetype holds every required type and
// none of the excluded ones. Refreshed right before its system's pass (ids, and
// per required type a column of pointers to the components), emptied after it.
// The pointers stay valid only until the next structural change.
#pragma once

#include <algorithm>
#include <cstdint>
#include <initializer_list>
#include <new>
#include <vector>

#include "kv/ecs/ComponentRegistry.h"
#include "kv/ecs/ComponentType.h"
#include "kv/ecs/Entity.h"
#include "kv/ecs/Signature.h"

namespace KV {

class EntityQuery {
public:
    EntityQuery() = default;
    explicit EntityQuery(const std::vector<ComponentType>& terms) { AddTerms(terms); }
    EntityQuery(std::initializer_list<ComponentType> terms) { AddTerms(terms); }

    std::vector<Entity>& GetEntities() { return entities; }
    const std::vector<Entity>& GetEntities() const { return entities; }

    // True when the signature holds none of the excluded and all of the required
    // types; a required type that was never registered matches nothing.
    bool Matches(const Signature& signature) const;

    // Empties the type sets and the entity list.
    void Clear();
    // Adds the terms' types to the required and excluded sets.
    template <class Terms>
    void AddTerms(const Terms& terms);
    // Empties the results of a refresh; the type sets stay. The columns are
    // emptied but kept, so the next refresh reuses their memory.
    void Reset();

    // Copies of the gathered components of T, in entity order; empty when T is
    // not a column of this query.
    template <class T>
    std::vector<T> GetComponents() const;
    // Writes values[i] into the component of entity i. Writes nothing when T is
    // not a column, and never more values than the column holds.
    template <class T>
    void SetComponents(const std::vector<T>& values);

    // Index of the type's column, -1 when it has none.
    std::int32_t ColumnOf(std::int32_t typeIndex) const;

    std::uint64_t count = 0;
    std::vector<Entity> entities;
    Signature required;
    Signature excluded;
    std::vector<std::int32_t> typeOrder;
    // One column per entry of typeOrder; any beyond it are empty.
    std::vector<std::vector<void*>> componentArrays;

    // What the last refresh of an empty query gave, and the state of the store
    // it was taken from. The store reuses it while nothing structural changed
    // and the type sets are the same (see EntityManager::RefreshQuery).
    struct RefreshCache {
        const void* store = nullptr;
        std::uint64_t version = 0;
        std::uint64_t poolChanges = 0;
        Signature required;
        Signature excluded;
        std::vector<Entity> entities;
        std::vector<std::int32_t> typeOrder;
        std::vector<std::vector<void*>> columns;
    };
    RefreshCache refreshCache;
};

template <class Terms>
void EntityQuery::AddTerms(const Terms& terms)
{
    for (const ComponentType& term : terms) {
        if (term.IsExcluded())
            excluded.insert(term.typeIndex);
        else
            required.insert(term.typeIndex);
    }
}

template <class T>
std::vector<T> EntityQuery::GetComponents() const
{
    std::vector<T> values;
    const std::int32_t column = ColumnOf(ComponentRegistry::IndexOf<T>());
    if (column < 0)
        return values;
    const auto& pointers = componentArrays[static_cast<std::size_t>(column)];
    values.reserve(pointers.size());
    for (const void* pointer : pointers)
        values.push_back(*std::launder(static_cast<const T*>(pointer)));
    return values;
}

template <class T>
void EntityQuery::SetComponents(const std::vector<T>& values)
{
    const std::int32_t column = ColumnOf(ComponentRegistry::IndexOf<T>());
    if (column < 0)
        return;
    const auto& pointers = componentArrays[static_cast<std::size_t>(column)];
    const std::size_t n = std::min(values.size(), pointers.size());
    for (std::size_t i = 0; i < n; ++i)
        *std::launder(static_cast<T*>(pointers[i])) = values[i];
}

} // namespace KV
