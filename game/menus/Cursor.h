// The game's own mouse cursor: CursorSystem draws every entity that carries it
// as a textured square centred on the mouse. Nothing of it is saved.
#pragma once

#include "kv/ecs/ComponentData.h"

#include <cstddef>
#include <string_view>

struct Cursor final : public KV::IComponentData {
    static constexpr std::string_view TypeName = "struct Cursor";
    static constexpr std::size_t TextSize = 256;

    Cursor() = default;
    // The path is cut to 255 bytes; the terminator is always kept.
    explicit Cursor(std::string_view texture) { SetTexture(texture); }
    void SetTexture(std::string_view texture);

    char Texture[TextSize] = {}; // file path of the picture, as the texture cache takes it
};
