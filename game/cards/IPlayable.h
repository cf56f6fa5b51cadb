// Something the player aims: the entities it is aimed at, filled and emptied
// by the card controller while a card is dragged.
#pragma once

#include "kv/ecs/Entity.h"

#include <vector>

namespace Editor::Card {

class IPlayable
{
public:
    virtual ~IPlayable() = default;

    IPlayable() = default;
    IPlayable(const IPlayable&) = default;
    IPlayable& operator=(const IPlayable&) = default;
    IPlayable(IPlayable&&) = default;
    IPlayable& operator=(IPlayable&&) = default;

    // Empties the list and gives its storage back.
    void ClearTargets();
    // True when the list holds an id equal in both halves.
    bool HasTarget(KV::Entity entity) const;
    // Removes every occurrence; the rest keep their order.
    void RemoveTarget(KV::Entity entity);
    // The slot of each target as an unsigned number on standard output, one a line.
    void PrintTargets() const;

    std::vector<KV::Entity> targets;
};

} // namespace Editor::Card
