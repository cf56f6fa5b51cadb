// Feeds arbitrary JSON to the spawner record's reader: well-formed members are
// read, everything else keeps its previous value, the delay stays finite (so
// the record can always be written again), and nothing throws or aborts.
#include "FuzzSetup.h"
#include "game/level/SpawnerComponent.h"
#include "kv/ecs/Json.h"

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    KV::JsonDocument document;
    KV::ParseJson(document, std::string_view(reinterpret_cast<const char*>(data), size));
    if (document.HasParseError()) {
        return 0;
    }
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
