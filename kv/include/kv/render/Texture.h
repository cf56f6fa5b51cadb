// One OpenGL 2D texture. Owns its texture name: destroying or releasing the
// record deletes it, so it must happen while the GL context is current.
#pragma once

#include "kv/render/TextureImage.h"

#include <cstdint>

namespace KV {

class Texture {
public:
    Texture(); // generates the texture name
    ~Texture();
    Texture(Texture&& other) noexcept;
    Texture& operator=(Texture&& other) noexcept;
    Texture(const Texture&) = delete;
    Texture& operator=(const Texture&) = delete;

    // Uploads every level of the image, clamped to the edge with linear
    // filtering; the texture is left unbound. Rows are read tightly packed.
    void Upload(const TextureImage& image);

    void Bind() const;
    // Deletes the texture name now; the record then holds none.
    void Release();

    std::uint32_t GetId() const { return id; }
    int GetWidth() const { return width; }
    int GetHeight() const { return height; }

private:
    std::uint32_t id = 0;
    int width = 0;
    int height = 0;
};

} // namespace KV
