/*
 * Gives each texel format its block size in bytes: 8 for Dxt1, 16 for Dxt3 and Dxt5, and 0 for
 * uncompressed formats, which is what IsBlockCompressed tests.
 */
#include "kv/render/TextureImage.h"

namespace KV {

bool IsBlockCompressed(TexelFormat format) {
    return BlockSize(format) != 0;
}

std::uint32_t BlockSize(TexelFormat format) {
    switch (format) {
    case TexelFormat::Dxt1:
        return 8;
    case TexelFormat::Dxt3:
    case TexelFormat::Dxt5:
        return 16;
    case TexelFormat::Bgr8:
    case TexelFormat::Rgba8:
        break;
    }
    return 0;
}

} // namespace KV
