// Replays inputs through a fuzz target without libFuzzer: every file named on
// the command line, and every file under every folder named, goes to
// LLVMFuzzerTestOneInput once, in path order. The sanitizer build's tests run
// each target's seed corpus through it, so a crash or a sanitizer report on a
// seed fails the suites just as it would stop the fuzzer. Arguments starting
// with '-' are the fuzzer's options and are skipped.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <string_view>
#include <system_error>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size);
// Defined by the targets that set up their run; libFuzzer calls it the same way.
extern "C" __attribute__((weak)) int LLVMFuzzerInitialize(int* argc, char*** argv);

// A reader that sizes a buffer from a length its input claims must not ask for
// gigabytes: past 512 MB AddressSanitizer reports allocation-size-too-big and
// the replay stops, where otherwise the request would succeed and the seed pass.
// ASAN_OPTIONS from the environment are read after these and still apply.
#if defined(__SANITIZE_ADDRESS__)
#define TESSARIL_REPLAY_ASAN 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define TESSARIL_REPLAY_ASAN 1
#endif
#endif
#ifdef TESSARIL_REPLAY_ASAN
extern "C" const char* __asan_default_options()
{
    return "max_allocation_size_mb=512";
}
#endif

namespace {

// The files to replay, or false when a path named does not exist.
bool Collect(const std::filesystem::path& path, std::vector<std::filesystem::path>& files)
{
    std::error_code error;
    if (std::filesystem::is_directory(path, error)) {
        for (const auto& entry : std::filesystem::recursive_directory_iterator(path, error))
            if (entry.is_regular_file())
                files.push_back(entry.path());
        return !error;
    }
    if (std::filesystem::is_regular_file(path, error)) {
        files.push_back(path);
        return true;
    }
    return false;
}

} // namespace

int main(int argc, char** argv)
{
    if (LLVMFuzzerInitialize)
        LLVMFuzzerInitialize(&argc, &argv);

    std::vector<std::filesystem::path> files;
    for (int i = 1; i < argc; ++i) {
        if (std::string_view(argv[i]).starts_with("-"))
            continue;
        if (!Collect(argv[i], files)) {
            std::cerr << "replay: cannot read \"" << argv[i] << "\"\n";
            return 1;
        }
    }
    std::sort(files.begin(), files.end());

    for (const std::filesystem::path& file : files) {
        // Exactly the input's size, so that a read past its end is caught by
        // the address checks as it would be in the fuzzer's own buffer.
        std::error_code error;
        const auto size = std::filesystem::file_size(file, error);
        std::vector<std::uint8_t> input(error ? 0 : size);
        std::ifstream in(file, std::ios::binary);
        if (error || !in.read(reinterpret_cast<char*>(input.data()), static_cast<std::streamsize>(input.size()))) {
            std::cerr << "replay: cannot read \"" << file.string() << "\"\n";
            return 1;
        }
        LLVMFuzzerTestOneInput(input.data(), input.size());
    }
    std::cerr << "replay: " << files.size() << " inputs\n";
    return 0;
}
