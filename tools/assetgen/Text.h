#pragma once
// Labels drawn with FreeType into a Canvas.
#include <memory>
#include <string>
#include <string_view>

#include "Canvas.h"

namespace assetgen {

enum class Align { Left, Centre, Right };

class TextFace {
public:
    explicit TextFace(std::string_view fontFile);
    ~TextFace();
    TextFace(const TextFace&) = delete;
    TextFace& operator=(const TextFace&) = delete;

    // Width in pixels of one line at the given pixel height.
    float Measure(std::string_view text, int pixelSize) const;
    // Draws lines separated by '\n'; y is the baseline of the first line. An
    // outline wider than zero is drawn under the letters for contrast.
    void Draw(Canvas& canvas, std::string_view text, float x, float y, int pixelSize, Color color,
              Align align = Align::Left, float outline = 0.0f, Color outlineColor = Rgb(0x000000)) const;
    // The largest size (up to maxSize) at which one line fits in width.
    int FitSize(std::string_view text, float width, int maxSize) const;

private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

// The faces every painter shares; loaded once.
const TextFace& LabelFace();
const TextFace& TitleFace();

}  // namespace assetgen
