#include "kv/render/ResourcePath.h"

#include "platform/Files.h"

#include <fstream>
#include <iterator>

namespace KV {

std::string ExecutableBasePath() {
    std::string folder = platform::ExecutableFolder();
    if (!folder.empty() && folder.back() != '/')
        folder += '/';
    return folder;
}

std::string ResolveResourcePath(const std::string& base, std::string_view name) {
    return base + platform::NativePath(std::string(name));
}

std::optional<std::vector<std::uint8_t>> ReadWholeFile(const std::string& nativePath) {
    std::ifstream in(nativePath, std::ios::binary);
    if (!in)
        return std::nullopt;
    std::vector<std::uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    if (in.bad())
        return std::nullopt;
    return bytes;
}

} // namespace KV
