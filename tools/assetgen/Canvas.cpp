/*
 * A floating-point RGBA canvas that stores premultiplied colour, with colour helpers,
 * signed-distance functions for simple shapes and wrappers that draw those shapes through
 * Canvas::Fill. Blend, Draw, DrawScaled and Outline composite source-over into the stored values,
 * while At and ToRgba8 divide alpha back out to give straight colour. A padded canvas keeps a
 * border around the drawing area: OpaqueBounds measures the visible extent in unpadded
 * coordinates, FitInside turns it into a scale and shift for a target size, and Transformed
 * resamples with them. FromImage, Shrink, ToRgba8 and PasteInto move pixels to and from 8-bit
 * Image buffers, and Hash yields repeatable values in [0, 1).
 */
#include "Canvas.h"

#include "Math.h"

#include <numbers>

namespace assetgen {

namespace {
// Degrees-to-radians factor applied to every angle argument in this file.
constexpr float kDeg = std::numbers::pi_v<float> / 180.0f;
}

// Plain linear interpolation of all four channels, alpha included; t is not clamped, so values
// outside [0, 1] extrapolate.
Color Mix(Color a, Color b, float t) {
    return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t, a.a + (b.a - a.a) * t};
}

// Factors up to 1 darken by scaling RGB. Above 1, each channel moves toward white by factor - 1,
// capped at 1: factor 1.25 takes 0.4 to 0.4 + 0.6 * 0.25 = 0.55, and any factor of 2 or more gives
// white. Alpha is kept.
Color Shade(Color c, float factor) {
    if (factor <= 1.0f) return {c.r * factor, c.g * factor, c.b * factor, c.a};
    const float t = std::min(factor - 1.0f, 1.0f);
    return {c.r + (1 - c.r) * t, c.g + (1 - c.g) * t, c.b + (1 - c.b) * t, c.a};
}

Color WithAlpha(Color c, float alpha) { return {c.r, c.g, c.b, alpha}; }

// Unit vector measured from +y: 0 degrees gives (0, 1) and 90 gives (1, 0).
Vec FromDown(float degrees) { return {math::Sin(degrees * kDeg), math::Cos(degrees * kDeg)}; }

// Standard 2D rotation; (1, 0) turned by 90 degrees becomes (0, 1).
Vec Rotate(Vec v, float degrees) {
    const float s = math::Sin(degrees * kDeg), c = math::Cos(degrees * kDeg);
    return {v.x * c - v.y * s, v.x * s + v.y * c};
}

// Four floats per pixel, row-major, all zero, so a new canvas is fully transparent.
Canvas::Canvas(int width, int height) : width_(width), height_(height), px_(std::size_t(width) * height * 4, 0.0f) {}

// The border adds pad on every side; pad_ is set after delegating so that OpaqueBounds and
// Transformed can offset drawing coordinates by it.
Canvas::Canvas(int width, int height, int pad) : Canvas(width + 2 * pad, height + 2 * pad) { pad_ = pad; }

Box Canvas::OpaqueBounds() const {
    // Starts inverted, so a canvas with no visible pixel returns x0 > x1, which FitInside treats
    // as empty.
    Box b{1e9f, 1e9f, -1e9f, -1e9f};
    for (int y = 0; y < height_; ++y)
        for (int x = 0; x < width_; ++x) {
            // What rounds to alpha 0 in the stored file is transparent.
            if (px_[(std::size_t(y) * width_ + x) * 4 + 3] * 255.0f < 0.5f) continue;
            // Half-open box in unpadded coordinates: pixel x covers [x - pad_, x - pad_ + 1).
            b.x0 = std::min(b.x0, float(x - pad_));
            b.y0 = std::min(b.y0, float(y - pad_));
            b.x1 = std::max(b.x1, float(x - pad_ + 1));
            b.y1 = std::max(b.y1, float(y - pad_ + 1));
        }
    return b;
}

