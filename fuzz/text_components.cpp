// Feeds arbitrary JSON to the Font component's reader: it must read what is
// well formed, keep its previous value for everything else, keep both texts
// terminated within their arrays, and never throw or read out of bounds.
#include "kv/ecs/Json.h"
#include "kv/text/Font.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <iostream>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string text(reinterpret_cast<const char*>(data), size);
    KV::JsonDocument document;
    document.Parse(text.c_str(), text.size());
    if (document.HasParseError()) {
        return 0;
    }
    std::cout.setstate(std::ios::failbit); // the reader's diagnostics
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
