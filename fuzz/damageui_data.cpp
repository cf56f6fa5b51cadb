// Feeds arbitrary JSON to the floating text's reader: well-formed members are
// read, everything else keeps its previous value, every float stays finite (so
// the record can always be written again), and nothing throws or aborts.
#include "FuzzSetup.h"
#include "kv/combat/DamageUIData.h"
#include "kv/ecs/Json.h"

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

namespace {

bool Finite(const KV::COMPONENT::DamageUIData& d) {
    return std::isfinite(d.LifeTime) && std::isfinite(d.CurrentLife) && std::isfinite(d.Direction.x) &&
           std::isfinite(d.Direction.y) && std::isfinite(d.Direction.z);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    KV::JsonDocument document;
    KV::ParseJson(document, std::string_view(reinterpret_cast<const char*>(data), size));
    if (document.HasParseError()) {
        return 0;
    }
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
