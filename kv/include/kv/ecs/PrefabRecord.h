// A prefab held in memory: the archetype signature and the stored component
// values of each of its entities, ready to be copied into the pools.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "kv/ecs/Signature.h"

namespace KV {

struct PrefabEntityData {
    // Complete component records, one per entry of `types`, one after another,
    // each ComponentRegistry::SizeAt(type) bytes long.
    std::vector<std::byte> values;
    std::vector<std::int32_t> types;
};

struct Prefab {
    std::uint32_t entityCount = 0; // entities one instantiation creates
    std::vector<Signature> signatures;
    std::vector<PrefabEntityData> entityData; // parallel to signatures
};

} // namespace KV
