// The one depth order of everything a level draws, back to front. Sprites and
// texts are drawn by ascending world z in one pass; the game camera stands at
// z -1 and sees z -2 to 0, so a picture pinned to it takes its layer's depth
// less the camera's (Pinned). Widgets (the pause menu's buttons, the fade
// panel) are drawn after the sprites and texts of the camera, among themselves
// by the same depths, and only then do their press, click and hover handlers
// run; a handler that clears the world (a scene change) ends the frame there,
// unpresented. The cursor is drawn after everything else.
//
//   backdrop and board              -1.95, -1.9
//   terrain, units and effects      by board row: -0.6 for the front row, 0.01
//                                   further back per row, terrain just behind
//                                   the units of its row
//   floating texts                  -0.55
//   unit health panels, boss bar    their unit's depth + 0.2 (-0.47 .. -0.4), -0.45
//   energy bar, piles and hand      -0.32 .. -0.27
//   tool tips                       -0.2
//   information box, tutorial page  -0.15
//   chapter card, letterbox bars    -0.1, -0.09
//   pause menu and its pages        -0.05 .. 0, laid out by the camera's near plane
//   fade                            1
#pragma once

#include <array>
#include <cstdint>
#include <string_view>

namespace KV::DrawDepth {

inline constexpr float GameCameraZ = -1.0f;

inline constexpr float Backdrop = -1.95f;
inline constexpr float Board = -1.9f;
inline constexpr float FrontRow = -0.6f;
inline constexpr float RowStep = 0.01f;
inline constexpr float FloatingText = -0.55f;
inline constexpr float HudPanelRaise = 0.2f; // a unit's panel, above its unit
inline constexpr float BossBar = -0.45f;
inline constexpr float EnergyBar = -0.32f;   // orbs 0.01 in front of it
inline constexpr float Piles = -0.32f;
inline constexpr float EnergyCounter = -0.3f;
inline constexpr float LeftCard = -0.29f;    // the card the pointer just left
inline constexpr float Hand = -0.28f;
inline constexpr float PlayedCard = -0.27f;  // a played card flying off
inline constexpr float ToolTip = -0.2f;
inline constexpr float InfoBox = -0.15f;
inline constexpr float TutorialPage = -0.15f;
inline constexpr float ChapterCard = -0.1f;
inline constexpr float BossOverlay = -0.1f;
inline constexpr float LetterboxBars = -0.09f;
inline constexpr float Fade = 1.0f;

// The depth of a unit (and of the terrain, a hair behind) on a board row.
constexpr float Row(std::int32_t row) { return FrontRow - RowStep * static_cast<float>(row); }
// The local depth, under the game camera, of a picture pinned to it.
constexpr float Pinned(float worldZ) { return worldZ - GameCameraZ; }

// The layers as bands of world z [from, to), back to front.
struct Layer {
    std::string_view name;
    float from;
    float to;
};
inline constexpr std::array<Layer, 10> Layers{{
    {"board", -2.0f, -0.7f},
    {"terrain, units and effects", -0.7f, -0.58f},
    {"floating texts", -0.58f, -0.5f},
    {"health panels", -0.5f, -0.35f},
    {"energy bar and hand", -0.35f, -0.25f},
    {"tool tips", -0.25f, -0.18f},
    {"information box", -0.18f, -0.12f},
    {"chapter card and letterbox bars", -0.12f, -0.05f},
    {"pause menu and pages", -0.05f, 0.001f},
    {"fade", 0.001f, 1.001f},
}};

} // namespace KV::DrawDepth
