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

// The characters Windows-1252 puts at 0x80 to 0x9F; 0 where it has none.
constexpr unsigned Windows1252High[32] = {
    0x20AC, 0,      0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
    0x2039, 0x0152, 0,      0x017D, 0,      0,      0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
    0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0,      0x017E, 0x0178};

// The character a text byte stands for, or 0 for none.
unsigned CharacterOf(unsigned code) {
    return code < 0x80 ? code : Windows1252High[code - 0x80];
}

void UploadGlyph(FontData& font, FT_Face face, unsigned code) {
    const unsigned character = CharacterOf(code);
    if (code != 0 && character == 0)
        return;
    if (FT_Load_Char(face, character, FT_LOAD_RENDER) != 0)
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