// An inverted (empty) box never wins a min or max against a real one, so a union with it returns
// the other box.
Box Union(Box a, Box b) {
    return {std::min(a.x0, b.x0), std::min(a.y0, b.y0), std::max(a.x1, b.x1), std::max(a.y1, b.y1)};
}

// Scale only ever shrinks, about the anchor: content 200 wide with w = 128 and margin 4 has room
// 120, giving scale 0.6. A shift then pushes the scaled box inside the margins, with the low edge
// checked first. When no scaling was needed, the shift is rounded away from zero to whole pixels,
// so Transformed samples exact pixel centres and unscaled art stays sharp.
Fit FitInside(Box content, int w, int h, float margin, Vec anchor) {
    Fit fit;
    // Empty content gets Fit's default scale and shift.
    if (content.x0 > content.x1 || content.y0 > content.y1) return fit;
    const float room[2] = {w - 2 * margin, h - 2 * margin};
    const float size[2] = {content.x1 - content.x0, content.y1 - content.y0};
    for (int axis = 0; axis < 2; ++axis)
        if (size[axis] > room[axis]) fit.scale = std::min(fit.scale, room[axis] / size[axis]);
    const float lo[2] = {anchor.x + (content.x0 - anchor.x) * fit.scale, anchor.y + (content.y0 - anchor.y) * fit.scale};
    const float hi[2] = {anchor.x + (content.x1 - anchor.x) * fit.scale, anchor.y + (content.y1 - anchor.y) * fit.scale};
    const float limit[2] = {float(w), float(h)};
    float shift[2] = {0, 0};
    for (int axis = 0; axis < 2; ++axis) {
        if (lo[axis] < margin) shift[axis] = margin - lo[axis];
        else if (hi[axis] > limit[axis] - margin) shift[axis] = limit[axis] - margin - hi[axis];
        if (fit.scale == 1.0f) shift[axis] = shift[axis] > 0 ? std::ceil(shift[axis]) : std::floor(shift[axis]);
    }
    fit.shift = {shift[0], shift[1]};
    return fit;
}

// Inverse mapping: each output pixel centre has the shift removed and the scale undone about the
// anchor, then is moved into padded source indices (+pad_) and pixel-centre space (-0.5). With
// scale 1, zero shift and pad 2, output x = 0 reads exactly source pixel 2.
Canvas Canvas::Transformed(int w, int h, float scale, Vec anchor, Vec shift) const {
    Canvas out(w, h);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            // The drawing point whose image is this pixel's centre, sampled bilinearly.
            const float sx = anchor.x + (x + 0.5f - shift.x - anchor.x) / scale + pad_ - 0.5f;
            const float sy = anchor.y + (y + 0.5f - shift.y - anchor.y) / scale + pad_ - 0.5f;
            // ix, iy and the fractions fx, fy pick the 2x2 neighbourhood and its bilinear weights.
            const int ix = int(std::floor(sx)), iy = int(std::floor(sy));
            const float fx = sx - ix, fy = sy - iy;
            float acc[4] = {0, 0, 0, 0};
            for (int k = 0; k < 4; ++k) {
                // Bit 0 of k selects the right neighbour and bit 1 the lower one; neighbours off
                // the canvas add nothing, so edges fade to transparent.
                const int px = ix + (k & 1), py = iy + (k >> 1);
                if (px < 0 || py < 0 || px >= width_ || py >= height_) continue;
                const float wgt = ((k & 1) ? fx : 1 - fx) * ((k >> 1) ? fy : 1 - fy);
                const float* p = &px_[(std::size_t(py) * width_ + px) * 4];
                for (int c = 0; c < 4; ++c) acc[c] += wgt * p[c];
            }
            float* d = &out.px_[(std::size_t(y) * w + x) * 4];
            for (int c = 0; c < 4; ++c) d[c] = acc[c];
        }
    return out;
}

