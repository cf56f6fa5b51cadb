// One rendered character of a font: its own single-channel texture (the red
// channel is the coverage) and the metrics the text layout places it by.
//
// A Glyph owns its texture: destroying it deletes the texture, moving it hands
// the texture over and leaves the source with none. Glyphs are never copied.
#pragma once

#include <glm/vec2.hpp>

#include <cstdint>

namespace KV {

struct Glyph {
    Glyph() = default;
    Glyph(std::uint32_t textureId, glm::ivec2 size, glm::ivec2 bearing, glm::ivec2 advance);
    ~Glyph();
    Glyph(Glyph&& other) noexcept;
    Glyph& operator=(Glyph&& other) noexcept;
    Glyph(const Glyph&) = delete;
    Glyph& operator=(const Glyph&) = delete;

    std::uint32_t textureId = 0; // 0: none
    glm::ivec2 size{0, 0};       // bitmap width and rows, pixels
    glm::ivec2 bearing{0, 0};    // bitmap left and top from the pen, pixels, y up
    glm::ivec2 advance{0, 0};    // pen advance in 1/64 pixel; only x is used

private:
    void Release();
};

} // namespace KV
