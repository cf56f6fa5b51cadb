// Pixels read back from the window for the drawing tests: kept as GL hands
// them over, four bytes a pixel with the bottom row first, looked up in the
// window's own coordinates and written as PNG files to look at.
#pragma once

#include <GL/glew.h>
#include <stb/stb_image_write.h>

#include <array>
#include <cstddef>
#include <string>
#include <vector>

namespace KV::test {

struct FramePixels {
    int width = 0;
    int height = 0;
    std::vector<unsigned char> rgba; // the bottom row first

    // Reads the width x height pixels at the bottom left of the read buffer.
    void Read(int readWidth, int readHeight)
    {
        width = readWidth;
        height = readHeight;
        rgba.assign(static_cast<std::size_t>(width) * static_cast<std::size_t>(height) * 4u, 0);
        glPixelStorei(GL_PACK_ALIGNMENT, 1);
        glReadPixels(0, 0, width, height, GL_RGBA, GL_UNSIGNED_BYTE, rgba.data());
    }

    // The red, green, blue and alpha of a pixel counted from the top left.
    std::array<int, 4> At(int x, int y) const
    {
        const std::size_t at =
            (static_cast<std::size_t>(height - 1 - y) * static_cast<std::size_t>(width) + static_cast<std::size_t>(x)) *
            4u;
        return {rgba[at], rgba[at + 1], rgba[at + 2], rgba[at + 3]};
    }

    // Writes the pixels as a PNG file, the top row first as picture files keep
    // them; false when nothing was read or the file could not be written.
    bool Save(const std::string& file) const
    {
        if (rgba.empty())
            return false;
        // The writer's flip is one setting for the whole program: on for
        // this file, off again for whoever writes next.
        stbi_flip_vertically_on_write(1);
        const bool written = stbi_write_png(file.c_str(), width, height, 4, rgba.data(), width * 4) != 0;
        stbi_flip_vertically_on_write(0);
        return written;
    }
};

} // namespace KV::test
