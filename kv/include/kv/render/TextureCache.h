// Textures by file name, each loaded once on its first request and kept. The
// name is the key exactly as given ("Resources\KV\Blank.png"), compared byte for
// byte; it is opened relative to the base folder. ".bmp" and ".dds" (lower case
// only) go through the engine's own readers, every other name through stb_image.
#pragma once

#include "kv/render/Texture.h"

#include "kv/render/TextureImage.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <unordered_map>
#include <unordered_set>
#include <future>
#include <optional>
#include <utility>
#include <vector>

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

    // Reads and decodes the named files on worker threads, so that a later
    // GetOrLoad of the same name only uploads (on the thread of the GL
    // context, as always). Start-up uses it to decode its pictures while the
    // window and the driver come up. Names cached or already asked for are
    // skipped. What GetOrLoad reports and caches is the same either way.
    void Prefetch(const std::vector<std::string>& names);

    // Deletes the named texture (and drops a decode asked for ahead); a later
    // GetOrLoad loads it again. False when it was not cached. Call while the
    // GL context is current.
    bool Remove(const std::string& name);

    // Deletes every texture; call while the GL context is current.
    void Clear();
    std::size_t Size() const { return entries.size(); }
    // Advances whenever a texture is made or deleted (GL may hand a deleted
    // texture's name to the next one).
    std::uint64_t GetChangeCount() const { return changes; }

    // The text after the last '.', or the whole name when it has none.
    static std::string_view GetFileExtension(std::string_view name);

private:
    // A file read and decoded, or why not.
    struct Decoded {
        std::optional<TextureImage> image;
        std::string path;
        std::string error;
        bool opened = false;
    };
    static Decoded Decode(const std::string& basePath, const std::string& name);

    std::unordered_map<std::string, Texture> entries;
    std::unordered_map<std::string, std::future<Decoded>> prefetched;
    std::vector<std::future<void>> workers;
    std::unordered_set<std::string> reported; // names whose failure was printed
    std::string basePath;
    std::uint64_t changes = 0;
};

} // namespace KV
