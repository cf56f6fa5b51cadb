#include "kv/render/TextureCache.h"

#include "kv/render/ImageReaders.h"
#include "kv/render/ResourcePath.h"

#include <iostream>

namespace KV {

TextureCache::TextureCache() : basePath(ExecutableBasePath()) {}

TextureCache::TextureCache(std::string baseFolder) : basePath(std::move(baseFolder)) {
    if (!basePath.empty() && basePath.back() != '/')
        basePath += '/';
}

std::string_view TextureCache::GetFileExtension(std::string_view name) {
    const std::size_t dot = name.rfind('.');
    return dot == std::string_view::npos ? name : name.substr(dot + 1);
}

Texture* TextureCache::GetOrLoad(const std::string& name) {
    if (const auto found = entries.find(name); found != entries.end())
        return &found->second;

    const std::string path = ResolveResourcePath(basePath, name);
    const auto file = ReadWholeFile(path);
    if (!file) {
        if (reported.insert(name).second)
            std::cout << "Texture \"" << name << "\" cannot be opened (" << path << ")\n";
        return nullptr;
    }

    const std::string_view extension = GetFileExtension(name);
    std::string error;
    std::optional<TextureImage> image;
    if (extension == "bmp")
        image = ReadBmp(*file, error);
    else if (extension == "dds")
        image = ReadDds(*file, error);
    else
        image = DecodeImage(*file, error);
    if (!image) {
        if (reported.insert(name).second)
            std::cout << "Texture \"" << name << "\" not loaded: " << error << '\n';
        return nullptr;
    }

    ++changes;
    Texture& texture = entries.try_emplace(name).first->second;
    texture.Upload(*image);
    return &texture;
}

void TextureCache::Clear() {
    if (!entries.empty())
        ++changes;
    entries.clear();
    reported.clear();
}

} // namespace KV
