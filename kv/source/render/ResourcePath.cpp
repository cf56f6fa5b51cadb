#include "kv/render/ResourcePath.h"

#include "platform/Files.h"

#include <exception>
#include <filesystem>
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
    // A folder opens as a stream on Linux and throws once read: an empty asset
    // name resolves to the executable's folder itself.
    std::error_code error;
    if (!std::filesystem::is_regular_file(nativePath, error))
        return std::nullopt;
    try {
        std::ifstream in(nativePath, std::ios::binary);
        if (!in)
            return std::nullopt;
        std::vector<std::uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        if (in.bad())
            return std::nullopt;
        return bytes;
    } catch (const std::exception&) {
        return std::nullopt;
    }
}

} // namespace KV
