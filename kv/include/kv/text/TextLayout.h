// Where the glyphs of one text go: the pen walk of FontSystem as a pure
// function, so that drawing only has to submit the quads it returns.
//
// The pen starts at the text's position. A "\n" takes it back to the start of
// the line and down by twice the font's maxAdvanceHeight; a space moves it
// right by maxAdvanceWidth; any other byte with a glyph places one quad and
// moves it by the glyph's advance (whole pixels: the 1/64 fraction is dropped
// before scaling); a byte without a glyph moves nothing. No kerning. Every
// distance is scaled by the text's scale.
#pragma once

#include "kv/text/FontData.h"

#include <glm/glm.hpp>

#include <cstdint>
#include <string_view>
#include <vector>

namespace KV {

struct GlyphQuad {
    std::uint32_t textureId = 0;
    // The bitmap's lower-left corner and size in world units.
    float x = 0.0f;
    float y = 0.0f;
    float width = 0.0f;
    float height = 0.0f;
    // Places the unit square over that rectangle: T x R x S with the x of both
    // the translation and the scale negated (the drawing path mirrors x), each
    // glyph turned about its own corner by Ry x Rx x Rz (radians).
    glm::mat4 model{1.0f};
};

// The quads of `text` up to its first NUL, in text order.
std::vector<GlyphQuad> LayoutText(const FontData& font, std::string_view text, const glm::vec3& position,
                                  const glm::vec3& rotationRadians, const glm::vec3& scale);

} // namespace KV