// c is straight colour; coverage scales its alpha before source-over. Pixels off the canvas and
// zero-alpha results are ignored.
void Canvas::Blend(int x, int y, Color c, float coverage) {
    if (x < 0 || y < 0 || x >= width_ || y >= height_) return;
    const float a = std::clamp(c.a * coverage, 0.0f, 1.0f);
    if (a <= 0.0f) return;
    float* p = &px_[(std::size_t(y) * width_ + x) * 4];
    const float keep = 1.0f - a;
    p[0] = c.r * a + p[0] * keep;
    p[1] = c.g * a + p[1] * keep;
    p[2] = c.b * a + p[2] * keep;
    p[3] = a + p[3] * keep;
}

// Returns straight colour by dividing by alpha, or a default Color when alpha is zero. There is no
// bounds check.
Color Canvas::At(int x, int y) const {
    const float* p = &px_[(std::size_t(y) * width_ + x) * 4];
    if (p[3] <= 0.0f) return {};
    return {p[0] / p[3], p[1] / p[3], p[2] / p[3], p[3]};
}

// Overwrites without blending and stores premultiplied values.
void Canvas::Set(int x, int y, Color c) {
    float* p = &px_[(std::size_t(y) * width_ + x) * 4];
    p[0] = c.r * c.a;
    p[1] = c.g * c.a;
    p[2] = c.b * c.a;
    p[3] = c.a;
}

void Canvas::Clear(Color c) {
    for (int y = 0; y < height_; ++y)
        for (int x = 0; x < width_; ++x) Set(x, y, c);
}

// Both canvases hold premultiplied values, so the source is scaled by alpha and the destination
// keeps 1 - s.a * alpha. Offsets are raw pixel indices, and mirror flips within the source width.
void Canvas::Draw(const Canvas& src, int ox, int oy, bool mirror, float alpha) {
    for (int y = 0; y < src.height_; ++y) {
        const int ty = oy + y;
        if (ty < 0 || ty >= height_) continue;
        for (int x = 0; x < src.width_; ++x) {
            const int tx = ox + (mirror ? src.width_ - 1 - x : x);
            if (tx < 0 || tx >= width_) continue;
            const float* s = &src.px_[(std::size_t(y) * src.width_ + x) * 4];
            if (s[3] <= 0.0f) continue;
            float* d = &px_[(std::size_t(ty) * width_ + tx) * 4];
            const float keep = 1.0f - s[3] * alpha;
            for (int k = 0; k < 4; ++k) d[k] = s[k] * alpha + d[k] * keep;
        }
    }
}

// Each destination pixel in the rectangle (ox, oy, w, h) averages the source pixels under it: a
// 512-wide source drawn 64 wide gives sx = 8, so each pixel averages an 8x8 block. The u1 and v1
// floors of u0 + 1 and v0 + 1 make enlarging repeat the nearest source pixel.
void Canvas::DrawScaled(const Canvas& src, float ox, float oy, float w, float h) {
    const int x0 = std::max(0, int(ox)), y0 = std::max(0, int(oy));
    const int x1 = std::min(width_, int(ox + w)), y1 = std::min(height_, int(oy + h));
    const float sx = src.width_ / w, sy = src.height_ / h;
    for (int y = y0; y < y1; ++y) {
        for (int x = x0; x < x1; ++x) {
            // Box filter over the source footprint keeps thumbnails of big sheets readable.
            const int u0 = std::clamp(int((x - ox) * sx), 0, src.width_ - 1);
            const int v0 = std::clamp(int((y - oy) * sy), 0, src.height_ - 1);
            const int u1 = std::max(u0 + 1, std::min(src.width_, int((x + 1 - ox) * sx)));
            const int v1 = std::max(v0 + 1, std::min(src.height_, int((y + 1 - oy) * sy)));
            float acc[4] = {0, 0, 0, 0};
            int n = 0;
            for (int v = v0; v < v1 && v < src.height_; ++v)
                for (int u = u0; u < u1 && u < src.width_; ++u, ++n) {
                    const float* s = &src.px_[(std::size_t(v) * src.width_ + u) * 4];
                    for (int k = 0; k < 4; ++k) acc[k] += s[k];
                }
            if (n == 0) continue;
            float* d = &px_[(std::size_t(y) * width_ + x) * 4];
            // The averaged premultiplied source is composited source-over using its mean alpha.
            const float a = acc[3] / n;
            const float keep = 1.0f - a;
            for (int k = 0; k < 4; ++k) d[k] = acc[k] / n + d[k] * keep;
        }
    }
}

