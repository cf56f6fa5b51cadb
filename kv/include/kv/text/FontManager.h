// The font table behind ResourceManager::GetFont: every font file asked for is
// opened with FreeType once, its character codes 0 to 0x9F (Windows-1252) rendered at 64 x 64
// pixels into one texture per glyph, and the record kept under the name exactly
// as written (so two spellings of one file load it twice).
//
// A file that cannot be opened as a font is reported once and kept as an empty
// record, so it is not tried again; its texts draw nothing. Records stay until
// Clear, which the resource manager's Shutdown calls while the GL context still
// exists: it deletes every glyph texture and shuts FreeType down. Asking for a
// font afterwards starts FreeType again.
#pragma once

#include "kv/render/ResourceManager.h"
#include "kv/text/FontData.h"

#include <map>
#include <string>

struct FT_LibraryRec_;

namespace KV {

class FontManager : public FontSource {
public:
    static constexpr int PixelSize = 64;

    FontManager();
    ~FontManager() override;
    FontManager(const FontManager&) = delete;
    FontManager& operator=(const FontManager&) = delete;

    // Never null; the record stays valid until Clear or destruction.
    FontData* GetFont(const std::string& fileName) override;
    void Clear() override;

    // The executable's folder with a trailing separator; names resolve against it.
    const std::string& GetBasePath() const { return basePath; }
    bool HasLibrary() const { return library != nullptr; }

protected:
    // Opens face 0 of the file at the native path and renders its glyphs; an
    // empty record (metrics 0) when the file is not a readable font.
    virtual FontData Load(const std::string& path);

private:
    bool StartLibrary();

    FT_LibraryRec_* library = nullptr;
    bool libraryFailureReported = false;
    std::string basePath;
    std::map<std::string, FontData> fonts;
};

} // namespace KV
