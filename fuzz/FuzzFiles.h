// A folder of the fuzz target's own for the files it reads from disk, shared by
// the targets whose readers take a path rather than bytes.
#pragma once

#include <cstddef>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <system_error>

#include <stdlib.h>

namespace fuzzing {

// A folder of its own for this process, so that parallel runs do not meet;
// removed with its files when the run ends.
inline const std::string& Folder()
{
    static const std::string folder = [] {
        char name[] = "/dev/shm/tessaril_fuzz_XXXXXX";
        char fallback[] = "/tmp/tessaril_fuzz_XXXXXX";
        const char* made = ::mkdtemp(name);
        if (made == nullptr)
            made = ::mkdtemp(fallback);
        if (made == nullptr)
            std::abort();
        return std::string(made);
    }();
    static const int removal = std::atexit([] {
        std::error_code error;
        std::filesystem::remove_all(Folder(), error);
    });
    (void)removal;
    return folder;
}

inline void WriteFile(const std::string& path, const char* data, std::size_t size)
{
    std::ofstream file(path, std::ios::out | std::ios::trunc | std::ios::binary);
    file.write(data, static_cast<std::streamsize>(size));
    if (!file)
        std::abort();
}

} // namespace fuzzing
