#pragma once

#include <cstdint>

namespace platform::sound
{
    // How a sound is created and played. Flags combine with `|`; the values are
    // the ones the engine stores in its fields, so keep them stable.
    using Mode = std::uint32_t;

    // Decoded whole into memory at load time, played once.
    inline constexpr Mode ModeDefault = 0;
    // Playback wraps from the last frame back to the first, without a gap.
    inline constexpr Mode ModeLoopNormal = 2;
    // Decoded in blocks while it plays instead of at load time (long songs).
    // A streamed sound plays on one channel at a time.
    inline constexpr Mode ModeCreateStream = 128;
}
