// One loaded font face: a glyph per character code that rendered with a bitmap,
// and the face's largest advances, which the layout uses for the width of a
// space and the line step.
//
// The two advances are the face's font-unit values shifted right by 6, not
// pixel values of the rendered glyphs: with 2048 units per em they come out
// near the 64-pixel rendering size. Moving a FontData hands its glyphs (and so
// their textures) over; destroying it deletes them.
#pragma once

#include "kv/text/Glyph.h"

#include <cstdint>
#include <map>
#include <string>

namespace KV {

struct FontData {
    // Character codes that can have a glyph: 0 to LastGlyphCode. Texts are
    // Windows-1252, so 0x80 to 0x9F stand for that code page's punctuation
    // (curly quotes, dashes, ...) and get the glyphs of those characters.
    static constexpr unsigned LastGlyphCode = 0x9F;

    std::string path;                     // the file the face was opened from
    std::map<std::uint8_t, Glyph> glyphs; // keyed by character code, never above LastGlyphCode
    std::int16_t maxAdvanceWidth = 0;
    std::int16_t maxAdvanceHeight = 0;
};

// The glyph a byte of text is drawn with, or null. Bytes above LastGlyphCode
// never have one, whatever the signedness of the platform's char.
const Glyph* FindGlyph(const FontData& font, unsigned char byte);

} // namespace KV
