// The asset tables, the effect factories and the unit animation builders, checked
// against the texture grids the asset generator cuts its sheets to.
#include "kv/sprite/AssetTables.h"
#include "kv/sprite/EffectAnimationTable.h"
#include "kv/sprite/EffectAnimations.h"
#include "kv/sprite/SpriteClipLibrary.h"
#include "kv/sprite/UnitAnimations.h"

#include "tools/assetgen/Manifest.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>

using namespace KV;

namespace {

// Every frame's rectangle lies inside the texture, whichever way it faces.
void ExpectInsideTexture(const SpriteClip& clip) {
    for (const SpriteFrame& f : clip.frames) {
        // A mirrored frame stores X at its right edge with a negative Width, so its left edge is X
        // + Width. With X 0.4 and Width -0.2, the frame spans 0.2 to 0.4.
        const float left = f.Width < 0 ? f.X + f.Width : f.X;
        const float right = f.Width < 0 ? f.X : f.X + f.Width;
        EXPECT_GE(left, 0.0f) << clip.name;
        EXPECT_LE(right, 1.0f) << clip.name;
        EXPECT_GE(f.Y, 0.0f) << clip.name;
        EXPECT_LE(f.Y + f.Height, 1.0f) << clip.name;
    }
}

// Returns the single clip registered in SpriteClipLibrary under the animation's sheet id, failing
// the expectation unless there is exactly one. The static empty clip gives a reference to return
// when the list is empty.
const SpriteClip& OnlyClip(const SpriteSheetAnimation& animation) {
    const std::vector<SpriteClip>& clips = SpriteClipLibrary::Instance().GetClips(animation.spriteSheetId);
    EXPECT_EQ(clips.size(), 1u);
    static const SpriteClip none;
    return clips.empty() ? none : clips.front();
}

} // namespace

TEST(AssetTables, LookupsOfAbsentKeysGiveNothingAndChangeNothing) {
    // The 76 entries are 19 states times four facings, indexed 0 up, 1 down, 2 left and 3 right,
    // as the names show.
    EXPECT_EQ(AnimationStateNames.size(), 76u);
    EXPECT_EQ((AnimationStateNames[{AnimationState::Idle, 2}]), "IDLE LEFT");
    EXPECT_EQ((AnimationStateNames[{AnimationState::ChargeAttack, 3}]), "CHARGE ATTACK RIGHT");
    EXPECT_EQ((AnimationStateNames[{15, 0}]), "TRIPLE_STAB UP");
    EXPECT_EQ((AnimationStateNames[{16, 1}]), "FLOOR_SPIKE DOWN");
    // Facing 4 has no entry, so the lookup yields an empty string and, unlike std::map's
    // operator[], inserts nothing, as the size check after it confirms.
    EXPECT_EQ((AnimationStateNames[{2, 4}]), "");
    EXPECT_EQ(AnimationStateNames.size(), 76u);

    // Keys are {unit class, action}. Table 0 holds the 15 player paths, table 1 the 30 enemy
    // paths, and table 2 is empty. Any missing key gives an empty string.
    EXPECT_EQ(PlayerTexturePaths.size(), 15u);
    EXPECT_EQ(EnemyTexturePaths.size(), 30u);
    EXPECT_EQ((CharacterTexturePaths[0][{0, 13}]), "Resources\\Textures\\Characters\\Player\\Warrior\\Warrior_Run.dds");
    EXPECT_EQ((CharacterTexturePaths[1][{3, 7}]), "Resources\\Textures\\Characters\\Enemy\\Calvalry\\Cavalry_Attack.dds");
    EXPECT_EQ((CharacterTexturePaths[1][{4, 23}]), "Resources\\Textures\\Characters\\Enemy\\Drsak\\DraskSpikeGround.dds");
    for (const ByteKey& absent : {ByteKey{0, 4}, ByteKey{0, 9}, ByteKey{1, 0}, ByteKey{4, 0}})
        EXPECT_EQ(CharacterTexturePaths[0][absent], "") << int(absent.first) << "," << int(absent.second);
    for (const ByteKey& absent : {ByteKey{0, 10}, ByteKey{2, 16}, ByteKey{0, 4}})
        EXPECT_EQ(CharacterTexturePaths[1][absent], "");
    EXPECT_EQ(CharacterTexturePaths[2].size(), 0u);

    // Effects 9 and 11 share one texture, and index 19 gives an empty path, matching the effect
    // ids 0 to 18.
    EXPECT_EQ(EffectTexturePaths[9], EffectTexturePaths[11]);
    EXPECT_EQ(EffectTexturePaths[17], "Resources\\Textures\\VFX\\Spike.dds");
    EXPECT_EQ(EffectTexturePaths[19], "");
}

