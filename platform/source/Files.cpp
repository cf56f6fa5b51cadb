#include "platform/Files.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <system_error>

#include <unistd.h>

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

bool IsSymbolicLink(const std::string& path)
{
    std::error_code error;
    return fs::is_symlink(NativePath(path), error);
}

FileRead ReadFileText(const std::string& path, std::string& text)
{
    text.clear();
    const std::string native = NativePath(path);
    std::error_code error;
    const fs::file_status status = fs::status(native, error);
    if (status.type() == fs::file_type::not_found)
        return FileRead::Missing;
    if (status.type() == fs::file_type::directory)
        return FileRead::Folder;
    // Opening a folder "succeeds" on Linux and reading it fails, so the checks
    // above come first; a stream that cannot open or read the rest says why.
    std::ifstream in(native, std::ios::binary);
    if (!in.is_open())
        return FileRead::Unreadable;
    // Block reads, not a stream-buffer iterator: the file buffer throws when
    // the system's read fails (EIO), and only the stream's own reads turn
    // that into its bad state.
    char block[16384];
    while (in.read(block, sizeof block), in.gcount() > 0)
        text.append(block, static_cast<std::size_t>(in.gcount()));
    if (in.bad()) {
        text.clear();
        return FileRead::Unreadable;
    }
    return FileRead::Read;
}

bool ReplaceFileText(const std::string& path, const std::string& text)
{
    const std::string native = NativePath(path);
    // The process id keeps two programs sharing a folder off each other's
    // temporary file; the rename then decides which whole file stays.
    const std::string temporary = native + ".tmp" + std::to_string(::getpid());
    {
        std::ofstream out(temporary, std::ios::binary | std::ios::trunc);
        out.write(text.data(), static_cast<std::streamsize>(text.size()));
        out.close();
        if (!out) {
            std::error_code ignored;
            fs::remove(temporary, ignored);
            return false;
        }
    }
    std::error_code error;
    fs::rename(temporary, native, error);
    if (error) {
        fs::remove(temporary, error);
        return false;
    }
    return true;
}

const char* DescribeFileRead(FileRead result)
{
    switch (result) {
    case FileRead::Read:
        return "was read";
    case FileRead::Missing:
        return "does not exist";
    case FileRead::Folder:
        return "is a folder, not a file";
    case FileRead::Unreadable:
        break;
    }
    return "cannot be read";
}

bool MakeProgramFolderCurrent()
{
    const std::string folder = ExecutableFolder();
    if (folder.empty())
        return false;
    std::error_code error;
    fs::current_path(folder, error);
    return !error;
}

} // namespace platform
