// Feeds arbitrary JSON to the spawner record's reader: well-formed members are
// read, everything else keeps its previous value, the delay stays finite (so
// the record can always be written again), and nothing throws or aborts.
#include "game/level/SpawnerComponent.h"
#include "kv/ecs/Json.h"

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <iostream>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string text(reinterpret_cast<const char*>(data), size);
    KV::JsonDocument document;
    document.Parse<rapidjson::kParseNanAndInfFlag>(text.c_str(), text.size());
    if (document.HasParseError()) {
        return 0;
    }
    std::cout.setstate(std::ios::failbit); // the reader's diagnostics
    SpawnerComponent record(1, 2, 3.0f);
    record.Deserialize(document);
    if (document.IsObject()) {
        for (const auto& member : document.GetObject()) record.Deserialize(member.value);
    }
    if (!std::isfinite(record.SpawnDelay)) {
        std::abort();
    }
    return 0;
}