TEST(EffectAnimationTable, EveryIdFindsItsClipAndNoOtherIdFindsOne) {
    // Ids 7, 8 and 10 all play a clip named Player Slash, while every other id has its own name.
    const char* names[19] = {"Buff",   "Damage", "Death",       "Debuff",      "Enemy Slash", "Heal",
                             "Lance",  "Player Slash", "Player Slash", "Bullet", "Player Slash", "Bullet Expo",
                             "Stun",   "Summon", "bossDeath",   "Fire Ground", "fireball falling", "Spike start",
                             "Spike"};
    for (std::uint8_t id = 0; id < 19; ++id) {
        const EffectAnimationFactory factory = EffectAnimationTable[id];
        ASSERT_NE(factory, nullptr) << int(id);
        // The argument is the facing, with 3 meaning right.
        const SpriteSheetAnimation animation = factory(3);
        EXPECT_STREQ(animation.currentClip, names[id]);
        EXPECT_STREQ(OnlyClip(animation).name, names[id]);
    }
    // Any id from 19 up, including 255, has no factory.
    EXPECT_EQ(EffectAnimationTable[19], nullptr);
    EXPECT_EQ(EffectAnimationTable[255], nullptr);

    // Ids 7 and 8 build separate sheets whose single clips still compare equal.
    const SpriteSheetAnimation seven = EffectAnimationTable[7](2);
    const SpriteSheetAnimation eight = EffectAnimationTable[8](2);
    EXPECT_NE(seven.spriteSheetId, eight.spriteSheetId);
    EXPECT_EQ(OnlyClip(seven), OnlyClip(eight));
}

