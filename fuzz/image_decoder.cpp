// Feeds arbitrary bytes to the decoder of every picture format that is not BMP
// or DDS (PNG, JPEG, TGA, ...): it must refuse with a reason or give an image
// within the size limit whose pixels are exactly its RGBA texels, and never
// read past the input nor allocate for a size it then refuses.
#include "FuzzSetup.h"
#include "kv/render/ImageReaders.h"

#include <stb_image.h>

#include <cstddef>
#include <cstdint>
#include <string>

// stb_image pads a short file with zeros, so a few bytes that claim a picture
// of many megapixels decode for seconds: such claims are passed over (only
// the header is read), so that the run spends its time on the readers. A
// JPEG (first byte FF) always goes to the decoder: its header is read only
// after the decoder's own checks of the file.
constexpr long MaxFuzzedPixels = 2048L * 2048L;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    int width = 0;
    int height = 0;
    int channels = 0;
    if (size > 0 && size <= 0x7fffffff && data[0] != 0xFF &&
        stbi_info_from_memory(data, static_cast<int>(size), &width, &height, &channels) &&
        static_cast<long>(width) * height > MaxFuzzedPixels)
        return 0;
    std::string error;
    const auto image = KV::DecodeImage({data, size}, error);
    if (image) {
        if (image->width < 1 || image->height < 1 || image->width > KV::MaxTextureDimension ||
            image->height > KV::MaxTextureDimension)
            __builtin_trap();
        const std::size_t expected = static_cast<std::size_t>(image->width) * image->height * 4;
        if (image->pixels.size() != expected || image->levels.size() != 1 || image->levels[0].size != expected ||
            image->levels[0].offset != 0)
            __builtin_trap();
    } else if (error.empty()) {
        __builtin_trap();
    }
    return 0;
}
