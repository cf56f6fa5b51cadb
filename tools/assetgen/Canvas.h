#pragma once
// A floating-point RGBA picture with anti-aliased shape filling. Shapes are given
// as signed distance functions (negative inside), so every primitive gets the
// same smooth edge and the same optional darker rim.
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <vector>

namespace assetgen {

struct Color {
    float r = 0, g = 0, b = 0, a = 0;
};

constexpr Color Rgb(int hex, float alpha = 1.0f) {
    return Color{((hex >> 16) & 0xff) / 255.0f, ((hex >> 8) & 0xff) / 255.0f, (hex & 0xff) / 255.0f, alpha};
}
Color Mix(Color a, Color b, float t);
Color Shade(Color c, float factor);  // < 1 darkens, > 1 lightens towards white
Color WithAlpha(Color c, float alpha);

struct Vec {
    float x = 0, y = 0;
};
inline Vec operator+(Vec a, Vec b) { return {a.x + b.x, a.y + b.y}; }
inline Vec operator-(Vec a, Vec b) { return {a.x - b.x, a.y - b.y}; }
inline Vec operator*(Vec a, float s) { return {a.x * s, a.y * s}; }
inline float Dot(Vec a, Vec b) { return a.x * b.x + a.y * b.y; }
inline float Length(Vec a) { return std::sqrt(Dot(a, a)); }
// Direction measured from straight down, positive angles turning towards +x (degrees).
Vec FromDown(float degrees);
Vec Rotate(Vec v, float degrees);

// 8-bit straight-alpha RGBA, top row first: what the files store.
struct Image {
    int width = 0, height = 0;
    std::vector<std::uint8_t> rgba;
};

struct Box {
    float x0, y0, x1, y1;
};

class Canvas {
public:
    Canvas() = default;
    Canvas(int width, int height);
    // A width x height drawing area with `pad` spare pixels on every side, so
    // that shapes reaching past the area's edges are kept rather than cut (the
    // sheet painters then fit each sheet's figures inside its cells). Drawing
    // coordinates are those of the area: (0, 0) is its top-left corner.
    Canvas(int width, int height, int pad);

    int Width() const { return width_ - 2 * pad_; }
    int Height() const { return height_ - 2 * pad_; }
    int Pad() const { return pad_; }

    // Fills where sdf(x, y) < 0 with paint(x, y); a rim of rimWidth pixels along
    // the edge takes the rim colour.
    template <class Sdf, class Paint>
    void Fill(Box bounds, Sdf&& sdf, Paint&& paint, Color rim = {}, float rimWidth = 0.0f) {
        const int x0 = std::max(0, int(std::floor(bounds.x0)) + pad_ - 1);
        const int y0 = std::max(0, int(std::floor(bounds.y0)) + pad_ - 1);
        const int x1 = std::min(width_ - 1, int(std::ceil(bounds.x1)) + pad_ + 1);
        const int y1 = std::min(height_ - 1, int(std::ceil(bounds.y1)) + pad_ + 1);
        for (int y = y0; y <= y1; ++y) {
            for (int x = x0; x <= x1; ++x) {
                const float px = x + 0.5f - pad_, py = y + 0.5f - pad_;
                const float d = sdf(px, py);
                const float cover = std::clamp(0.5f - d, 0.0f, 1.0f);
                if (cover <= 0.0f) continue;
                Color c = paint(px, py);
                if (rimWidth > 0.0f) {
                    const float t = std::clamp(d + rimWidth + 0.5f, 0.0f, 1.0f);
                    c = Mix(c, Color{rim.r, rim.g, rim.b, c.a * rim.a}, t);
                }
                Blend(x, y, c, cover);
            }
        }
    }
    template <class Sdf>
    void Fill(Box bounds, Sdf&& sdf, Color color, Color rim = {}, float rimWidth = 0.0f) {
        Fill(bounds, sdf, [color](float, float) { return color; }, rim, rimWidth);
    }

    // Pixel access, in pixels of the whole canvas (padding included).
    void Blend(int x, int y, Color c, float coverage);
    Color At(int x, int y) const;  // straight alpha
    void Set(int x, int y, Color c);
    void Clear(Color c);

