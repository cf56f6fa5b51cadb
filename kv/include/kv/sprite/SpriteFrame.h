// One frame of a sprite clip: how long it stays on screen and which rectangle of
// the entity's texture it shows, in normalised texture units (0 to 1 across the
// texture, Y = 0 at the first row of the sheet). A negative Width mirrors the
// image; the mirrored frame then has its X on the cell's right edge. The four
// values X, Y, Width, Height reach the sprite shader unchanged as "src".
#pragma once

namespace KV {

struct SpriteFrame {
    float Delay = 0.0f; // game seconds before the next frame
    float X = 0.0f;
    float Y = 0.0f;
    float Width = 0.0f;
    float Height = 0.0f;

    friend bool operator==(const SpriteFrame&, const SpriteFrame&) = default;
};

} // namespace KV
