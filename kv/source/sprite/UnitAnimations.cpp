/*
 * Builds the sprite clips for each unit kind from short per-state tables. Each builder passes rows
 * of StateClips to Build. Build turns every row into four clips, one per facing, names each
 * through AnimationStateNames by state and facing, and lays frames out cell by cell across the
 * sheet. Each builder mirrors one facing by flipping its frame rectangles: both player builders
 * mirror Left, and the enemy and boss builders mirror Right. Clips come back in table order, four
 * per row, in the facing order Right, Left, Up, Down.
 */
#include "kv/sprite/UnitAnimations.h"

#include "kv/sprite/AssetTables.h"

#include <cstdint>
#include <initializer_list>

namespace KV {

namespace {

using namespace AnimationState;

// Facing codes; each is paired with a state to pick a clip name.
constexpr std::uint8_t Up = 0;
constexpr std::uint8_t Down = 1;
constexpr std::uint8_t Left = 2;
constexpr std::uint8_t Right = 3;

// Cell sizes of the unit sheets, in normalised texture units.
constexpr float Wide = 0.1953125f;     // five columns
constexpr float Narrow = 0.09765625f;  // ten columns
constexpr float Tall = 0.244140625f;   // four rows
constexpr float Short = 0.1220703125f; // eight rows

// The four clips of one state: `frames` cells read row by row from column 0 of
// `firstRow`, each shown for numerator / denominator seconds.
struct StateClips {
    std::uint8_t state;
    bool loop;
    // Cell count; a value of zero gives a clip with no frames.
    int frames;
    // With {1, 25} each frame lasts 0.04 s, so 25 frames fill one second.
    int numerator;
    int denominator;
    float cellWidth;
    float cellHeight;
    // Cells per row; a frame index past this wraps to column 0 of the next row.
    int columns;
    // Zero-based row where frame 0 sits; the Moving rows use 1 to start one row down.
    int firstRow;
};

// Returns table.size() × 4 clips. Only mirroredFacing gets flipped rectangles; the other three
// facings share the same unflipped cells.
std::vector<SpriteClip> Build(std::initializer_list<StateClips> table, std::uint8_t mirroredFacing) {
    std::vector<SpriteClip> result;
    result.reserve(table.size() * 4);
    for (const StateClips& spec : table) {
        // The division is done in double so integer operands don't truncate: 1 / 25 would be 0 in
        // int, but here it gives 0.04.
        const float delay = static_cast<float>(static_cast<double>(spec.numerator) / spec.denominator);
        for (const std::uint8_t facing : {Right, Left, Up, Down}) {
            SpriteClip clip;
            clip.SetName(AnimationStateNames[{spec.state, facing}]);
            clip.loop = spec.loop;
            clip.frames.reserve(static_cast<std::size_t>(spec.frames));
            for (int i = 0; i < spec.frames; ++i) {
                // Example: the player warrior's Moving row has 14 frames, 5 columns and first row
                // 1, so frame 7 sits at column 2, row 2, giving X = 2 × Wide and Y = 2 × Tall.
                const auto column = static_cast<float>(i % spec.columns);
                const auto row = static_cast<float>(spec.firstRow + i / spec.columns);
                SpriteFrame frame{delay, column * spec.cellWidth, row * spec.cellHeight, spec.cellWidth,
                                  spec.cellHeight};
                // The rectangle starts at the cell's right edge and has a negative width, so it
                // covers the same cell read right to left. Frame 7 above gets X = 3 × Wide and
                // Width = −Wide.
                if (facing == mirroredFacing) {
                    frame.X = (column + 1.0f) * spec.cellWidth;
                    frame.Width = -spec.cellWidth;
                }
                clip.frames.push_back(frame);
            }
            result.push_back(std::move(clip));
        }
    }
    return result;
}

} // namespace

// Hurt runs 12 frames at 1/96 s, 0.125 s in all; like Death, it is built with loop false.
std::vector<SpriteClip> BuildPlayerWarriorAnimations() {
    return Build({{Taunt, true, 25, 1, 25, Wide, Short, 5, 0},
                  {Strike, true, 25, 1, 25, Wide, Short, 5, 0},
                  {Rally, true, 25, 1, 25, Wide, Short, 5, 0},
                  {Attacking, true, 15, 1, 15, Wide, Tall, 5, 0},
                  {Moving, true, 14, 1, 19, Wide, Tall, 5, 1},
                  {Idle, true, 26, 1, 26, Wide, Short, 5, 0},
                  {Death, false, 16, 1, 16, Wide, Tall, 5, 0},
                  {Hurt, false, 12, 1, 96, Wide, Tall, 5, 0}},
                 Left);
}

// Mark and Attacking use two-unit numerators: 35 frames at 2/35 s and 25 at 2/25 s, both lasting
// two seconds.
std::vector<SpriteClip> BuildPlayerCrossbowManAnimations() {
    return Build({{Snipe, true, 20, 1, 10, Wide, Tall, 5, 0},
                  {NetTrap, true, 18, 1, 9, Wide, Tall, 5, 0},
                  {Mark, true, 35, 2, 35, Wide, Short, 5, 0},
                  {Attacking, true, 25, 2, 25, Wide, Short, 5, 0},
                  {Moving, true, 10, 1, 15, Wide, Tall, 5, 1},
                  {Idle, true, 25, 1, 25, Wide, Short, 5, 0},
                  {Death, false, 20, 1, 15, Wide, Tall, 5, 0},
                  {Hurt, false, 15, 1, 120, Wide, Tall, 5, 0}},
                 Left);
}

// Idle uses Narrow cells over 10 columns: its 51 frames fill rows 0 to 4 and the first cell of row
// 5.
std::vector<SpriteClip> BuildEnemyWarriorAnimations() {
    return Build({{Attacking, true, 25, 1, 25, Wide, Short, 5, 0},
                  {Moving, true, 30, 1, 35, Wide, Short, 5, 1},
                  {Idle, true, 51, 1, 51, Narrow, Short, 10, 0},
                  {Death, false, 16, 1, 16, Wide, Tall, 5, 0},
                  {Hurt, false, 10, 1, 80, Wide, Tall, 5, 0}},
                 Right);
}

// Charge does not loop: 25 frames at 1/13 s, starting at row 1.
std::vector<SpriteClip> BuildEnemyCavalryAnimations() {
    return Build({{Attacking, true, 36, 1, 36, Wide, Short, 5, 0},
                  {ChargeAttack, true, 36, 1, 36, Wide, Short, 5, 0},
                  {Moving, true, 30, 1, 35, Wide, Short, 5, 1},
                  {Idle, true, 30, 1, 30, Wide, Short, 5, 0},
                  {Death, false, 26, 1, 26, Wide, Short, 5, 0},
                  {Hurt, false, 15, 1, 104, Wide, Tall, 5, 0},
                  {Charge, false, 25, 1, 13, Wide, Short, 5, 1}},
                 Right);
}

// Attacking runs 45 frames at 2/45 s, two seconds in all, on the ten-column grid.
std::vector<SpriteClip> BuildEnemyCrossbowManAnimations() {
    return Build({{Attacking, true, 45, 2, 45, Narrow, Short, 10, 0},
                  {Moving, true, 25, 1, 30, Wide, Short, 5, 1},
                  {Idle, true, 50, 1, 60, Narrow, Short, 10, 0},
                  {Death, false, 15, 1, 15, Wide, Tall, 5, 0},
                  {Hurt, false, 20, 1, 160, Wide, Tall, 5, 0}},
                 Right);
}

// Death plays 38 frames at 2/19 s each, four seconds, and does not loop.
std::vector<SpriteClip> BuildEnemyHealerAnimations() {
    return Build({{Heal, true, 30, 1, 15, Wide, Short, 5, 0},
                  {Moving, true, 39, 1, 39, Wide, Short, 5, 0},
                  {Summon, true, 30, 1, 15, Wide, Short, 5, 0},
                  {Idle, true, 30, 1, 30, Wide, Short, 5, 0},
                  {Death, false, 38, 2, 19, Wide, Short, 5, 0},
                  {Hurt, false, 25, 1, 200, Wide, Short, 5, 0}},
                 Right);
}

// The boss sheet is a 4-column grid. Its 26-frame clips fill rows 0 to 5 and two cells of row 6.
// Death plays those 26 frames at 1/13 s, two seconds.
std::vector<SpriteClip> BuildBossAnimations() {
    constexpr float Quarter = 0.25f;
    constexpr float Eighth = 0.125f;
    return Build({{BattleStart, false, 26, 1, 26, Quarter, Eighth, 4, 0},
                  {FloorSpike, true, 26, 1, 26, Quarter, Eighth, 4, 0},
                  {TripleStab, true, 26, 1, 26, Quarter, Eighth, 4, 0},
                  {RainOfSpears, true, 22, 1, 22, Quarter, Eighth, 4, 0},
                  {Attacking, true, 18, 1, 18, Quarter, Eighth, 4, 0},
                  {Moving, true, 18, 1, 18, Quarter, Eighth, 4, 1},
                  {Idle, true, 21, 1, 21, Quarter, Eighth, 4, 0},
                  {Death, false, 26, 1, 13, Quarter, Eighth, 4, 0}},
                 Right);
}

} // namespace KV