    // Draws another canvas on this one at (x, y), optionally mirrored left-right.
    void Draw(const Canvas& src, int x, int y, bool mirror = false, float alpha = 1.0f);
    // Draws src scaled to the rectangle (bilinear, for thumbnails).
    void DrawScaled(const Canvas& src, float x, float y, float w, float h);
    // A dark outline around everything drawn so far (alpha dilated by radius).
    void Outline(float radius, Color color);

    // The smallest box, in drawing coordinates, holding every pixel that is not
    // fully transparent once stored in 8 bits; empty (x0 > x1) when nothing is.
    Box OpaqueBounds() const;
    // This canvas's drawing area resampled into a w x h canvas: a drawing point p
    // lands at anchor + (p - anchor) * scale + shift.
    Canvas Transformed(int w, int h, float scale, Vec anchor, Vec shift) const;

    std::vector<std::uint8_t> ToRgba8() const;
    Image ToImage() const { return Image{width_, height_, ToRgba8()}; }
    // Copies this canvas into image at (x, y), replacing what is there.
    void PasteInto(Image& image, int x, int y, bool mirror = false) const;
    // A canvas holding the rectangle (x, y, w, h) of an image.
    static Canvas FromImage(const Image& image, int x, int y, int w, int h);
    // The rectangle (x, y, w, h) of an image box-filtered down to tw x th.
    static Canvas Shrink(const Image& image, int x, int y, int w, int h, int tw, int th);

private:
    int width_ = 0, height_ = 0;  // in pixels, padding included
    int pad_ = 0;
    std::vector<float> px_;  // premultiplied RGBA
};

// Where a sheet's frames go in their cells: one scale about `anchor` (below 1
// only when the content is larger than a cell) and one shift, the same for every
// frame of the sheet, so the figure never jumps between frames, and `content`
// (the union of the frames' opaque boxes) ends up `margin` pixels inside a
// w x h cell. A shift is whole pixels when nothing is scaled, so frames stay sharp.
struct Fit {
    float scale = 1.0f;
    Vec shift;
};
Fit FitInside(Box content, int w, int h, float margin, Vec anchor);
Box Union(Box a, Box b);

// Shapes (signed distances). All coordinates in pixels, y down.
float SdCircle(float x, float y, Vec c, float r);
float SdEllipse(float x, float y, Vec c, float rx, float ry);
float SdSegment(float x, float y, Vec a, Vec b, float ra, float rb);
float SdRoundBox(float x, float y, Vec centre, Vec half, float radius, float angleDeg = 0.0f);
float SdPolygon(float x, float y, const std::vector<Vec>& pts);

// Convenience drawers built on Fill.
void Circle(Canvas& c, Vec centre, float r, Color fill, Color rim = {}, float rimWidth = 0.0f);
void Ellipse(Canvas& c, Vec centre, float rx, float ry, Color fill, Color rim = {}, float rimWidth = 0.0f);
void Limb(Canvas& c, Vec a, Vec b, float ra, float rb, Color fill, Color rim = {}, float rimWidth = 0.0f);
void RoundRect(Canvas& c, float x, float y, float w, float h, float radius, Color fill, Color rim = {},
               float rimWidth = 0.0f);
void RoundRectGradient(Canvas& c, float x, float y, float w, float h, float radius, Color top, Color bottom,
                       Color rim = {}, float rimWidth = 0.0f);
void Polygon(Canvas& c, const std::vector<Vec>& pts, Color fill, Color rim = {}, float rimWidth = 0.0f);
void Ring(Canvas& c, Vec centre, float r, float width, Color color);
void Arc(Canvas& c, Vec centre, float r, float width, float fromDeg, float toDeg, Color color);
void Glow(Canvas& c, Vec centre, float r, Color color);  // soft radial falloff
void VerticalGradient(Canvas& c, Color top, Color bottom);
void Star(Canvas& c, Vec centre, float outer, float inner, int points, float rotDeg, Color fill, Color rim = {},
          float rimWidth = 0.0f);

// A deterministic hash in [0, 1): the only source of "randomness" in the art.
float Hash(std::uint32_t a, std::uint32_t b = 0, std::uint32_t c = 0);

}  // namespace assetgen