// Dilates the alpha channel by r = ceil(radius) in each direction, e.g. radius 1.5 gives a 5x5
// window, then adds the outline colour behind the existing pixels.
void Canvas::Outline(float radius, Color color) {
    const int r = int(std::ceil(radius));
    std::vector<float> alpha(std::size_t(width_) * height_);
    for (std::size_t i = 0; i < alpha.size(); ++i) alpha[i] = px_[i * 4 + 3];
    // Separable max filter: rows then columns (a square dilation is fine at these radii).
    std::vector<float> tmp(alpha.size());
    for (int y = 0; y < height_; ++y)
        for (int x = 0; x < width_; ++x) {
            float m = 0;
            for (int k = std::max(0, x - r); k <= std::min(width_ - 1, x + r); ++k) m = std::max(m, alpha[std::size_t(y) * width_ + k]);
            tmp[std::size_t(y) * width_ + x] = m;
        }
    for (int y = 0; y < height_; ++y)
        for (int x = 0; x < width_; ++x) {
            float m = 0;
            for (int k = std::max(0, y - r); k <= std::min(height_ - 1, y + r); ++k) m = std::max(m, tmp[std::size_t(k) * width_ + x]);
            // Put the outline under what is there.
            float* d = &px_[(std::size_t(y) * width_ + x) * 4];
            // Weighted by 1 - d[3]: fully opaque pixels stay unchanged, and transparent ones get
            // the dilated alpha times color.a.
            const float oa = m * color.a * (1.0f - d[3]);
            d[0] += color.r * oa;
            d[1] += color.g * oa;
            d[2] += color.b * oa;
            d[3] += oa;
        }
}

// Un-premultiplies, clamps and rounds each channel to 0..255; pixels with zero alpha export RGB as
// 0.
std::vector<std::uint8_t> Canvas::ToRgba8() const {
    std::vector<std::uint8_t> out(std::size_t(width_) * height_ * 4);
    for (std::size_t i = 0; i < std::size_t(width_) * height_; ++i) {
        const float* p = &px_[i * 4];
        const float a = std::clamp(p[3], 0.0f, 1.0f);
        for (int k = 0; k < 3; ++k) {
            const float v = a > 0.0f ? std::clamp(p[k] / a, 0.0f, 1.0f) : 0.0f;
            out[i * 4 + k] = std::uint8_t(std::lround(v * 255.0f));
        }
        out[i * 4 + 3] = std::uint8_t(std::lround(a * 255.0f));
    }
    return out;
}

// Copies the 8-bit conversion over the image without blending, clipped to the image bounds.
void Canvas::PasteInto(Image& image, int ox, int oy, bool mirror) const {
    const auto rgba = ToRgba8();
    for (int y = 0; y < height_; ++y) {
        const int ty = oy + y;
        if (ty < 0 || ty >= image.height) continue;
        for (int x = 0; x < width_; ++x) {
            const int tx = ox + (mirror ? width_ - 1 - x : x);
            if (tx < 0 || tx >= image.width) continue;
            for (int k = 0; k < 4; ++k)
                image.rgba[(std::size_t(ty) * image.width + tx) * 4 + k] = rgba[(std::size_t(y) * width_ + x) * 4 + k];
        }
    }
}

