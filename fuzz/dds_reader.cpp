// Feeds arbitrary bytes to the DDS reader: it must refuse or read, never read
// past the input. Every level of an accepted image must lie inside its pixels.
#include "FuzzSetup.h"
#include "kv/render/ImageReaders.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    std::string error;
    const auto image = KV::ReadDds({data, size}, error);
    if (image) {
        if (image->levels.empty())
            std::abort();
        std::size_t end = 0;
        for (const auto& level : image->levels) {
            if (level.offset != end || level.width < 1 || level.height < 1)
                std::abort();
            end += level.size;
        }
        if (end != image->pixels.size())
            std::abort();
    } else if (error.empty()) {
        std::abort();
    }
    return 0;
}
