/*
 * Manages the targets list: clearing swaps in an empty vector so capacity is released, lookup and
 * removal compare whole entity ids, and printing writes only each index.
 */
#include "game/cards/IPlayable.h"

#include <algorithm>
#include <iostream>

namespace Editor::Card {

void IPlayable::ClearTargets()
{
    std::vector<KV::Entity>().swap(targets);
}

bool IPlayable::HasTarget(KV::Entity entity) const
{
    return std::find(targets.begin(), targets.end(), entity) != targets.end();
}

void IPlayable::RemoveTarget(KV::Entity entity)
{
    std::erase(targets, entity);
}

void IPlayable::PrintTargets() const
{
    for (const KV::Entity target : targets)
        std::cout << target.index << '\n';
    std::cout.flush();
}

} // namespace Editor::Card