// Crops a w x h region starting at (ox, oy); pixels outside the image stay transparent.
Canvas Canvas::FromImage(const Image& image, int ox, int oy, int w, int h) {
    Canvas c(w, h);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            const int sx = ox + x, sy = oy + y;
            if (sx < 0 || sy < 0 || sx >= image.width || sy >= image.height) continue;
            const std::uint8_t* p = &image.rgba[(std::size_t(sy) * image.width + sx) * 4];
            c.Set(x, y, Color{p[0] / 255.0f, p[1] / 255.0f, p[2] / 255.0f, p[3] / 255.0f});
        }
    return c;
}

// Area-averaging downscale with integer splits: h = 10 into th = 4 gives rows [0,2), [2,5), [5,7),
// [7,10). Colour is weighted by alpha and divided by total alpha, so transparent pixels do not
// darken edges, while the output alpha is the plain mean.
Canvas Canvas::Shrink(const Image& image, int ox, int oy, int w, int h, int tw, int th) {
    Canvas c(tw, th);
    for (int ty = 0; ty < th; ++ty) {
        const int y0 = oy + ty * h / th, y1 = std::max(y0 + 1, oy + (ty + 1) * h / th);
        for (int tx = 0; tx < tw; ++tx) {
            const int x0 = ox + tx * w / tw, x1 = std::max(x0 + 1, ox + (tx + 1) * w / tw);
            float acc[4] = {0, 0, 0, 0};
            int n = 0;
            for (int y = y0; y < y1 && y < image.height; ++y)
                for (int x = x0; x < x1 && x < image.width; ++x, ++n) {
                    const std::uint8_t* p = &image.rgba[(std::size_t(y) * image.width + x) * 4];
                    const float a = p[3] / 255.0f;
                    acc[0] += p[0] / 255.0f * a;
                    acc[1] += p[1] / 255.0f * a;
                    acc[2] += p[2] / 255.0f * a;
                    acc[3] += a;
                }
            if (n == 0 || acc[3] <= 0) continue;
            c.Set(tx, ty, Color{acc[0] / acc[3], acc[1] / acc[3], acc[2] / acc[3], acc[3] / n});
        }
    }
    return c;
}

// Negative inside, zero on the rim.
float SdCircle(float x, float y, Vec c, float r) { return Length(Vec{x, y} - c) - r; }

// k is the normalised radius and k / g rescales the error to pixels. For a circle of radius r this
// gives (d/r - 1) * r = d - r exactly. At the centre the gradient vanishes, so the shortest radius
// is returned.
float SdEllipse(float x, float y, Vec c, float rx, float ry) {
    // Scaled-space distance, corrected by the gradient length: good enough for edges.
    const float dx = (x - c.x) / rx, dy = (y - c.y) / ry;
    const float k = std::sqrt(dx * dx + dy * dy);
    const float gx = dx / rx, gy = dy / ry;
    const float g = std::sqrt(gx * gx + gy * gy);
    if (g <= 1e-6f) return -std::min(rx, ry);
    return (k - 1.0f) * k / g;
}

// Capsule whose radius runs linearly from ra at a to rb at b. h is the clamped projection of the
// point onto the segment, and a zero-length segment becomes a circle of radius ra at a.
float SdSegment(float x, float y, Vec a, Vec b, float ra, float rb) {
    const Vec p{x, y};
    const Vec ab = b - a;
    const float len2 = Dot(ab, ab);
    const float h = len2 > 0.0f ? std::clamp(Dot(p - a, ab) / len2, 0.0f, 1.0f) : 0.0f;
    return Length(p - (a + ab * h)) - (ra + (rb - ra) * h);
}

// The point is rotated into the box frame. The half extents include the corner radius, so the
// rounded box still spans 2 * half.
float SdRoundBox(float x, float y, Vec centre, Vec half, float radius, float angleDeg) {
    Vec p = Vec{x, y} - centre;
    if (angleDeg != 0.0f) p = Rotate(p, -angleDeg);
    const float qx = std::abs(p.x) - half.x + radius, qy = std::abs(p.y) - half.y + radius;
    const float ox = std::max(qx, 0.0f), oy = std::max(qy, 0.0f);
    return std::sqrt(ox * ox + oy * oy) + std::min(std::max(qx, qy), 0.0f) - radius;
}

