#include "platform/Files.h"

#include <algorithm>
#include <filesystem>
#include <system_error>

namespace fs = std::filesystem;

namespace platform {

std::string ExecutablePath()
{
    std::error_code error;
    fs::path path = fs::read_symlink("/proc/self/exe", error);
    return error ? std::string() : path.string();
}

std::string ExecutableFolder()
{
    const std::string path = ExecutablePath();
    const std::size_t slash = path.find_last_of('/');
    return slash == std::string::npos ? std::string() : path.substr(0, slash);
}

std::string NativePath(std::string path)
{
    std::replace(path.begin(), path.end(), '\\', '/');
    return path;
}

std::vector<std::string> ListDirectory(const std::string& folder)
{
    std::string native = NativePath(folder);
    if (!native.empty() && native.back() == '*')
        native.pop_back();
    const fs::path path = native.empty() ? fs::path(".") : fs::path(native);

    std::vector<std::string> names;
    std::error_code error;
    fs::directory_iterator it(path, error);
    if (error)
        return names;
    // Increment with an error code: a folder that vanishes half-way through
    // must end the listing, not throw.
    for (const fs::directory_iterator end; it != end; it.increment(error)) {
        if (error)
            break;
        names.push_back(it->path().filename().string());
    }
    std::sort(names.begin(), names.end());
    return names;
}

bool FileExists(const std::string& path)
{
    std::error_code error;
    return fs::exists(NativePath(path), error);
}

bool IsDirectory(const std::string& path)
{
    std::error_code error;
    return fs::is_directory(NativePath(path), error);
}

} // namespace platform
