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
        // One read of the whole file: pictures are megabytes, and a byte-wise
        // copy of them was a visible part of start-up.
        std::vector<std::uint8_t> bytes;
        const std::uintmax_t size = std::filesystem::file_size(nativePath, error);
        if (!error && size > 0) {
            bytes.resize(static_cast<std::size_t>(size));
            in.read(reinterpret_cast<char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
            bytes.resize(static_cast<std::size_t>(in.gcount()));
        }
        // The file may have grown since its size was taken: keep the rest too.
        char more[4096];
        while (in.good() && in.read(more, sizeof more).gcount() > 0)
            bytes.insert(bytes.end(), more, more + in.gcount());
        if (in.bad())
            return std::nullopt;
        return bytes;
    } catch (const std::exception&) {
        return std::nullopt;
    }
}

} // namespace KV
