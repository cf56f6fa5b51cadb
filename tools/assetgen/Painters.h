#pragma once
// The painters: each draws one kind of entry of the manifest.
#include <functional>
#include <map>
#include <string_view>
#include <vector>

#include "Canvas.h"
#include "Manifest.h"

namespace assetgen {

// One frame (cell) of a unit sheet, drawn facing right; the caller mirrors it.
Canvas PaintUnitFrame(const Entry& sheet, int frame, int cellPx);
// A whole unit sheet.
Image PaintUnitSheet(const Entry& sheet);
// A whole effect sheet (cells over the entire texture).
Image PaintEffectSheet(const Entry& sheet);

// Pictures drawn by name: cards, interface, HUD, icons, backgrounds.
using PicturePainter = std::function<Canvas(const Entry&)>;
const std::map<std::string_view, PicturePainter>& PicturePainters();

// Sound: interleaved samples for an entry of kind Sound.
std::vector<float> SynthesiseSound(const Entry& sound);

}  // namespace assetgen
