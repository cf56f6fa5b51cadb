/*
 * Produces a review overview of the generated art. Thumbnail turns one entry's art into a labelled
 * canvas. For a sheet that is a strip of up to eight frames, each shrunk into a square box beside
 * a label column. Any other picture becomes one tile, taller for cards. Write sorts the thumbnails
 * by manifest index into four sections and flows each section into an 8-bit page under a title. It
 * can also save each page, and it stacks every page into one PNG. SetFrameSize writes kFrameBox,
 * which SheetWidth and Thumbnail both read, so it has to run before any thumbnail is made for the
 * strips and the page width to agree. FullSizeSheet is independent: it shows one sheet at full
 * size over a checker board.
 */
#include "ContactSheet.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "Text.h"
#include "Writers.h"

namespace assetgen {

namespace {

constexpr int kStripFrames = 8;
int kFrameBox = 120;  // set once before any thumbnail is made
constexpr int kLabelWidth = 200;
// Room for two strips side by side, a 12-pixel gap and a 20-pixel margin on each side. With the
// default of 120, a strip is 200 + 8 * 120 = 1160 wide and the sheet is 2372. The second strip
// then ends at 20 + 1160 + 12 + 1160 = 2352, exactly at the right margin that Write allows.
int SheetWidth() { return 2 * (kLabelWidth + kStripFrames * kFrameBox) + 12 + 40; }
const Color kPaper = Rgb(0x2a2c33);
const Color kInk = Rgb(0xf0f0f0);

// Keeps the text after the last '/', or the whole path when there is none: "Cards/Hero.png" gives
// "Hero.png".
std::string FileName(const Entry& e) {
    const auto slash = e.path.rfind('/');
    return std::string(e.path.substr(slash == std::string_view::npos ? 0 : slash + 1));
}

// Sheets are recognised by a positive column count and cards only by their path prefix.
bool IsSheet(const Entry& e) { return e.columns > 0; }
bool IsCard(const Entry& e) { return e.path.starts_with("Cards/"); }

// Frames shown for a clip: the first, the key frame and an even spread.
std::vector<int> PickFrames(const Entry& e) {
    std::vector<int> picks;
    const int n = e.frames;
    // Up to eight clips take every frame. Longer clips take s * (n - 1) / 7 in integer arithmetic,
    // so the first and last frames are always included: for n = 20 this gives 0, 2, 5, 8, 10, 13,
    // 16, 19.
    for (int s = 0; s < kStripFrames && s < n; ++s) picks.push_back(n <= kStripFrames ? s : s * (n - 1) / (kStripFrames - 1));
    // A key frame that was not picked replaces the nearest pick, never pick 0, and min_element
    // keeps the earlier one on a tie. With n = 20 and key 7, pick 8 (distance 1) becomes 7. The
    // sort keeps the strip ascending.
    if (e.keyFrame >= 0 && e.keyFrame < n && std::find(picks.begin(), picks.end(), e.keyFrame) == picks.end()) {
        auto it = std::min_element(picks.begin() + 1, picks.end(), [&](int a, int b) {
            return std::abs(a - e.keyFrame) < std::abs(b - e.keyFrame);
        });
        *it = e.keyFrame;
        std::sort(picks.begin(), picks.end());
    }
    return picks;
}

// The squares are 10 pixels, placed by absolute canvas coordinates, so neighbouring calls continue
// the same pattern.
void Checker(Canvas& c, float x, float y, float w, float h) {
    for (int yy = int(y); yy < int(y + h); ++yy)
        for (int xx = int(x); xx < int(x + w); ++xx)
            c.Set(xx, yy, ((xx / 10 + yy / 10) % 2) ? Rgb(0x6a6e78) : Rgb(0x5a5e68));
}

}  // namespace

// The floor of 40 keeps the frame boxes (kFrameBox - 8) at least 32 pixels wide.
void ContactSheet::SetFrameSize(int pixels) { kFrameBox = std::max(40, pixels); }

Canvas ContactSheet::Thumbnail(const Entry& e, const Image& art) {
    const TextFace& face = LabelFace();
    if (IsSheet(e)) {
        // The extra 24 pixels below the frame boxes hold the frame numbers, whose baseline is at
        // kFrameBox + 18.
        Canvas strip(kLabelWidth + kStripFrames * kFrameBox, kFrameBox + 24);
        strip.Clear(kPaper);
        face.Draw(strip, FileName(e), 6, 24, 16, kInk);
        std::string info = std::to_string(e.frames) + " frames";
        if (e.keyFrame >= 0) info += ", key " + std::to_string(e.keyFrame);
        face.Draw(strip, info, 6, 46, 14, Rgb(0xb0b4c0));
        if (e.unit != Unit::None) face.Draw(strip, e.facesLeft ? "faces left" : "faces right", 6, 66, 14, Rgb(0xb0b4c0));
        // cellW and cellH are scaled by the picture size to get a cell in art pixels: 0.25 of a
        // 512-wide sheet gives 128.
        const float cw = float(e.cellW * e.width), ch = float(e.cellH * e.height);
        const auto picks = PickFrames(e);
        for (std::size_t s = 0; s < picks.size(); ++s) {
            const int i = picks[s];
            // Frames run row-major from firstRow: with 4 columns and firstRow 2, frame 5 is column
            // 1, row 3.
            const int col = i % e.columns, row = e.firstRow + i / e.columns;
            // Every cell is squeezed into the same square box, whatever its aspect.
            const Canvas cell = Canvas::Shrink(art, int(col * cw), int(row * ch), int(cw), int(ch), kFrameBox - 8,
                                               kFrameBox - 8);
            // Each slot is kFrameBox wide, and the picture sits 4 pixels in from the slot's edges.
            const float x = kLabelWidth + s * kFrameBox + 4.0f, y = 4.0f;
            // The checker goes down first so transparent parts of the frame show it.
            Checker(strip, x, y, kFrameBox - 8, kFrameBox - 8);
            strip.Draw(cell, int(x), int(y));
            const bool key = i == e.keyFrame;
            face.Draw(strip, std::to_string(i), x + (kFrameBox - 8) / 2.0f, kFrameBox + 18.0f, 14,
                      key ? Rgb(0xffd040) : kInk, Align::Centre);
            if (key) {
                // The fill is fully transparent, so only the 2.5-pixel rim shows. It is drawn 3
                // pixels outside the frame box on every side.
                RoundRect(strip, x - 3, y - 3, kFrameBox - 2.0f, kFrameBox - 2.0f, 4, Rgb(0, 0.0f), Rgb(0xffd040), 2.5f);
            }
        }
        return strip;
    }
    // Cards large, other pictures as small tiles.
    const bool card = IsCard(e);
    // Cards get a 170 x 270 tile and everything else gets 150 x 150.
    const int tw = card ? 170 : 150, th = card ? 270 : 150;
    Canvas tile(tw, th);
    tile.Clear(kPaper);
    // The picture box leaves 5 pixels on the left, right and top, and 29 pixels below it for the
    // name.
    const float boxW = tw - 10.0f, boxH = th - 34.0f;
    // The smaller ratio keeps the aspect and may enlarge small art. A 300 x 600 card in a 160 x
    // 236 box gets s = 0.393 and is drawn 118 x 236.
    const float s = std::min(boxW / art.width, boxH / art.height);
    // The floor of one pixel keeps Shrink from being asked for an empty target.
    const float w = std::max(1.0f, art.width * s), h = std::max(1.0f, art.height * s);
    Checker(tile, 5 + (boxW - w) / 2, 5 + (boxH - h) / 2, w, h);
    tile.Draw(Canvas::Shrink(art, 0, 0, art.width, art.height, int(w), int(h)), int(5 + (boxW - w) / 2),
              int(5 + (boxH - h) / 2));
    const std::string name = FileName(e);
    face.Draw(tile, name, tw / 2.0f, th - 10.0f, face.FitSize(name, tw - 8.0f, 13), kInk, Align::Centre);
    return tile;
}

Image ContactSheet::FullSizeSheet(const Entry& e, const Image& art) {
    // Every cell takes a stride of size + 1 and one closing line is added: 4 columns of 128 give 4
    // * 129 + 1 = 517 pixels.
    const int cw = int(e.cellW * e.width), ch = int(e.cellH * e.height);
    // The floor of 1 still yields a single cell when the entry has no columns or rows.
    const int cols = std::max(1, e.columns), rows = std::max(1, e.rows);
    Image out{cols * (cw + 1) + 1, rows * (ch + 1) + 1, {}};
    out.rgba.assign(std::size_t(out.width) * out.height * 4, 0);
    for (int y = 0; y < out.height; ++y)
        for (int x = 0; x < out.width; ++x) {
            std::uint8_t* d = &out.rgba[(std::size_t(y) * out.width + x) * 4];
            const int col = x / (cw + 1), row = y / (ch + 1);
            // The first pixel of each stride has cx or cy equal to -1 and becomes a grid line.
            // This also covers the closing line at x = cols * (cw + 1), so art is never read from
            // a cell past the last.
            const int cx = x % (cw + 1) - 1, cy = y % (ch + 1) - 1;
            if (cx < 0 || cy < 0) {  // grid line
                d[0] = 0xff, d[1] = 0x30, d[2] = 0xa0, d[3] = 0xff;
                continue;
            }
            // Checker board under the art, blended by its alpha.
            const float back = ((cx / 8 + cy / 8) % 2) ? 0x6a : 0x5a;
            const int sx = col * cw + cx, sy = row * ch + cy;
            const std::uint8_t* s = &art.rgba[(std::size_t(sy) * art.width + sx) * 4];
            const float a = s[3] / 255.0f;
            // Straight-alpha art over opaque grey: with a = 0.5, a source of 200 and a background
            // of 0x5a = 90, the result is 145. The page stays opaque.
            for (int k = 0; k < 3; ++k) d[k] = std::uint8_t(std::lround(s[k] * a + back * (1 - a)));
            d[3] = 0xff;
        }
    return out;
}

void ContactSheet::Write(const std::filesystem::path& file, const std::vector<Canvas>& thumbs, bool pagesToo) {
    struct Section {
        std::string title, suffix;
        std::vector<const Canvas*> items;
        bool twoColumns;
    };
    Section units{"Unit sheets (frames as stored; enemies face left)", "units", {}, true};
    Section effects{"Effect sheets", "effects", {}, true};
    Section cards{"Cards", "cards", {}, false};
    Section pictures{"Interface, HUD, icons and backgrounds", "pictures", {}, false};
    // The thumbnail and manifest indices must match. Only indices present in both lists are used.
    for (std::size_t i = 0; i < thumbs.size() && i < kManifest.size(); ++i) {
        // A zero-width canvas marks an entry that got no thumbnail.
        if (thumbs[i].Width() == 0) continue;
        const Entry& e = kManifest[i];
        // Units are tested first, so a unit's sheet never lands among the effects.
        if (e.unit != Unit::None) units.items.push_back(&thumbs[i]);
        else if (IsSheet(e)) effects.items.push_back(&thumbs[i]);
        else if (IsCard(e)) cards.items.push_back(&thumbs[i]);
        else pictures.items.push_back(&thumbs[i]);
    }
    const TextFace& face = TitleFace();
    std::vector<Image> pages;
    for (Section* sec : {&units, &effects, &cards, &pictures}) {
        if (sec->items.empty()) continue;
        // Flow layout: left to right, wrapping at the sheet width.
        const int width = sec->items.size() == 1 ? std::max(800, sec->items[0]->Width() + 40) : SheetWidth();
        // Items start at y = 70, below the 64-pixel title.
        int x = 20, y = 70, rowH = 0;
        std::vector<std::pair<int, int>> at;
        for (const Canvas* c : sec->items) {
            // An item wraps to a new row when its right edge would pass the 20-pixel right margin.
            if (x + c->Width() > width - 20) {
                x = 20;
                y += rowH + 12;
                rowH = 0;
            }
            at.emplace_back(x, y);
            x += c->Width() + 12;
            rowH = std::max(rowH, c->Height());
        }
        // Pages are assembled as 8-bit pictures: they are large and only copied into.
        Image page{width, y + rowH + 20, {}};
        page.rgba.resize(std::size_t(page.width) * page.height * 4);
        // The background colour matches the title's, so the title band blends into the page.
        for (std::size_t p = 0; p < page.rgba.size(); p += 4) {
            page.rgba[p] = 0x1a;
            page.rgba[p + 1] = 0x1b;
            page.rgba[p + 2] = 0x20;
            page.rgba[p + 3] = 0xff;
        }
        Canvas title(width, 64);
        title.Clear(Rgb(0x1a1b20));
        face.Draw(title, sec->title, 20, 48, 36, Rgb(0xffd040));
        title.PasteInto(page, 0, 0);
        // PasteInto replaces pixels, so each thumbnail covers the background it sits on.
        for (std::size_t k = 0; k < sec->items.size(); ++k) sec->items[k]->PasteInto(page, at[k].first, at[k].second);
        // Each page goes beside the overview: "overview.png" gives "overview-units.png".
        if (pagesToo) WritePng(file.parent_path() / (file.stem().string() + "-" + sec->suffix + ".png"), page, 3);
        pages.push_back(std::move(page));
    }
    Image all{0, 0, {}};
    for (const Image& p : pages) all.width = std::max(all.width, p.width);
    for (const Image& p : pages) {
        // Narrower pages are padded on the right with the page colour.
        for (int row = 0; row < p.height; ++row) {
            const auto* line = &p.rgba[std::size_t(row) * p.width * 4];
            all.rgba.insert(all.rgba.end(), line, line + std::size_t(p.width) * 4);
            // Each row is padded out to the widest page so that every row of the stacked image has
            // the same length.
            for (int x = p.width; x < all.width; ++x) all.rgba.insert(all.rgba.end(), {0x1a, 0x1b, 0x20, 0xff});
        }
        all.height += p.height;
    }
    // When every section is empty, no file is written.
    if (all.height > 0) WritePng(file, all, 3);
}

}  // namespace assetgen
