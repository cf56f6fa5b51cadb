// tessaril_assetgen: draws every picture, synthesises every sound and copies every
// font the game names, into a Resources folder.
//
//   tessaril_assetgen <Resources folder> [--contact-sheet <file.png>] [--pages on] [--jobs N] [--only <substring>]
//
// --pages on also writes each section of the contact sheet as its own picture;
// --only limits the run to the entries whose path holds the text; --frame-size N
// draws the frames of the contact sheet's strips N pixels wide (default 120).
//
// The output depends on nothing but this program: no clock, no unseeded random numbers.
#include <malloc.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <exception>
#include <filesystem>
#include <fstream>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "ContactSheet.h"
#include "Manifest.h"
#include "Painters.h"
#include "Text.h"
#include "Writers.h"

namespace fs = std::filesystem;
using namespace assetgen;

namespace {

Image Paint(const Entry& e) {
    if (e.unit != Unit::None) return PaintUnitSheet(e);
    if (e.columns > 0) return PaintEffectSheet(e);
    const auto& painters = PicturePainters();
    const auto it = painters.find(e.path);
    if (it == painters.end()) throw std::runtime_error("no painter for " + std::string(e.path));
    Canvas c = it->second(e);
    if (c.Width() != e.width || c.Height() != e.height)
        throw std::runtime_error("painter drew the wrong size for " + std::string(e.path));
    return c.ToImage();
}

void CopyFile(const fs::path& from, const fs::path& to) {
    std::ifstream in(from, std::ios::binary);
    if (!in) throw std::runtime_error("missing " + from.string() + " (run scripts/install-deps.sh)");
    std::ofstream out(to, std::ios::binary | std::ios::trunc);
    out << in.rdbuf();
    if (!out) throw std::runtime_error("cannot write " + to.string());
}

// Rough cost so the big sheets start first and the threads finish together.
long Cost(const Entry& e) {
    if (e.kind == Kind::Sound) return long(e.seconds * e.channels * 200000);
    if (e.unit != Unit::None) return long(e.frames) * 4000000;
    return long(e.width) * e.height;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 2) {
        std::fprintf(stderr,
                     "usage: %s <Resources folder> [--contact-sheet file.png] [--sheets folder] [--jobs N] [--only text]\n",
                     argv[0]);
        return 2;
    }
    const fs::path root = argv[1];
    fs::path contact;
    fs::path sheets;  // full-size review copies of every sheet, with the cell grid
    std::string only;
    bool pages = false;
    unsigned jobs = std::max(1u, std::thread::hardware_concurrency());
    for (int i = 2; i + 1 < argc; i += 2) {
        const std::string opt = argv[i];
        if (opt == "--contact-sheet") contact = argv[i + 1];
        else if (opt == "--jobs") jobs = unsigned(std::max(1, std::stoi(argv[i + 1])));
        else if (opt == "--only") only = argv[i + 1];
        else if (opt == "--sheets") sheets = argv[i + 1];
        else if (opt == "--frame-size") ContactSheet::SetFrameSize(std::stoi(argv[i + 1]));
        else if (opt == "--pages") pages = std::string(argv[i + 1]) == "on";
    }
    // Keep freed canvases in the heap: handing them back to the kernel and faulting
    // them in again costs more than all the drawing.
    mallopt(M_MMAP_THRESHOLD, 512 << 20);
    mallopt(M_TRIM_THRESHOLD, 1 << 30);
    const auto started = std::chrono::steady_clock::now();
    try {
        // Load the label fonts before the threads start.
        LabelFace();
        TitleFace();
    } catch (const std::exception& ex) {
        std::fprintf(stderr, "assetgen: %s\n", ex.what());
        return 1;
    }

    std::vector<std::size_t> order;
    for (std::size_t i = 0; i < kManifest.size(); ++i)
        if (only.empty() || kManifest[i].path.find(only) != std::string_view::npos) order.push_back(i);
    std::stable_sort(order.begin(), order.end(), [](std::size_t a, std::size_t b) { return Cost(kManifest[a]) > Cost(kManifest[b]); });

    std::vector<Canvas> thumbs(kManifest.size());
    std::atomic<std::size_t> next{0};
    std::atomic<int> failures{0};
    std::mutex printMutex;
    auto worker = [&] {
        for (std::size_t n = next++; n < order.size(); n = next++) {
            const Entry& e = kManifest[order[n]];
            const fs::path out = root / fs::path(std::string(e.path));
            try {
                fs::create_directories(out.parent_path());
                switch (e.kind) {
                    case Kind::Png:
                    case Kind::Dds: {
                        const Image art = Paint(e);
                        if (e.kind == Kind::Png) WritePng(out, art);
                        else WriteDds(out, art, e.dxt);
                        if (!contact.empty()) thumbs[order[n]] = ContactSheet::Thumbnail(e, art);
                        if (!sheets.empty() && e.columns > 0) {
                            const fs::path review = sheets / fs::path(std::string(e.path)).replace_extension(".png");
                            fs::create_directories(review.parent_path());
                            WritePng(review, ContactSheet::FullSizeSheet(e, art), 3);
                        }
                        break;
                    }
                    case Kind::Sound: WriteWav(out, SynthesiseSound(e), e.channels, e.sampleRate); break;
                    case Kind::Font:
                    case Kind::Licence: CopyFile(fs::path(std::string(e.source)), out); break;
                }
            } catch (const std::exception& ex) {
                std::lock_guard lock(printMutex);
                std::fprintf(stderr, "assetgen: %s: %s\n", std::string(e.path).c_str(), ex.what());
                ++failures;
            }
        }
    };
    std::vector<std::thread> threads;
    for (unsigned t = 0; t < jobs; ++t) threads.emplace_back(worker);
    for (auto& t : threads) t.join();
    if (failures > 0) return 1;

    if (!contact.empty()) {
        try {
            fs::create_directories(contact.parent_path());
            ContactSheet::Write(contact, thumbs, pages);
        } catch (const std::exception& ex) {
            std::fprintf(stderr, "assetgen: contact sheet: %s\n", ex.what());
            return 1;
        }
    }
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
    std::printf("assetgen: %zu files in %s (%.1f s, %u threads)\n", order.size(), root.string().c_str(), seconds, jobs);
    return 0;
}
