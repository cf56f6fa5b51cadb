// Textures by file name, each loaded once on its first request and kept. The
// name is the key exactly as given ("Resources\KV\Blank.png"), compared byte for
// byte; it is opened relative to the base folder. ".bmp" and ".dds" (lower case
// only) go through the engine's own readers, every other name through stb_image.
#pragma once

#include "kv/render/Texture.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <unordered_map>
#include <unordered_set>

namespace KV {

class TextureCache {
public:
    TextureCache(); // base folder: the executable's
    explicit TextureCache(std::string baseFolder);

    // The cached texture, loading it first when needed; null when the file is
    // missing or broken (nothing is kept, so a later request tries again). The
    // first failure of a name prints one line saying why; later ones of the
    // same name are quiet, so a texture drawn every frame does not flood.
    Texture* GetOrLoad(const std::string& name);

    // Deletes every texture; call while the GL context is current.
    void Clear();
    std::size_t Size() const { return entries.size(); }
    // Advances whenever a texture is made or deleted (GL may hand a deleted
    // texture's name to the next one).
    std::uint64_t GetChangeCount() const { return changes; }

    // The text after the last '.', or the whole name when it has none.
    static std::string_view GetFileExtension(std::string_view name);

private:
    std::unordered_map<std::string, Texture> entries;
    std::unordered_set<std::string> reported; // names whose failure was printed
    std::string basePath;
    std::uint64_t changes = 0;
};

} // namespace KV
