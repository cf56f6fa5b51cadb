/*
 * Looks up a byte's glyph, returning null above LastGlyphCode or when the font has no glyph for
 * it.
 */
#include "kv/text/FontData.h"

namespace KV {

const Glyph* FindGlyph(const FontData& font, unsigned char byte) {
    if (byte > FontData::LastGlyphCode)
        return nullptr;
    const auto found = font.glyphs.find(byte);
    return found == font.glyphs.end() ? nullptr : &found->second;
}

} // namespace KV
