#pragma once
// The painters: each draws one kind of entry of the manifest.
#include <functional>
#include <map>
#include <string_view>
#include <vector>

#include "Canvas.h"
#include "Manifest.h"

namespace assetgen {

// Transparent pixels kept around every figure and effect inside its cell, so
// nothing is cut at a cell edge and filtering never bleeds in a neighbour.
constexpr float kCellMargin = 3.0f;

// One frame (cell) of a unit sheet, drawn facing right on a padded canvas (what
// reaches past the cell is kept); the caller fits and mirrors it.
Canvas PaintUnitFrame(const Entry& sheet, int frame, int cellPx);
// The point a unit stands on in its cell: its feet's centre on the ground line.
Vec UnitAnchor(const Entry& sheet, int cellPx);
// The scale a unit's figure is drawn at in every clip, about that point.
float UnitScale(Unit unit);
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
