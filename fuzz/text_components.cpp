// Feeds arbitrary JSON to the Font component's reader: it must read what is
// well formed, keep its previous value for everything else, keep both texts
// terminated within their arrays, and never throw or read out of bounds.
#include "FuzzSetup.h"
#include "kv/ecs/Json.h"
#include "kv/text/Font.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    KV::JsonDocument document;
    KV::ParseJson(document, std::string_view(reinterpret_cast<const char*>(data), size));
    if (document.HasParseError()) {
        return 0;
    }
    KV::COMPONENT::Font font;
    font.Deserialize(document);
    if (document.IsObject()) {
        for (const auto& member : document.GetObject()) font.Deserialize(member.value);
    }
    if (::strnlen(font.font, sizeof font.font) == sizeof font.font ||
        ::strnlen(font.text, sizeof font.text) == sizeof font.text) {
        std::abort();
    }
    return 0;
}
