// A named, ordered list of frames, optionally looping. A plain value: copying a
// clip copies its frames. A default clip has an empty name, does not loop and
// holds no frames.
#pragma once

#include "kv/core/BoundedCopy.h"
#include "kv/sprite/SpriteFrame.h"

#include <cstddef>
#include <cstring>
#include <string_view>
#include <vector>

namespace KV {

struct SpriteClip {
    static constexpr std::size_t NameSize = 256;

    char name[NameSize] = {}; // compared byte for byte with a component's current clip
    bool loop = false;
    std::vector<SpriteFrame> frames;

    // Cut to 255 characters.
    void SetName(std::string_view text) { CopyBounded(name, text); }
    // The first byte is checked first: most clips of a sheet differ there, and
    // the frame step compares every clip's name every step.
    bool HasName(const char* other) const {
        return name[0] == other[0] && std::strncmp(name, other, NameSize) == 0;
    }

    friend bool operator==(const SpriteClip& a, const SpriteClip& b) {
        return std::strncmp(a.name, b.name, NameSize) == 0 && a.loop == b.loop && a.frames == b.frames;
    }
};

} // namespace KV
