/*
 * Measures and draws single-byte text with one FreeType library and face per TextFace, with a
 * mutex so parallel painters can share the two faces that LabelFace and TitleFace load once.
 * Measure sums glyph advances per line and returns the widest line. FitSize steps the size down
 * until Measure fits. Draw measures each line for its alignment, then renders each glyph's
 * coverage bitmap and blends it into the Canvas, with the outline stamps first.
 */
#include "Text.h"

#include <ft2build.h>
#include FT_FREETYPE_H

#include <mutex>
#include <stdexcept>

#include "Manifest.h"

namespace assetgen {

// FreeType faces are not thread-safe; painters run in parallel, so every use locks.
struct TextFace::Impl {
    FT_Library library = nullptr;
    FT_Face face = nullptr;
    std::mutex mutex;
};

TextFace::TextFace(std::string_view fontFile) : impl_(std::make_unique<Impl>()) {
    if (FT_Init_FreeType(&impl_->library) != 0) throw std::runtime_error("FreeType failed to start");
    const std::string path(fontFile);
    if (FT_New_Face(impl_->library, path.c_str(), 0, &impl_->face) != 0)
        throw std::runtime_error("cannot load font " + path);
}

TextFace::~TextFace() {
    // The face is released before the library that owns it.
    if (impl_->face) FT_Done_Face(impl_->face);
    if (impl_->library) FT_Done_FreeType(impl_->library);
}

float TextFace::Measure(std::string_view text, int pixelSize) const {
    std::lock_guard lock(impl_->mutex);
    // Setting the size changes the shared face, so it is done under the lock along with the glyph
    // loads.
    FT_Set_Pixel_Sizes(impl_->face, 0, FT_UInt(pixelSize));
    float width = 0, best = 0;
    for (char ch : text) {
        if (ch == '\n') {
            best = std::max(best, width);
            width = 0;
            continue;
        }
        // Each byte is looked up as its own code point, cast through unsigned char so that bytes
        // above 127 are not negative.
        if (FT_Load_Char(impl_->face, FT_ULong(static_cast<unsigned char>(ch)), FT_LOAD_DEFAULT) != 0) continue;
        // Advances are in 26.6 fixed point, so dividing by 64 gives pixels; characters that fail
        // to load add no width.
        width += impl_->face->glyph->advance.x / 64.0f;
    }
    return std::max(best, width);
}

int TextFace::FitSize(std::string_view text, float width, int maxSize) const {
    int size = maxSize;
    while (size > 6 && Measure(text, size) > width) --size;
    return size;
}

void TextFace::Draw(Canvas& canvas, std::string_view text, float x, float y, int pixelSize, Color color, Align align,
                    float outline, Color outlineColor) const {
    std::size_t start = 0;
    float baseline = y;
    // Using <= lets an empty text, or a trailing newline, still produce one final empty line; when
    // find returns npos the line runs to the end, and start then passes size, which ends the loop.
    while (start <= text.size()) {
        const std::size_t end = std::min(text.find('\n', start), text.size());
        const std::string_view line = text.substr(start, end - start);
        float pen = x;
        // Measure takes the mutex itself, so it runs before this line's lock is taken; std::mutex
        // is not recursive.
        const float w = Measure(line, pixelSize);
        if (align == Align::Centre) pen -= w / 2;
        if (align == Align::Right) pen -= w;
        // Rounding the pen start keeps glyph bitmaps on whole pixels.
        pen = std::round(pen);
        std::lock_guard lock(impl_->mutex);
        FT_Set_Pixel_Sizes(impl_->face, 0, FT_UInt(pixelSize));
        for (char ch : line) {
            if (FT_Load_Char(impl_->face, FT_ULong(static_cast<unsigned char>(ch)), FT_LOAD_RENDER) != 0) continue;
            const FT_GlyphSlot g = impl_->face->glyph;
            const int gx = int(pen) + g->bitmap_left, gy = int(std::round(baseline)) - g->bitmap_top;
            const int r = int(std::ceil(outline));
            auto stamp = [&](int ox, int oy, Color c, float weight) {
                for (unsigned row = 0; row < g->bitmap.rows; ++row)
                    for (unsigned col = 0; col < g->bitmap.width; ++col) {
                        const float cover = g->bitmap.buffer[row * g->bitmap.pitch + col] / 255.0f;
                        if (cover > 0) canvas.Blend(gx + int(col) + ox, gy + int(row) + oy, c, cover * weight);
                    }
            };
            // The glyph is stamped at every offset inside a disc of radius ceil(outline), widened
            // by 1 in r²: an outline of 1.5 gives r = 2 and all offsets with ox²+oy² ≤ 5, each at
            // 0.6 weight, before the letter itself.
            if (r > 0)
                for (int oy = -r; oy <= r; ++oy)
                    for (int ox = -r; ox <= r; ++ox)
                        if (ox * ox + oy * oy <= r * r + 1) stamp(ox, oy, outlineColor, 0.6f);
            stamp(0, 0, color, 1.0f);
            pen += g->advance.x / 64.0f;
        }
        // Lines are 1.2 times the pixel size apart.
        baseline += pixelSize * 1.2f;
        start = end + 1;
    }
}

const TextFace& LabelFace() {
    static const TextFace face(kLabelFont);
    return face;
}

const TextFace& TitleFace() {
    static const TextFace face(kTitleFont);
    return face;
}

}  // namespace assetgen