// Unsigned distance is the nearest edge, and the sign comes from toggling on each edge that
// straddles p.y with p on one side of it (crossing parity). v must be non-empty.
float SdPolygon(float x, float y, const std::vector<Vec>& v) {
    const Vec p{x, y};
    float d = Dot(p - v[0], p - v[0]);
    bool inside = false;
    for (std::size_t i = 0, j = v.size() - 1; i < v.size(); j = i++) {
        const Vec e = v[j] - v[i], w = p - v[i];
        // The 1e-6 floor keeps repeated vertices from dividing by zero.
        const float h = std::clamp(Dot(w, e) / std::max(Dot(e, e), 1e-6f), 0.0f, 1.0f);
        const Vec b = w - e * h;
        d = std::min(d, Dot(b, b));
        const bool c1 = p.y >= v[i].y, c2 = p.y < v[j].y, c3 = e.x * w.y > e.y * w.x;
        if ((c1 && c2 && c3) || (!c1 && !c2 && !c3)) inside = !inside;
    }
    return (inside ? -1.0f : 1.0f) * std::sqrt(d);
}

// The box covers the circle and is passed to Fill with a lambda giving the signed distance; the
// wrappers below follow the same pattern.
void Circle(Canvas& c, Vec o, float r, Color fill, Color rim, float rimWidth) {
    c.Fill({o.x - r, o.y - r, o.x + r, o.y + r}, [&](float x, float y) { return SdCircle(x, y, o, r); }, fill, rim,
           rimWidth);
}

void Ellipse(Canvas& c, Vec o, float rx, float ry, Color fill, Color rim, float rimWidth) {
    c.Fill({o.x - rx, o.y - ry, o.x + rx, o.y + ry}, [&](float x, float y) { return SdEllipse(x, y, o, rx, ry); },
           fill, rim, rimWidth);
}

void Limb(Canvas& c, Vec a, Vec b, float ra, float rb, Color fill, Color rim, float rimWidth) {
    const float r = std::max(ra, rb);
    // The box uses the larger end radius around both endpoints, which contains the whole tapered
    // capsule.
    c.Fill({std::min(a.x, b.x) - r, std::min(a.y, b.y) - r, std::max(a.x, b.x) + r, std::max(a.y, b.y) + r},
           [&](float x, float y) { return SdSegment(x, y, a, b, ra, rb); }, fill, rim, rimWidth);
}

void RoundRect(Canvas& c, float x, float y, float w, float h, float radius, Color fill, Color rim, float rimWidth) {
    const Vec centre{x + w / 2, y + h / 2}, half{w / 2, h / 2};
    c.Fill({x, y, x + w, y + h}, [&](float px, float py) { return SdRoundBox(px, py, centre, half, radius); }, fill,
           rim, rimWidth);
}

void RoundRectGradient(Canvas& c, float x, float y, float w, float h, float radius, Color top, Color bottom, Color rim,
                       float rimWidth) {
    const Vec centre{x + w / 2, y + h / 2}, half{w / 2, h / 2};
    // The fill colour runs from top at y to bottom at y + h, clamped outside the rectangle.
    c.Fill({x, y, x + w, y + h}, [&](float px, float py) { return SdRoundBox(px, py, centre, half, radius); },
           [&](float, float py) { return Mix(top, bottom, std::clamp((py - y) / h, 0.0f, 1.0f)); }, rim, rimWidth);
}

void Polygon(Canvas& c, const std::vector<Vec>& pts, Color fill, Color rim, float rimWidth) {
    // The bounding box of the vertices; pts must hold at least one point.
    Box b{pts[0].x, pts[0].y, pts[0].x, pts[0].y};
    for (const Vec& p : pts) {
        b.x0 = std::min(b.x0, p.x);
        b.y0 = std::min(b.y0, p.y);
        b.x1 = std::max(b.x1, p.x);
        b.y1 = std::max(b.y1, p.y);
    }
    c.Fill(b, [&](float x, float y) { return SdPolygon(x, y, pts); }, fill, rim, rimWidth);
}

