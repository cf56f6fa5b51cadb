/*
 * Builds the sprite animations for combat effects from a table of clip specs. Build cuts the
 * texture into a grid of columns by rows and turns the chosen run of cells into frames of texture
 * coordinates. It mirrors those frames for some facing directions and stores the single clip on a
 * new sheet in the SpriteClipLibrary singleton. The returned animation refers to that sheet by id,
 * plays from frame 0 and has the clip selected by name. The Create functions forward their spec
 * and direction to Build, and the three without a direction pass 0.
 */
#include "kv/sprite/EffectAnimations.h"

#include "kv/sprite/SpriteClipLibrary.h"

namespace KV {

namespace {

// Only these two direction values are tested; any other value counts as neither left nor right.
constexpr std::uint8_t Left = 2;
constexpr std::uint8_t Right = 3;

// Which directions show the cells mirrored.
enum class Mirror { WhenLeft, UnlessRight, UnlessLeft, Never };

// One effect clip: `count` cells of a columns x rows grid over the whole
// texture, read row by row from cell index `first`.
struct EffectClip {
    const char* name;
    bool loop;
    // Copied into every frame's Delay.
    float delay;
    int columns;
    int rows;
    // Cell indexes run along a row first, so cell i sits at column i mod columns and row i /
    // columns.
    int first;
    int count;
    Mirror mirror;
};

// For direction 0, WhenLeft and Never give false while UnlessRight and UnlessLeft give true. For
// direction 2, only WhenLeft and UnlessRight mirror.
bool Mirrored(Mirror rule, std::uint8_t direction) {
    switch (rule) {
    case Mirror::WhenLeft:
        return direction == Left;
    case Mirror::UnlessRight:
        return direction != Right;
    case Mirror::UnlessLeft:
        return direction != Left;
    case Mirror::Never:
        break;
    }
    return false;
}

SpriteSheetAnimation Build(const EffectClip& spec, std::uint8_t direction) {
    SpriteClip clip;
    clip.SetName(spec.name);
    clip.loop = spec.loop;
    const float width = 1.0f / static_cast<float>(spec.columns);
    const float height = 1.0f / static_cast<float>(spec.rows);
    const bool mirrored = Mirrored(spec.mirror, direction);
    // Example with Bullet on its 5 by 2 grid: cells 0 to 2 give frames of width 0.2 and height 0.5
    // at X 0, 0.2 and 0.4, all at Y 0.
    for (int i = spec.first; i < spec.first + spec.count; ++i) {
        const auto column = static_cast<float>(i % spec.columns);
        const auto row = static_cast<float>(i / spec.columns);
        SpriteFrame frame{spec.delay, column * width, row * height, width, height};
        if (mirrored) {
            // Mirroring starts the frame at the cell's right edge and gives it a negative width.
            // Cell 0 of a 5-column grid becomes X 0.2, Width -0.2, which spans the same cell.
            frame.X = (column + 1.0f) * width;
            frame.Width = -width;
        }
        clip.frames.push_back(frame);
    }

    SpriteSheetAnimation animation;
    SpriteClipLibrary& library = SpriteClipLibrary::Instance();
    // Each call makes a fresh sheet, so animations built from the same spec never share a clip
    // list.
    animation.spriteSheetId = library.CreateSheet();
    animation.playing = true;
    animation.currentFrame = 0;
    animation.elapsed = 0.0f;
    library.AddClip(animation.spriteSheetId, clip);
    animation.SetCurrentClip(clip.name);
    return animation;
}

// With these delays the loops add up to whole numbers: 12 BossDeath frames at a sixth make 2, and
// 7 NodeActive frames at a seventh make 1.
constexpr float Sixth = static_cast<float>(1.0 / 6.0);
constexpr float Seventh = static_cast<float>(1.0 / 7.0);

constexpr EffectClip Buff{"Buff", false, 0.2f, 5, 2, 0, 5, Mirror::WhenLeft};
constexpr EffectClip Damage{"Damage", false, 0.05f, 5, 2, 0, 5, Mirror::WhenLeft};
constexpr EffectClip Death{"Death", false, 0.2f, 5, 2, 0, 5, Mirror::WhenLeft};
constexpr EffectClip Debuff{"Debuff", false, 0.2f, 5, 2, 0, 5, Mirror::WhenLeft};
constexpr EffectClip EnemySlash{"Enemy Slash", false, 0.15f, 5, 2, 0, 5, Mirror::UnlessRight};
constexpr EffectClip Heal{"Heal", false, 0.2f, 5, 2, 0, 5, Mirror::WhenLeft};
constexpr EffectClip Lance{"Lance", false, 0.05f, 5, 2, 0, 5, Mirror::UnlessLeft};
constexpr EffectClip PlayerSlash{"Player Slash", false, 0.15f, 5, 2, 0, 5, Mirror::WhenLeft};
constexpr EffectClip Bullet{"Bullet", true, 0.125f, 5, 2, 0, 3, Mirror::WhenLeft};
// Starts at cell 3, so its two frames are the cells right after Bullet's three on the same grid.
constexpr EffectClip BulletExplosion{"Bullet Expo", false, 0.125f, 5, 2, 3, 2, Mirror::WhenLeft};
// On a 4-column grid, the fifth cell (index 4) wraps to column 0 of row 1.
constexpr EffectClip Stun{"Stun", true, 0.125f, 4, 2, 0, 5, Mirror::WhenLeft};
constexpr EffectClip Summon{"Summon", true, 0.125f, 4, 2, 0, 5, Mirror::WhenLeft};
// A 4 by 4 grid with 12 cells fills the top three rows, and each frame is a quarter wide and a
// quarter high.
constexpr EffectClip BossDeath{"bossDeath", true, Sixth, 4, 4, 0, 12, Mirror::WhenLeft};
constexpr EffectClip FireGround{"Fire Ground", false, 0.125f, 4, 2, 0, 7, Mirror::Never};
constexpr EffectClip FireballFalling{"fireball falling", true, 0.025f, 4, 2, 0, 5, Mirror::WhenLeft};
constexpr EffectClip SpikeStart{"Spike start", false, 0.125f, 4, 2, 0, 5, Mirror::Never};
// A single frame: cell 4, at column 0 of row 1, which is also the last frame of SpikeStart.
constexpr EffectClip Spike{"Spike", false, 0.125f, 4, 2, 4, 1, Mirror::Never};
// Shares its clip name with FireGround and FireGroundShortLoop. Each built animation has its own
// sheet, so the names never meet in one list.
constexpr EffectClip FireGroundLoop{"Fire Ground", true, 0.375f, 4, 2, 0, 7, Mirror::Never};
constexpr EffectClip FireGroundShortLoop{"Fire Ground", true, 0.375f, 4, 2, 0, 6, Mirror::Never};
// Column i mod 4, row i div 4: all seven cells stay inside the texture.
constexpr EffectClip NodeActive{"Node Active", true, Seventh, 4, 2, 0, 7, Mirror::Never};

} // namespace

SpriteSheetAnimation CreateBuffAnimation(std::uint8_t direction) { return Build(Buff, direction); }
SpriteSheetAnimation CreateDamageAnimation(std::uint8_t direction) { return Build(Damage, direction); }
SpriteSheetAnimation CreateDeathAnimation(std::uint8_t direction) { return Build(Death, direction); }
SpriteSheetAnimation CreateDebuffAnimation(std::uint8_t direction) { return Build(Debuff, direction); }
SpriteSheetAnimation CreateEnemySlashAnimation(std::uint8_t direction) { return Build(EnemySlash, direction); }
SpriteSheetAnimation CreateHealAnimation(std::uint8_t direction) { return Build(Heal, direction); }
SpriteSheetAnimation CreateLanceAnimation(std::uint8_t direction) { return Build(Lance, direction); }
SpriteSheetAnimation CreatePlayerSlashAnimation(std::uint8_t direction) { return Build(PlayerSlash, direction); }
SpriteSheetAnimation CreateBulletAnimation(std::uint8_t direction) { return Build(Bullet, direction); }
SpriteSheetAnimation CreateBulletExplosionAnimation(std::uint8_t direction) {
    return Build(BulletExplosion, direction);
}
SpriteSheetAnimation CreateStunAnimation(std::uint8_t direction) { return Build(Stun, direction); }
SpriteSheetAnimation CreateSummonAnimation(std::uint8_t direction) { return Build(Summon, direction); }
SpriteSheetAnimation CreateBossDeathAnimation(std::uint8_t direction) { return Build(BossDeath, direction); }
SpriteSheetAnimation CreateFireGroundAnimation(std::uint8_t direction) { return Build(FireGround, direction); }
SpriteSheetAnimation CreateFireballFallingAnimation(std::uint8_t direction) {
    return Build(FireballFalling, direction);
}
SpriteSheetAnimation CreateSpikeStartAnimation(std::uint8_t direction) { return Build(SpikeStart, direction); }
SpriteSheetAnimation CreateSpikeAnimation(std::uint8_t direction) { return Build(Spike, direction); }
// Direction 0 has no effect here because these clips never mirror.
SpriteSheetAnimation CreateFireGroundLoopAnimation() { return Build(FireGroundLoop, 0); }
SpriteSheetAnimation CreateFireGroundShortLoopAnimation() { return Build(FireGroundShortLoop, 0); }
SpriteSheetAnimation CreateNodeActiveAnimation() { return Build(NodeActive, 0); }

} // namespace KV
