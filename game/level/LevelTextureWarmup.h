// Loads, before a level's battle starts, every picture its units and effects
// can switch to: each action texture of each class that is on the board, that
// a spawner brings or that a healer summons, and every effect picture.
// Loaded on first use instead, each is a file read and an upload of up to two
// megabytes in the middle of a step: a dropped frame each time a unit first
// attacks, dies or (the boss) starts another move.
#pragma once

#include <string>
#include <vector>

namespace KV {
class EntityManager;
}

namespace LevelTextureWarmup {

// The pictures, each once, in the order they are first named.
std::vector<std::string> Collect(KV::EntityManager& entities);
// Decodes them on the texture cache's worker while uploading them in order.
void Load(KV::EntityManager& entities);

} // namespace LevelTextureWarmup