void Ring(Canvas& c, Vec o, float r, float width, Color color) {
    const float R = r + width;
    // A band of thickness width centred on the circle of radius r.
    c.Fill({o.x - R, o.y - R, o.x + R, o.y + R},
           [&](float x, float y) { return std::abs(SdCircle(x, y, o, r)) - width / 2; }, color);
}

void Arc(Canvas& c, Vec o, float r, float width, float fromDeg, float toDeg, Color color) {
    // Built from round-capped short segments: simple and robust for any span.
    const int steps = std::max(2, int(std::abs(toDeg - fromDeg) / 4.0f));
    const float R = r + width;
    std::vector<Vec> pts;
    for (int i = 0; i <= steps; ++i) {
        const float a = (fromDeg + (toDeg - fromDeg) * i / steps) * kDeg;
        pts.push_back({o.x + r * math::Cos(a), o.y + r * math::Sin(a)});
    }
    c.Fill({o.x - R, o.y - R, o.x + R, o.y + R},
           [&](float x, float y) {
               float d = 1e9f;
               for (std::size_t i = 0; i + 1 < pts.size(); ++i)
                   d = std::min(d, SdSegment(x, y, pts[i], pts[i + 1], width / 2, width / 2));
               return d;
           },
           color);
}

// Alpha falls off quadratically from full color.a at the centre to zero at r; at half radius it is
// a quarter.
void Glow(Canvas& c, Vec o, float r, Color color) {
    c.Fill({o.x - r, o.y - r, o.x + r, o.y + r}, [&](float x, float y) { return SdCircle(x, y, o, r); },
           [&](float x, float y) {
               const float t = std::clamp(Length(Vec{x, y} - o) / r, 0.0f, 1.0f);
               return WithAlpha(color, color.a * (1.0f - t) * (1.0f - t));
           });
}

void VerticalGradient(Canvas& c, Color top, Color bottom) {
    for (int y = 0; y < c.Height(); ++y) {
        // The first row is top and the last is bottom; max(1, ...) keeps a one-row canvas from
        // dividing by zero. Every pixel is overwritten with Set.
        const Color k = Mix(top, bottom, float(y) / std::max(1, c.Height() - 1));
        for (int x = 0; x < c.Width(); ++x) c.Set(x, y, k);
    }
}

// 2 * points vertices alternate outer and inner radii, 180 / points degrees apart. The -90 puts
// the first outer tip at (0, -outer) relative to o when rotDeg is 0.
void Star(Canvas& c, Vec o, float outer, float inner, int points, float rotDeg, Color fill, Color rim, float rimWidth) {
    std::vector<Vec> pts;
    for (int i = 0; i < points * 2; ++i) {
        const float r = (i % 2 == 0) ? outer : inner;
        const float a = (rotDeg + 180.0f * i / points - 90.0f) * kDeg;
        pts.push_back({o.x + r * math::Cos(a), o.y + r * math::Sin(a)});
    }
    Polygon(c, pts, fill, rim, rimWidth);
}

// Mixes three integers into 32 bits, then keeps the top 24 bits over 2^24, giving a value in [0,
// 1) that a float represents exactly.
float Hash(std::uint32_t a, std::uint32_t b, std::uint32_t c) {
    std::uint32_t h = a * 0x9E3779B1u ^ (b + 0x7F4A7C15u) * 0x85EBCA77u ^ (c + 0x165667B1u) * 0xC2B2AE3Du;
    h ^= h >> 15;
    h *= 0x2C1B3C6Du;
    h ^= h >> 12;
    h *= 0x297A2D39u;
    h ^= h >> 15;
    return float(h >> 8) / float(1u << 24);
}

}  // namespace assetgen