TEST(EffectAnimations, CellsTimingAndMirroringOfEveryFactory) {
    struct Row {
        const char* what;
        std::function<SpriteSheetAnimation()> make;
        bool loop;
        float delay;
        int columns, rows;
        std::vector<std::pair<int, int>> cells;
        bool mirrored;
    };
    // Cells are {column, row} pairs in a grid of columns by rows. four1 covers a whole row of four
    // plus the first cell of the next row.
    const std::vector<std::pair<int, int>> row0of5{{0, 0}, {1, 0}, {2, 0}, {3, 0}, {4, 0}};
    const std::vector<std::pair<int, int>> four1{{0, 0}, {1, 0}, {2, 0}, {3, 0}, {0, 1}};
    const std::vector<std::pair<int, int>> seven{{0, 0}, {1, 0}, {2, 0}, {3, 0}, {0, 1}, {1, 1}, {2, 1}};
    const std::vector<std::pair<int, int>> six{{0, 0}, {1, 0}, {2, 0}, {3, 0}, {0, 1}, {1, 1}};
    // bossDeath plays twelve cells: all four columns of rows 0 to 2 of a four-by-four grid.
    std::vector<std::pair<int, int>> boss;
    for (int r = 0; r < 3; ++r)
        for (int c = 0; c < 4; ++c)
            boss.emplace_back(c, r);
    // Mirroring depends on the effect and facing. Enemy Slash is mirrored for up, down and left
    // but not right, and Lance for up and right but not left. Fire Ground and Spike start stay
    // unmirrored even when facing left.
    const std::vector<Row> rows = {
        {"Buff left", [] { return CreateBuffAnimation(2); }, false, 0.2f, 5, 2, row0of5, true},
        {"Buff right", [] { return CreateBuffAnimation(3); }, false, 0.2f, 5, 2, row0of5, false},
        {"Damage left", [] { return CreateDamageAnimation(2); }, false, 0.05f, 5, 2, row0of5, true},
        {"Death up", [] { return CreateDeathAnimation(0); }, false, 0.2f, 5, 2, row0of5, false},
        {"Debuff left", [] { return CreateDebuffAnimation(2); }, false, 0.2f, 5, 2, row0of5, true},
        {"Enemy Slash right", [] { return CreateEnemySlashAnimation(3); }, false, 0.15f, 5, 2, row0of5, false},
        {"Enemy Slash up", [] { return CreateEnemySlashAnimation(0); }, false, 0.15f, 5, 2, row0of5, true},
        {"Enemy Slash down", [] { return CreateEnemySlashAnimation(1); }, false, 0.15f, 5, 2, row0of5, true},
        {"Enemy Slash left", [] { return CreateEnemySlashAnimation(2); }, false, 0.15f, 5, 2, row0of5, true},
        {"Heal left", [] { return CreateHealAnimation(2); }, false, 0.2f, 5, 2, row0of5, true},
        {"Lance left", [] { return CreateLanceAnimation(2); }, false, 0.05f, 5, 2, row0of5, false},
        {"Lance up", [] { return CreateLanceAnimation(0); }, false, 0.05f, 5, 2, row0of5, true},
        {"Lance right", [] { return CreateLanceAnimation(3); }, false, 0.05f, 5, 2, row0of5, true},
        {"Player Slash left", [] { return CreatePlayerSlashAnimation(2); }, false, 0.15f, 5, 2, row0of5, true},
        {"Bullet", [] { return CreateBulletAnimation(1); }, true, 0.125f, 5, 2, {{0, 0}, {1, 0}, {2, 0}}, false},
        {"Bullet Expo left", [] { return CreateBulletExplosionAnimation(2); }, false, 0.125f, 5, 2, {{3, 0}, {4, 0}},
         true},
        {"Stun up", [] { return CreateStunAnimation(0); }, true, 0.125f, 4, 2, four1, false},
        {"Stun left", [] { return CreateStunAnimation(2); }, true, 0.125f, 4, 2, four1, true},
        {"Summon left", [] { return CreateSummonAnimation(2); }, true, 0.125f, 4, 2, four1, true},
        {"bossDeath left", [] { return CreateBossDeathAnimation(2); }, true, static_cast<float>(1.0 / 6), 4, 4, boss,
         true},
        {"Fire Ground left", [] { return CreateFireGroundAnimation(2); }, false, 0.125f, 4, 2, seven, false},
        {"fireball falling 4", [] { return CreateFireballFallingAnimation(4); }, true, 0.025f, 4, 2, four1, false},
        {"fireball falling left", [] { return CreateFireballFallingAnimation(2); }, true, 0.025f, 4, 2, four1, true},
        {"Spike start left", [] { return CreateSpikeStartAnimation(2); }, false, 0.125f, 4, 2, four1, false},
        {"Spike 4", [] { return CreateSpikeAnimation(4); }, false, 0.125f, 4, 2, {{0, 1}}, false},
        {"Fire Ground loop", [] { return CreateFireGroundLoopAnimation(); }, true, 0.375f, 4, 2, seven, false},
        {"Fire Ground short", [] { return CreateFireGroundShortLoopAnimation(); }, true, 0.375f, 4, 2, six, false},
        {"Node Active", [] { return CreateNodeActiveAnimation(); }, true, static_cast<float>(1.0 / 7), 4, 2, seven,
         false},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        const SpriteSheetAnimation animation = row.make();
        // Every factory returns an animation that is already playing from frame 0 with no time
        // elapsed.
        EXPECT_TRUE(animation.playing);
        EXPECT_EQ(animation.currentFrame, 0u);
        EXPECT_EQ(animation.elapsed, 0.0f);
        const SpriteClip& clip = OnlyClip(animation);
        EXPECT_STREQ(animation.currentClip, clip.name);
        EXPECT_EQ(clip.loop, row.loop);
        ASSERT_EQ(clip.frames.size(), row.cells.size());
        // Cells split the texture evenly: with 5 columns and 2 rows, a cell is 0.2 wide and 0.5
        // high.
        const float w = 1.0f / static_cast<float>(row.columns);
        const float h = 1.0f / static_cast<float>(row.rows);
        for (std::size_t i = 0; i < row.cells.size(); ++i) {
            const SpriteFrame& f = clip.frames[i];
            const auto [c, r] = row.cells[i];
            // Delays are compared exactly, so each factory must produce the same float as the
            // listed literal or quotient.
            EXPECT_EQ(f.Delay, row.delay);
            // A mirrored cell starts at its right edge. Buff left cell {0, 0} gives X 0.2 and
            // Width -0.2 instead of X 0 and Width 0.2.
            EXPECT_FLOAT_EQ(f.X, static_cast<float>(row.mirrored ? c + 1 : c) * w) << i;
            EXPECT_FLOAT_EQ(f.Width, row.mirrored ? -w : w);
            EXPECT_FLOAT_EQ(f.Y, static_cast<float>(r) * h) << i;
            EXPECT_FLOAT_EQ(f.Height, h);
        }
        ExpectInsideTexture(clip);
    }
    // Two calls: two sheets with equal clips.
    const SpriteSheetAnimation a = CreateStunAnimation(2);
    const SpriteSheetAnimation b = CreateStunAnimation(2);
    EXPECT_NE(a.spriteSheetId, b.spriteSheetId);
    EXPECT_EQ(OnlyClip(a), OnlyClip(b));
}

