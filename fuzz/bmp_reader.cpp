// Feeds arbitrary bytes to the BMP reader: it must refuse or read, never read
// past the input. An accepted image must describe exactly the bytes it holds.
#include "FuzzSetup.h"
#include "kv/render/ImageReaders.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    std::string error;
    const auto image = KV::ReadBmp({data, size}, error);
    if (image) {
        const std::size_t expected = static_cast<std::size_t>(image->width) * image->height * 3;
        if (image->pixels.size() != expected || image->levels.size() != 1 || image->levels[0].size != expected)
            std::abort();
    } else if (error.empty()) {
        std::abort();
    }
    return 0;
}
