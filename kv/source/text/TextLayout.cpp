/*
 * Lays out a string as one textured quad per drawable character, moving a pen from the given
 * position; each quad gets its glyph's texture, its placement and a model matrix built from
 * translation, the shared rotation and the quad's size.
 */
#include "kv/text/TextLayout.h"

#include <glm/gtc/matrix_transform.hpp>
#define GLM_ENABLE_EXPERIMENTAL
#include <glm/gtx/euler_angles.hpp>

namespace KV {

std::vector<GlyphQuad> LayoutText(const FontData& font, std::string_view text, const glm::vec3& position,
                                  const glm::vec3& rotationRadians, const glm::vec3& scale) {
    // Built once per call: y is yaw, x pitch and z roll.
    const glm::mat4 rotation = glm::yawPitchRoll(rotationRadians.y, rotationRadians.x, rotationRadians.z);
    std::vector<GlyphQuad> quads;
    glm::vec2 pen(position.x, position.y);
    for (const char c : text) {
        if (c == '\0')
            break;
        if (c == '\n') {
            pen.x = position.x;
            pen.y -= static_cast<float>(font.maxAdvanceHeight) * scale.y * 2.0f;
            continue;
        }
        if (c == ' ') {
            pen.x += static_cast<float>(font.maxAdvanceWidth) * scale.x;
            continue;
        }
        // The unsigned cast keeps bytes above 127 from going negative; a character without a glyph
        // is skipped without moving the pen.
        const Glyph* glyph = FindGlyph(font, static_cast<unsigned char>(c));
        if (!glyph)
            continue;
        GlyphQuad quad;
        quad.textureId = glyph->textureId;
        quad.x = pen.x + static_cast<float>(glyph->bearing.x) * scale.x;
        // The quad's bottom sits size.y minus bearing.y below the pen: size 12 and bearing 9 put
        // it 3 units down before scaling.
        quad.y = pen.y - static_cast<float>(glyph->size.y - glyph->bearing.y) * scale.y;
        quad.width = static_cast<float>(glyph->size.x) * scale.x;
        quad.height = static_cast<float>(glyph->size.y) * scale.y;
        const glm::mat4 translation = glm::translate(glm::mat4(1.0f), {-quad.x, quad.y, position.z});
        quad.model = glm::scale(translation * rotation, {-quad.width, quad.height, scale.z});
        quads.push_back(quad);
        // advance.x is shifted right by 6, dividing by 64 and rounding down: 640 moves the pen 10
        // units before scaling.
        pen.x += static_cast<float>(glyph->advance.x >> 6) * scale.x;
    }
    return quads;
}

} // namespace KV