namespace {

// The action whose texture a state's clips play on; HURT plays on none.
int ActionOfState(std::uint8_t state) {
    // The table is indexed by state 0 to 18, and the -1 at state 3 marks HURT. Actions 4, 5, 9, 13
    // and 18 belong to no state.
    constexpr int actions[19] = {0, 1, 2, -1, 3, 6, 7, 8, 10, 11, 12, 14, 15, 16, 17, 19, 20, 21, 22};
    return actions[state];
}

const assetgen::Entry* ManifestEntry(std::string_view path) {
    std::string relative(path.substr(std::string_view("Resources\\").size()));
    for (char& c : relative)
        if (c == '\\')
            c = '/';
    for (const assetgen::Entry& entry : assetgen::kManifest)
        if (entry.path == relative)
            return &entry;
    // nullptr means the manifest lists no sheet for the path.
    return nullptr;
}

} // namespace

TEST(UnitAnimations, EveryBuilderMatchesTheSheetsItPlaysOn) {
    struct Row {
        const char* what;
        std::vector<SpriteClip> (*build)();
        std::uint8_t side;
        std::uint8_t unitClass;
        std::size_t clips;
        // mirroredFacing is the one facing drawn with flipped frames: left (2) for player units
        // and right (3) for enemies.
        std::uint8_t mirroredFacing;
    };
    const Row rows[] = {
        {"player warrior", &BuildPlayerWarriorAnimations, 0, 0, 32, 2},
        {"player crossbow man", &BuildPlayerCrossbowManAnimations, 0, 2, 32, 2},
        {"enemy warrior", &BuildEnemyWarriorAnimations, 1, 0, 20, 3},
        {"enemy healer", &BuildEnemyHealerAnimations, 1, 1, 24, 3},
        {"enemy crossbow man", &BuildEnemyCrossbowManAnimations, 1, 2, 20, 3},
        {"enemy cavalry", &BuildEnemyCavalryAnimations, 1, 3, 28, 3},
        {"boss", &BuildBossAnimations, 1, 4, 32, 3},
    };
    // Within each group of four clips, the facings come in the order right, left, up, down. So the
    // clip count divided by 4 is the number of states, for example 8 for the player warrior.
    const std::uint8_t facings[4] = {3, 2, 0, 1};
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        const std::vector<SpriteClip> clips = row.build();
        ASSERT_EQ(clips.size(), row.clips);
        EXPECT_EQ(row.build(), clips) << "stateless";
        bool hasHurt = false;
        for (std::size_t s = 0; s < clips.size(); s += 4) {
            // The state is read back from the right-facing clip's name.
            std::uint8_t state = 255;
            // All 19 states are tried, and the group's state is the one whose right-facing name
            // matches. state stays 255 if none does.
            for (std::uint8_t candidate = 0; candidate < 19; ++candidate)
                if (AnimationStateNames[{candidate, 3}] == clips[s].name)
                    state = candidate;
            ASSERT_NE(state, 255) << clips[s].name;
            hasHurt = hasHurt || state == AnimationState::Hurt;
            const SpriteClip* plain = nullptr;
            for (std::size_t k = 0; k < 4; ++k) {
                const SpriteClip& clip = clips[s + k];
                EXPECT_EQ((AnimationStateNames[{state, facings[k]}]), clip.name);
                EXPECT_EQ(clip.loop, clips[s].loop);
                ExpectInsideTexture(clip);
                // plain is the first clip of the group whose facing is not the mirrored one, which
                // is right for players and left for enemies.
                if (facings[k] != row.mirroredFacing && plain == nullptr)
                    plain = &clip;
            }
            // Up and down use the unmirrored frames; the mirrored facing shows
            // the same cells flipped.
            const SpriteClip& mirrored = clips[s + (row.mirroredFacing == 3 ? 0 : 1)];
            for (std::size_t k = 0; k < 4; ++k)
                if (facings[k] != row.mirroredFacing) {
                    EXPECT_EQ(clips[s + k].frames, plain->frames) << clips[s + k].name;
                }
            // The mirrored clip, at index 0 when right is mirrored and at index 1 when left is,
            // must hold the same cells flipped.
            ASSERT_EQ(mirrored.frames.size(), plain->frames.size());
            for (std::size_t i = 0; i < plain->frames.size(); ++i) {
                // Flipping moves X to the cell's right edge. A plain frame at X 0 with Width
                // 0.1953125 becomes X 0.1953125 with Width -0.1953125, as TAUNT LEFT shows below.
                EXPECT_EQ(mirrored.frames[i].X, plain->frames[i].X + plain->frames[i].Width);
                EXPECT_EQ(mirrored.frames[i].Width, -plain->frames[i].Width);
                EXPECT_EQ(mirrored.frames[i].Y, plain->frames[i].Y);
            }

            // HURT maps to -1 and has no sheet to compare against, so only its names and mirroring
            // are checked.
            const int action = ActionOfState(state);
            if (action < 0)
                continue;
            // The sheet path is looked up by side, then by {unit class, action}. An empty path
            // means the table lacks the sheet this state plays on.
            const std::string_view path =
                CharacterTexturePaths[row.side][{row.unitClass, static_cast<std::uint8_t>(action)}];
            ASSERT_FALSE(path.empty()) << clips[s].name;
            const assetgen::Entry* sheet = ManifestEntry(path);
            ASSERT_NE(sheet, nullptr) << path;
            SCOPED_TRACE(std::string(path));
            // Frames fill the sheet row by row from firstRow. Frame i sits at column i % columns
            // and row firstRow + i / columns, so with 5 columns frame 7 is column 2 of row
            // firstRow + 1.
            ASSERT_EQ(plain->frames.size(), static_cast<std::size_t>(sheet->frames));
            for (std::size_t i = 0; i < plain->frames.size(); ++i) {
                const int column = static_cast<int>(i) % sheet->columns;
                const int cellRow = sheet->firstRow + static_cast<int>(i) / sheet->columns;
                EXPECT_EQ(plain->frames[i].X, static_cast<float>(column * sheet->cellW)) << i;
                EXPECT_EQ(plain->frames[i].Y, static_cast<float>(cellRow * sheet->cellH)) << i;
                EXPECT_EQ(plain->frames[i].Width, static_cast<float>(sheet->cellW));
                EXPECT_EQ(plain->frames[i].Height, static_cast<float>(sheet->cellH));
                // The last frame must still fall inside the sheet's row count.
                EXPECT_LT(cellRow, sheet->rows);
            }
        }
        // Every unit class except the boss (4) must have a HURT group.
        EXPECT_EQ(hasHurt, row.unitClass != 4);
    }
}

