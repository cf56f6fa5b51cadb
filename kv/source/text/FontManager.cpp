#include "kv/text/FontManager.h"

#include "kv/render/ResourcePath.h"

#include <GL/glew.h>

#include <ft2build.h>
#include FT_FREETYPE_H

#include <iostream>
#include <utility>

namespace KV {

namespace {

// Closes the face on every way out of a load.
struct FaceCloser {
    FT_Face face = nullptr;
    ~FaceCloser() {
        if (face)
            FT_Done_Face(face);
    }
};

void UploadGlyph(FontData& font, FT_Face face, unsigned code) {
    if (FT_Load_Char(face, code, FT_LOAD_RENDER) != 0)
        return;
    const FT_GlyphSlot slot = face->glyph;
    const FT_Bitmap& bitmap = slot->bitmap;
    // Empty glyphs (the space among them) render without a pixel buffer.
    if (bitmap.buffer == nullptr)
        return;
    GLuint texture = 0;
    glGenTextures(1, &texture);
    glBindTexture(GL_TEXTURE_2D, texture);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RED, static_cast<GLsizei>(bitmap.width), static_cast<GLsizei>(bitmap.rows), 0,
                 GL_RED, GL_UNSIGNED_BYTE, bitmap.buffer);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    font.glyphs.emplace(static_cast<std::uint8_t>(code),
                        Glyph(texture, {static_cast<int>(bitmap.width), static_cast<int>(bitmap.rows)},
                              {slot->bitmap_left, slot->bitmap_top},
                              {static_cast<int>(slot->advance.x), static_cast<int>(slot->advance.y)}));
}

} // namespace

FontManager::FontManager() : basePath(ExecutableBasePath()) {
    StartLibrary();
}

FontManager::~FontManager() {
    Clear();
}

bool FontManager::StartLibrary() {
    if (library)
        return true;
    FT_Library handle = nullptr;
    if (FT_Init_FreeType(&handle) != 0) {
        if (!libraryFailureReported)
            std::cout << "Fonts: FreeType could not be started; no text will be drawn\n";
        libraryFailureReported = true;
        return false;
    }
    library = handle;
    return true;
}

FontData* FontManager::GetFont(const std::string& fileName) {
    const auto found = fonts.find(fileName);
    if (found != fonts.end())
        return &found->second;
    // Stored even when empty, so a broken file is neither reported nor opened again.
    return &fonts.emplace(fileName, Load(ResolveResourcePath(basePath, fileName))).first->second;
}

FontData FontManager::Load(const std::string& path) {
    FontData font;
    font.path = path;
    if (!StartLibrary())
        return font;

    FaceCloser closer;
    if (FT_New_Face(library, path.c_str(), 0, &closer.face) != 0) {
        std::cout << "Font \"" << path << "\" is missing or not a font; its texts draw nothing\n";
        return font;
    }
    FT_Face face = closer.face;
    FT_Set_Pixel_Sizes(face, PixelSize, PixelSize);
    font.maxAdvanceWidth = static_cast<std::int16_t>(face->max_advance_width >> 6);
    font.maxAdvanceHeight = static_cast<std::int16_t>(face->max_advance_height >> 6);

    // Bitmap rows are tightly packed, one byte per pixel. Left at 1: the other
    // texture uploads set their own alignment.
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    for (unsigned code = 0; code <= FontData::LastGlyphCode; ++code)
        UploadGlyph(font, face, code);
    glBindTexture(GL_TEXTURE_2D, 0);
    return font;
}

void FontManager::Clear() {
    fonts.clear();
    if (library) {
        FT_Done_FreeType(library);
        library = nullptr;
    }
}

} // namespace KV
