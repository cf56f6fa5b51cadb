#pragma once
// An overview of the generated art for review: strips of frames of every unit and
// effect sheet, every card, and thumbnails of the other pictures, each labelled.
#include <filesystem>
#include <vector>

#include "Canvas.h"
#include "Manifest.h"

namespace assetgen {

class ContactSheet {
public:
    // Size of one frame in the strips (before any thumbnail is made).
    static void SetFrameSize(int pixels);
    // Called once per picture entry with its full-size art (any thread).
    static Canvas Thumbnail(const Entry& entry, const Image& art);
    // Lays the thumbnails out (index = manifest index; empty canvases are skipped)
    // and writes the overview, and on request one page per section beside it.
    static void Write(const std::filesystem::path& file, const std::vector<Canvas>& thumbnails, bool pagesToo);
    // A sheet at full size on a checker board, its cells parted by a one-pixel
    // grid line, so a figure cut at a cell edge shows (any thread).
    static Image FullSizeSheet(const Entry& entry, const Image& art);
};

}  // namespace assetgen
