// Every file of the asset manifest, as the build wrote it under bin/Resources,
// checked with the libraries the game reads it with.
#include <gtest/gtest.h>
#include <sndfile.h>
#include <stb_image.h>

#include <ft2build.h>
#include FT_FREETYPE_H

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iomanip>
#include <map>
#include <optional>
#include <set>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include <unistd.h>

#include "tools/assetgen/Manifest.h"

namespace fs = std::filesystem;
using assetgen::Clip;
using assetgen::Dxt;
using assetgen::Entry;
using assetgen::Kind;
using assetgen::kManifest;
using assetgen::Unit;

namespace {

// Tests run in the programs' folder, with Resources beside them.
const fs::path kResources = "Resources";

fs::path PathOf(const Entry& e) { return kResources / fs::path(std::string(e.path)); }

std::vector<std::uint8_t> ReadAll(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

std::uint32_t U32(const std::vector<std::uint8_t>& b, std::size_t at) {
    return std::uint32_t(b[at]) | std::uint32_t(b[at + 1]) << 8 | std::uint32_t(b[at + 2]) << 16 | std::uint32_t(b[at + 3]) << 24;
}

std::string Name(const Entry& e) { return std::string(e.path); }

// True when some block of the pixel rectangle holds any alpha (DXT5 only).
bool Dxt5RectHasPixels(const std::vector<std::uint8_t>& dds, int width, int x, int y, int w, int h) {
    const int blocksPerRow = width / 4;
    for (int by = y / 4; by < (y + h) / 4; ++by)
        for (int bx = x / 4; bx < (x + w) / 4; ++bx) {
            const std::size_t at = 128 + (std::size_t(by) * blocksPerRow + bx) * 16;
            if (dds[at] != 0 || dds[at + 1] != 0) return true;
        }
    return false;
}

TEST(AssetManifest, PathsAreUniqueAndUseLowerCaseExtensions) {
    std::set<std::string_view> seen;
    for (const Entry& e : kManifest) {
        EXPECT_TRUE(seen.insert(e.path).second) << Name(e);
        const auto dot = e.path.rfind('.');
        ASSERT_NE(dot, std::string_view::npos) << Name(e);
        const std::string_view ext = e.path.substr(dot);
        for (char ch : ext) EXPECT_FALSE(ch >= 'A' && ch <= 'Z') << Name(e);
        const std::map<Kind, std::string_view> expected = {
            {Kind::Dds, ".dds"}, {Kind::Png, ".png"}, {Kind::Sound, ".wav"}, {Kind::Font, ".ttf"}, {Kind::Licence, ".txt"}};
        EXPECT_EQ(ext, expected.at(e.kind)) << Name(e);
    }
}

TEST(AssetManifest, EveryEntryWasWritten) {
    for (const Entry& e : kManifest) {
        std::error_code ec;
        EXPECT_TRUE(fs::is_regular_file(PathOf(e), ec)) << Name(e);
        EXPECT_GT(fs::file_size(PathOf(e), ec), 0u) << Name(e);
    }
}

TEST(AssetManifest, DdsFilesHaveTheHeaderTheEngineReads) {
    for (const Entry& e : kManifest) {
        if (e.kind != Kind::Dds) continue;
        SCOPED_TRACE(Name(e));
        const auto b = ReadAll(PathOf(e));
        ASSERT_GE(b.size(), 128u);
        EXPECT_EQ(std::string(b.begin(), b.begin() + 4), "DDS ");
        EXPECT_EQ(U32(b, 4), 124u);
        const std::uint32_t height = U32(b, 4 + 8), width = U32(b, 4 + 12), linear = U32(b, 4 + 16), mips = U32(b, 4 + 24);
        EXPECT_EQ(width, std::uint32_t(e.width));
        EXPECT_EQ(height, std::uint32_t(e.height));
        EXPECT_EQ(width % 4, 0u);
        EXPECT_EQ(height % 4, 0u);
        EXPECT_GE(mips, 1u);
        const std::string fourcc(b.begin() + 4 + 80, b.begin() + 4 + 84);
        EXPECT_EQ(fourcc, e.dxt == Dxt::Dxt1 ? "DXT1" : "DXT5");
        const std::uint32_t blockBytes = fourcc == "DXT1" ? 8 : 16;
        EXPECT_EQ(linear, (width / 4) * (height / 4) * blockBytes);
        // With one level the reader takes exactly the linear size from offset 128.
        EXPECT_EQ(b.size(), 128u + linear * (mips > 1 ? (blockBytes == 8 ? 2 : 4) : 1));
    }
}

TEST(AssetManifest, SheetCellsAreWholePixelsAndFitTheTexture) {
    for (const Entry& e : kManifest) {
        if (e.columns == 0) continue;
        SCOPED_TRACE(Name(e));
        const double cw = e.cellW * e.width, ch = e.cellH * e.height;
        EXPECT_EQ(cw, std::floor(cw));
        EXPECT_EQ(ch, std::floor(ch));
        EXPECT_LE(e.columns * cw, e.width);
        const int rowsUsed = e.firstRow + (e.frames + e.columns - 1) / e.columns;
        EXPECT_LE(rowsUsed * ch, e.height);
        EXPECT_LE(rowsUsed, e.rows);
        if (e.keyFrame >= 0) {
            EXPECT_LT(e.keyFrame, e.frames);
        }
        if (e.unit == Unit::None) {
            // Effect grids cover the whole texture.
            EXPECT_DOUBLE_EQ(e.columns * e.cellW, 1.0);
            EXPECT_DOUBLE_EQ(e.rows * e.cellH, 1.0);
        }
    }
}

TEST(AssetManifest, EveryFrameOfEveryDdsSheetIsDrawnAndUnusedCellsStayEmpty) {
    for (const Entry& e : kManifest) {
        if (e.columns == 0 || e.kind != Kind::Dds) continue;
        SCOPED_TRACE(Name(e));
        const auto b = ReadAll(PathOf(e));
        ASSERT_EQ(b.size(), 128u + std::size_t(e.width / 4) * (e.height / 4) * 16);
        const int cw = int(e.cellW * e.width), ch = int(e.cellH * e.height);
        std::set<std::pair<int, int>> used;
        for (int f = 0; f < e.frames; ++f) {
            const int col = f % e.columns, row = e.firstRow + f / e.columns;
            used.insert({col, row});
            // Cells start on block boundaries only when their size is a multiple of 4; test whole blocks inside.
            const int x = (col * cw + 3) / 4 * 4, y = (row * ch + 3) / 4 * 4;
            EXPECT_TRUE(Dxt5RectHasPixels(b, e.width, x, y, cw - 4, ch - 4)) << "frame " << f;
        }
        for (int row = 0; row < e.rows; ++row)
            for (int col = 0; col < e.columns; ++col) {
                if (used.count({col, row})) continue;
                const int x = (col * cw + 3) / 4 * 4, y = (row * ch + 3) / 4 * 4;
                EXPECT_FALSE(Dxt5RectHasPixels(b, e.width, x, y, cw - 4, ch - 4)) << "cell " << col << "," << row;
            }
    }
}

// The alpha plane of a DXT5 file's first level (interpolated block alpha, as GL decodes it).
std::vector<std::uint8_t> Dxt5Alpha(const std::vector<std::uint8_t>& dds, int width, int height) {
    std::vector<std::uint8_t> alpha(std::size_t(width) * height, 0);
    const int blocksPerRow = width / 4;
    for (int by = 0; by < height / 4; ++by)
        for (int bx = 0; bx < blocksPerRow; ++bx) {
            const std::uint8_t* block = &dds[128 + (std::size_t(by) * blocksPerRow + bx) * 16];
            int palette[8] = {block[0], block[1]};
            if (palette[0] > palette[1]) {
                for (int k = 1; k < 7; ++k) palette[k + 1] = ((7 - k) * palette[0] + k * palette[1]) / 7;
            } else {
                for (int k = 1; k < 5; ++k) palette[k + 1] = ((5 - k) * palette[0] + k * palette[1]) / 5;
                palette[6] = 0;
                palette[7] = 255;
            }
            std::uint64_t bits = 0;
            for (int k = 0; k < 6; ++k) bits |= std::uint64_t(block[2 + k]) << (8 * k);
            for (int p = 0; p < 16; ++p)
                alpha[std::size_t(by * 4 + p / 4) * width + bx * 4 + p % 4] =
                    std::uint8_t(palette[(bits >> (3 * p)) & 7]);
        }
    return alpha;
}

TEST(AssetManifest, SheetFiguresStayInsideTheirCells) {
    // A figure or effect touching its cell's edge is cut there in the game (and
    // linear filtering would bleed it into the neighbouring frame).
    for (const Entry& e : kManifest) {
        if (e.columns == 0) continue;
        SCOPED_TRACE(Name(e));
        std::vector<std::uint8_t> alpha;
        if (e.kind == Kind::Dds) {
            alpha = Dxt5Alpha(ReadAll(PathOf(e)), e.width, e.height);
        } else {
            int w = 0, h = 0, n = 0;
            stbi_uc* p = stbi_load(PathOf(e).c_str(), &w, &h, &n, 4);
            ASSERT_NE(p, nullptr);
            ASSERT_EQ(w, e.width);
            ASSERT_EQ(h, e.height);
            for (int i = 0; i < w * h; ++i) alpha.push_back(p[i * 4 + 3]);
            stbi_image_free(p);
        }
        const int cw = int(e.cellW * e.width), ch = int(e.cellH * e.height);
        int touching = 0;
        for (int row = 0; row < e.rows; ++row)
            for (int col = 0; col < e.columns; ++col) {
                const int x0 = col * cw, y0 = row * ch, x1 = x0 + cw - 1, y1 = y0 + ch - 1;
                auto opaque = [&](int x, int y) { return alpha[std::size_t(y) * e.width + x] != 0; };
                bool cut = false;
                for (int x = x0; x <= x1 && !cut; ++x) cut = opaque(x, y0) || opaque(x, y1);
                for (int y = y0; y <= y1 && !cut; ++y) cut = opaque(x0, y) || opaque(x1, y);
                if (cut && touching++ < 3) ADD_FAILURE() << "cell " << col << "," << row << " has art on its border";
            }
        EXPECT_EQ(touching, 0);
    }
}

// The rows of a cell that hold opaque pixels (alpha above half): its figure
// without the soft shadow under its feet; top > bottom when there are none.
struct Rows {
    int top = 1 << 30, bottom = -1;
    int Height() const { return bottom - top + 1; }
};

Rows OpaqueRows(const std::vector<std::uint8_t>& alpha, const Entry& e, int frame) {
    const int cw = int(e.cellW * e.width), ch = int(e.cellH * e.height);
    const int x0 = frame % e.columns * cw, y0 = (e.firstRow + frame / e.columns) * ch;
    Rows rows;
    for (int y = 0; y < ch; ++y)
        for (int x = 0; x < cw; ++x)
            if (alpha[std::size_t(y0 + y) * e.width + x0 + x] > 128) {
                rows.top = std::min(rows.top, y);
                rows.bottom = std::max(rows.bottom, y);
            }
    return rows;
}

TEST(UnitSheets, AFigureKeepsItsSizeAndItsFeetInEveryClip) {
    // Every clip of a unit starts from its stance or comes back to it (a
    // death starts from it, the boss's battle cry ends in it), so the taller
    // of a clip's first and last frames shows the unit standing. Standing, it
    // is as tall in every clip, with its feet on the same row: a unit whose
    // clips drew it at other sizes would grow and shrink as they follow one
    // another (a fighter in melee pulsing with each blow).
    constexpr int kTolerance = 6;  // pixels of a 250-pixel cell
    for (const Unit unit : {Unit::PlayerWarrior, Unit::PlayerRanger, Unit::EnemyWarrior, Unit::EnemyCrossbow,
                            Unit::Necromancer, Unit::Cavalry, Unit::Boss}) {
        std::vector<std::pair<std::string, Rows>> standing;
        for (const Entry& e : kManifest) {
            if (e.unit != unit) continue;
            const auto alpha = Dxt5Alpha(ReadAll(PathOf(e)), e.width, e.height);
            const Rows first = OpaqueRows(alpha, e, 0), last = OpaqueRows(alpha, e, e.frames - 1);
            standing.emplace_back(Name(e), first.Height() >= last.Height() ? first : last);
        }
        ASSERT_FALSE(standing.empty());
        const auto [shortest, tallest] = std::minmax_element(standing.begin(), standing.end(), [](const auto& a, const auto& b) {
            return a.second.Height() < b.second.Height();
        });
        EXPECT_LE(tallest->second.Height() - shortest->second.Height(), kTolerance)
            << tallest->first << " stands " << tallest->second.Height() << " pixels tall, " << shortest->first << " "
            << shortest->second.Height();
        const auto [highest, lowest] = std::minmax_element(standing.begin(), standing.end(), [](const auto& a, const auto& b) {
            return a.second.bottom < b.second.bottom;
        });
        EXPECT_LE(lowest->second.bottom - highest->second.bottom, kTolerance)
            << lowest->first << " has its feet on row " << lowest->second.bottom << ", " << highest->first << " on row "
            << highest->second.bottom;
    }
}

// A unit kind as the game makes it: the sheets its figure is drawn from, the
// quad a cell is stretched over (centred on the unit's position) and the half
// extents of its box, inside which, around the same position and with no
// offset, the pointer picks the unit. The crossbow man is spawned on a square
// quad and summoned on one squeezed in height, from the same sheets; the
// healer is also the first level's boss.
struct UnitKind {
    const char* name;
    Unit unit;
    float quadWidth, quadHeight;
    float halfWidth, halfHeight;
    Clip attack;  // the clip it attacks with; None for the healer, who never does
};

constexpr UnitKind kUnitKinds[] = {
    {"player warrior", Unit::PlayerWarrior, 300, 300, 50, 90, Clip::Attack},
    {"player ranger", Unit::PlayerRanger, 300, 300, 50, 90, Clip::Shoot},
    {"enemy warrior", Unit::EnemyWarrior, 300, 300, 50, 90, Clip::Attack},
    {"crossbow man, spawned", Unit::EnemyCrossbow, 350, 350, 50, 90, Clip::Shoot},
    {"crossbow man, summoned", Unit::EnemyCrossbow, 350, 315, 50, 90, Clip::Shoot},
    {"healer", Unit::Necromancer, 300, 300, 50, 100, Clip::None},
    {"cavalry", Unit::Cavalry, 400, 400, 50, 130, Clip::Attack},
    {"boss", Unit::Boss, 530, 530, 50, 130, Clip::Attack},
};

// One frame's figure (its pixels of alpha 128 and more) in world units from
// the unit's position, y up.
struct StandingFigure {
    float top = 0, bottom = 0;  // the outer edges of its highest and lowest rows
    float insideShare = 0;      // of its pixels, those whose row lies within the box's height
    float middleX = 0;          // the median x of its pixels
    float Height() const { return top - bottom; }
};

std::optional<StandingFigure> FigureOf(const std::vector<std::uint8_t>& alpha, const Entry& e, int frame,
                                       const UnitKind& kind) {
    const int cw = int(e.cellW * e.width), ch = int(e.cellH * e.height);
    const int x0 = frame % e.columns * cw, y0 = (e.firstRow + frame / e.columns) * ch;
    const float perX = kind.quadWidth / float(cw), perY = kind.quadHeight / float(ch);
    int top = ch, bottom = -1;
    std::vector<float> xs;
    int inside = 0;
    for (int y = 0; y < ch; ++y)
        for (int x = 0; x < cw; ++x)
            if (alpha[std::size_t(y0 + y) * e.width + x0 + x] >= 128) {
                top = std::min(top, y);
                bottom = std::max(bottom, y);
                xs.push_back((float(x) + 0.5f - float(cw) / 2) * perX);
                if (std::abs((float(ch) / 2 - float(y) - 0.5f) * perY) <= kind.halfHeight) ++inside;
            }
    if (xs.empty()) return std::nullopt;
    std::nth_element(xs.begin(), xs.begin() + std::ptrdiff_t(xs.size() / 2), xs.end());
    StandingFigure f;
    f.top = (float(ch) / 2 - float(top)) * perY;
    f.bottom = (float(ch) / 2 - float(bottom + 1)) * perY;
    f.insideShare = float(inside) / float(xs.size());
    f.middleX = xs[xs.size() / 2];
    return f;
}

TEST(UnitSheets, EveryFigureStandsInTheAreaThatPicksItsUnit) {
    // A player drops a card on whatever part of a unit is seen, its feet most
    // of all (in a melee they may be all that shows of it). In every frame of
    // a unit's idle, walk and attack clips: its feet are in the area (within a
    // hundredth of the figure's height below it, about a pixel on screen: soles
    // drawn three pixels below it are not picked), nine tenths of the figure
    // is within the area's height (a swung weapon may reach out), its middle is
    // within the area's width, and standing idle, the area reaches no more than
    // 0.15 of the figure's height above its head.
    for (const UnitKind& kind : kUnitKinds) {
        for (const Entry& e : kManifest) {
            if (e.unit != kind.unit || (e.clip != Clip::Idle && e.clip != Clip::Walk && e.clip != kind.attack))
                continue;
            SCOPED_TRACE(std::string(kind.name) + ", " + Name(e));
            const auto alpha = Dxt5Alpha(ReadAll(PathOf(e)), e.width, e.height);
            std::string first;  // the first frame that fails, told in full
            int failing = 0;
            for (int frame = 0; frame < e.frames; ++frame) {
                const std::optional<StandingFigure> f = FigureOf(alpha, e, frame, kind);
                ASSERT_TRUE(f.has_value()) << "frame " << frame << " is empty";
                const float h = f->Height();
                std::ostringstream wrong;
                wrong << std::fixed << std::setprecision(1);
                if (f->bottom < -kind.halfHeight - 0.01f * h)
                    wrong << " its feet hang " << -kind.halfHeight - f->bottom << " below the area;";
                if (f->insideShare < 0.9f)
                    wrong << " only " << std::setprecision(3) << f->insideShare << std::setprecision(1)
                          << " of it is within the area's height;";
                if (std::abs(f->middleX) > kind.halfWidth) wrong << " its middle is beside the area;";
                if (e.clip == Clip::Idle && kind.halfHeight - f->top > 0.15f * h)
                    wrong << " the area reaches " << kind.halfHeight - f->top << " above its head;";
                if (wrong.str().empty()) continue;
                if (failing++ == 0) {
                    std::ostringstream told;
                    told << std::fixed << std::setprecision(1) << "frame " << frame << ": the figure stands from "
                         << f->bottom << " to " << f->top << " with its middle at x " << f->middleX
                         << ", the area is +-" << kind.halfWidth << " x +-" << kind.halfHeight << ":" << wrong.str();
                    first = told.str();
                }
            }
            EXPECT_TRUE(first.empty()) << failing << " of " << e.frames << " frames stand outside the area; " << first;
        }
    }
}

TEST(AssetManifest, PngFilesDecodeAtTheirSize) {
    for (const Entry& e : kManifest) {
        if (e.kind != Kind::Png) continue;
        SCOPED_TRACE(Name(e));
        int w = 0, h = 0, channels = 0;
        stbi_uc* pixels = stbi_load(PathOf(e).c_str(), &w, &h, &channels, 4);
        ASSERT_NE(pixels, nullptr) << stbi_failure_reason();
        EXPECT_EQ(w, e.width);
        EXPECT_EQ(h, e.height);
        stbi_image_free(pixels);
    }
}

TEST(AssetManifest, PicturesWithAFixedMeaningHoldIt) {
    auto alphaRange = [](const char* path, int& lo, int& hi) {
        int w = 0, h = 0, n = 0;
        stbi_uc* p = stbi_load((kResources / path).c_str(), &w, &h, &n, 4);
        ASSERT_NE(p, nullptr) << path;
        lo = 255, hi = 0;
        for (int i = 0; i < w * h; ++i) {
            lo = std::min<int>(lo, p[i * 4 + 3]);
            hi = std::max<int>(hi, p[i * 4 + 3]);
        }
        stbi_image_free(p);
    };
    int lo = 0, hi = 0;
    // Transparent sits under the volume buttons: fully transparent. Black is opaque.
    alphaRange("UI/Transparent.png", lo, hi);
    EXPECT_EQ(hi, 0);
    alphaRange("UI/BlackTexture.png", lo, hi);
    EXPECT_EQ(lo, 255);
    // Stacked overworld layers must let the others show through.
    for (const char* layer : {"UI/Chapter1Current.png", "UI/Chapter2Locked.png", "UI/Chapter3Locked.png"}) {
        alphaRange(layer, lo, hi);
        EXPECT_EQ(lo, 0) << layer;
        EXPECT_GT(hi, 0) << layer;
    }
}

TEST(AssetManifest, SoundsDecodeWithTheirChannelCount) {
    for (const Entry& e : kManifest) {
        if (e.kind != Kind::Sound) continue;
        SCOPED_TRACE(Name(e));
        SF_INFO info{};
        SNDFILE* sf = sf_open(PathOf(e).c_str(), SFM_READ, &info);
        ASSERT_NE(sf, nullptr) << sf_strerror(nullptr);
        EXPECT_EQ(info.channels, e.channels);
        EXPECT_EQ(info.samplerate, e.sampleRate);
        EXPECT_EQ(info.frames, sf_count_t(e.seconds * e.sampleRate));
        // Not silent.
        std::vector<short> samples(std::size_t(info.frames) * info.channels);
        EXPECT_EQ(sf_read_short(sf, samples.data(), sf_count_t(samples.size())), sf_count_t(samples.size()));
        int peak = 0;
        for (short s : samples) peak = std::max(peak, std::abs(int(s)));
        EXPECT_GT(peak, 3000);
        sf_close(sf);
    }
}

TEST(AssetManifest, SongsLoopWithoutAJump) {
    for (const Entry& e : kManifest) {
        if (e.kind != Kind::Sound || e.channels != 2) continue;
        SCOPED_TRACE(Name(e));
        SF_INFO info{};
        SNDFILE* sf = sf_open(PathOf(e).c_str(), SFM_READ, &info);
        ASSERT_NE(sf, nullptr);
        std::vector<short> s(std::size_t(info.frames) * 2);
        sf_read_short(sf, s.data(), sf_count_t(s.size()));
        sf_close(sf);
        // The step from the last frame to the first is no bigger than the largest step inside.
        int largest = 0;
        for (std::size_t i = 2; i < s.size(); ++i) largest = std::max(largest, std::abs(s[i] - s[i - 2]));
        EXPECT_LE(std::abs(s[0] - s[s.size() - 2]), largest);
        EXPECT_LE(std::abs(s[1] - s[s.size() - 1]), largest);
    }
}

TEST(AssetManifest, FontsLoadInFreeTypeAndCoverAscii) {
    FT_Library library = nullptr;
    ASSERT_EQ(FT_Init_FreeType(&library), 0);
    for (const Entry& e : kManifest) {
        if (e.kind != Kind::Font) continue;
        SCOPED_TRACE(Name(e));
        FT_Face face = nullptr;
        ASSERT_EQ(FT_New_Face(library, PathOf(e).c_str(), 0, &face), 0);
        // The text code derives spacing from font units; it looks right at 2048 per em.
        EXPECT_EQ(face->units_per_EM, 2048);
        for (FT_ULong ch = 32; ch < 127; ++ch) EXPECT_NE(FT_Get_Char_Index(face, ch), 0u) << char(ch);
        FT_Done_Face(face);
    }
    FT_Done_FreeType(library);
    for (const Entry& e : kManifest)
        if (e.kind == Kind::Licence) {
            EXPECT_GT(fs::file_size(PathOf(e)), 1000u) << Name(e);
        }
}

// A second run, with another number of threads, writes the same bytes as the build did.
TEST(AssetGenerator, WritesTheSameBytesEveryRun) {
    const fs::path out = fs::temp_directory_path() / ("tessaril-assets-" + std::to_string(::getpid()));
    fs::remove_all(out);
    const std::string command = "./tessaril_assetgen \"" + out.string() + "\" --jobs 3 > /dev/null";
    ASSERT_EQ(std::system(command.c_str()), 0);
    for (const Entry& e : kManifest) {
        const auto built = ReadAll(PathOf(e));
        const auto again = ReadAll(out / fs::path(std::string(e.path)));
        EXPECT_FALSE(again.empty()) << Name(e);
        EXPECT_TRUE(built == again) << Name(e) << " differs between runs";
    }
    fs::remove_all(out);
}

}  // namespace
