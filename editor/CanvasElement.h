// One ImGui window of a canvas: placed and sized in fractions of the display
// plus pixel offsets.
#pragma once

#include <cstdint>
#include <string>

namespace Engine {

struct CanvasElement
{
    std::string name;          // the ImGui window's name and the element's key
    bool closable = false;     // the window's close button closes the whole canvas
    std::int32_t flags = 0;    // ImGuiWindowFlags
    float position[2] = {0.0f, 0.0f};       // fractions of the display width and height
    float size[2] = {0.0f, 0.0f};           // fractions of the display width and height
    float positionOffset[2] = {0.0f, 0.0f}; // pixels
    float sizeOffset[2] = {0.0f, 0.0f};     // pixels
};

} // namespace Engine
