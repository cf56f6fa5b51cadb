// Feeds arbitrary JSON to the floating text's reader: well-formed members are
// read, everything else keeps its previous value, every float stays finite (so
// the record can always be written again), and nothing throws or aborts.
#include "kv/combat/DamageUIData.h"
#include "kv/ecs/Json.h"

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <iostream>
#include <string>

namespace {

bool Finite(const KV::COMPONENT::DamageUIData& d) {
    return std::isfinite(d.LifeTime) && std::isfinite(d.CurrentLife) && std::isfinite(d.Direction.x) &&
           std::isfinite(d.Direction.y) && std::isfinite(d.Direction.z);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string text(reinterpret_cast<const char*>(data), size);
    KV::JsonDocument document;
    document.Parse<rapidjson::kParseNanAndInfFlag>(text.c_str(), text.size());
    if (document.HasParseError()) {
        return 0;
    }
    std::cout.setstate(std::ios::failbit); // the reader's diagnostics
    KV::COMPONENT::DamageUIData record;
    record.Deserialize(document);
    if (document.IsObject()) {
        for (const auto& member : document.GetObject()) record.Deserialize(member.value);
    }
    if (!Finite(record)) {
        std::abort();
    }
    return 0;
}