TEST(UnitAnimations, DelaysAndPartialRowsAsListed) {
    const std::vector<SpriteClip> warrior = BuildPlayerWarriorAnimations();
    // SpriteFrame fields run Delay, X, Y, Width, Height. TAUNT RIGHT's sixth frame wraps to column
    // 0 of row 1, so its sheet has five cells per row.
    EXPECT_STREQ(warrior[0].name, "TAUNT RIGHT");
    EXPECT_EQ(warrior[0].frames[0], (SpriteFrame{0.04f, 0, 0, 0.1953125f, 0.1220703125f}));
    EXPECT_EQ(warrior[0].frames[5], (SpriteFrame{0.04f, 0, 0.1220703125f, 0.1953125f, 0.1220703125f}));
    // Left is the mirrored facing for players, so TAUNT LEFT's first frame starts at X 0.1953125
    // with Width -0.1953125.
    EXPECT_EQ(warrior[1].frames[0], (SpriteFrame{0.04f, 0.1953125f, 0, -0.1953125f, 0.1220703125f}));
    // MOVING: five cells of rows 1 and 2, four of row 3, each 1/19 s.
    const SpriteClip& moving = warrior[16];
    EXPECT_STREQ(moving.name, "MOVING RIGHT");
    // The last MOVING frame is column 3 of row 3, on cells 0.244140625 high, twice the height of
    // TAUNT's cells.
    EXPECT_EQ(moving.frames.back().Y, 3 * 0.244140625f);
    EXPECT_EQ(moving.frames.back().X, 3 * 0.1953125f);
    EXPECT_FLOAT_EQ(moving.frames[0].Delay, 0.05263158f);

    const std::vector<SpriteClip> enemy = BuildEnemyWarriorAnimations();
    const SpriteClip& idle = enemy[9]; // IDLE LEFT: unmirrored on a left-facing sheet
    EXPECT_STREQ(idle.name, "IDLE LEFT");
    // There are 51 frames of 1/51 s each. The last, i = 50, lands at column 0 of row 5, which fits
    // ten cells per row from row 0 (50 % 10 = 0, 50 / 10 = 5).
    EXPECT_EQ(idle.frames.size(), 51u);
    EXPECT_EQ(idle.frames.back(), (SpriteFrame{static_cast<float>(1.0 / 51), 0, 5 * 0.1220703125f, 0.09765625f,
                                               0.1220703125f}));
    EXPECT_FLOAT_EQ(BuildEnemyCrossbowManAnimations()[0].frames[0].Delay, 0.04444445f);
    const std::vector<SpriteClip> boss = BuildBossAnimations();
    // boss[0] and boss[4] are the right-facing clips of the first two state groups. The first
    // plays once and the second loops.
    EXPECT_FALSE(boss[0].loop) << "BATTLE_START";
    EXPECT_TRUE(boss[4].loop) << "FLOOR_SPIKE";
}
