/*
 * Holds a query's required and excluded type sets and, for each pass, its matched entities plus
 * one column of component pointers per required type in typeOrder. Matches tests a signature
 * against both sets. Reset empties the results but keeps each column's memory for the next refill;
 * Clear drops the type sets too.
 */
#include "kv/ecs/EntityQuery.h"

#include <algorithm>

namespace KV {

bool EntityQuery::Matches(const Signature& signature) const
{
    // Exclusions are checked first. A negative required index never matches.
    for (std::int32_t typeIndex : excluded)
        if (signature.contains(typeIndex))
            return false;
    for (std::int32_t typeIndex : required)
        if (typeIndex < 0 || !signature.contains(typeIndex))
            return false;
    return true;
}

void EntityQuery::Clear()
{
    required = {};
    excluded = {};
    entities.clear();
}

void EntityQuery::Reset()
{
    count = 0;
    entities.clear();
    typeOrder.clear();
    // Queries are refilled every pass: the arrays keep their memory for the next.
    for (std::vector<void*>& column : componentArrays)
        column.clear();
}

std::int32_t EntityQuery::ColumnOf(std::int32_t typeIndex) const
{
    if (typeIndex < 0)
        return -1;
    // Linear search, returning -1 when the type has no column.
    auto found = std::find(typeOrder.begin(), typeOrder.end(), typeIndex);
    return found == typeOrder.end() ? -1 : static_cast<std::int32_t>(found - typeOrder.begin());
}

} // namespace KV
