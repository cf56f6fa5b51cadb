/*
 * Describes every generated resource as a compile-time table of Entry records. Small constexpr
 * helpers in detail fill an Entry for each kind and derive pixel sizes, compression and cell
 * fractions from a few arguments, which keeps each table line short. kManifest is built once, at
 * compile time, by an immediately invoked lambda. std::array deduces both its element type and its
 * length from that list, so adding or removing a line needs no other change.
 */
#pragma once
// Every file the asset generator writes under the Resources folder, in one table
// that the generator and its tests both read. Paths are relative to Resources and
// use '/' (the game's own names use '\', the file system wants '/').
#include <array>
#include <cstdint>
#include <string_view>

namespace assetgen {

// Selects which of the Entry fields matter: Png and Dds use the picture and sheet fields, Sound
// uses channels, sampleRate and seconds, and Font and Licence use only source.
enum class Kind : std::uint8_t { Png, Dds, Sound, Font, Licence };
// Block compression for Dds entries. The Png, sound, font and licence helpers leave it at None,
// Dds, Sheet and BossSheet set Dxt5, and Effect sets Dxt5 only when its kind is Dds.
enum class Dxt : std::uint8_t { None, Dxt1, Dxt5 };

// Who is drawn on a unit sheet, and which clip the cells hold.
enum class Unit : std::uint8_t { None, PlayerWarrior, PlayerRanger, EnemyWarrior, EnemyCrossbow, Necromancer, Cavalry, Boss };
// Clip names the animation a sheet holds. In the table every Idle and Walk sheet, and the
// cavalry's Charge, gets a keyFrame of -1, while the other clips carry a frame index.
enum class Clip : std::uint8_t {
    None, Idle, Walk, Attack, Death, Strike, Rally, Taunt, Shoot, Snipe, Mark, NetTrap,
    Heal, Summon, Charge, BattleStart, SpearRain, TripleStab, SpikeGround
};

// One flat record for every kind of file. Each helper sets only the fields its kind uses and the
// rest keep the defaults given here, so a sound has width 0 and a picture has seconds 0.0. The
// helpers use designated initialisers, which must follow the declaration order below, so
// reordering fields means reordering every helper's initialiser.
struct Entry {
    std::string_view path;
    Kind kind = Kind::Png;
    // For Sheet and BossSheet this is the texture size the cell fractions were derived from; for
    // Effect it is columns or rows times the cell size.
    int width = 0;   // pixels (pictures)
    int height = 0;
    Dxt dxt = Dxt::None;
    // Sheets: a grid of cells, cellW x cellH as fractions of the texture. Cells are
    // read row-major from firstRow, column 0. Unit sheets leave a strip right of
    // columns * cellW and below the last row empty; effect grids cover the texture.
    int columns = 0;
    // For Sheet-built entries columns * cellW stays below 1.0: five cells of 0.1953125 cover
    // 0.9765625 of the width, that is 1250 of 1280 px, which leaves the 30 px strip noted above.
    int rows = 0;
    // Cell width as a fraction of the texture width, e.g. 250 / 2560 = 0.09765625 for a ten-column
    // unit sheet.
    double cellW = 0.0;
    // Cell height as a fraction of the texture height, e.g. 250 / 2048 = 0.1220703125 for an
    // eight-row unit sheet, leaving 48 px below the last row.
    double cellH = 0.0;
    // The run sheets and the cavalry charge pass 1, so row 0 is skipped and frame 0 is read from
    // column 0 of row 1.
    int firstRow = 0;
    // Count of cells the clip plays, taken row-major from firstRow. It may be smaller than the
    // grid: a 5 x 2 effect with 5 frames uses only its first row, and a 36-frame clip on a 5 x 8
    // sheet ends at column 0 of row 7.
    int frames = 0;
    // When set, an index from 0 to frames - 1. For example, the 26-frame cavalry death has
    // keyFrame 25, its last cell. Effect, Png and Dds entries keep -1.
    int keyFrame = -1;  // impact frame of an action; for a death, the frame the body comes to rest
    // Unit and clip identify a unit sheet; Png, Dds and Effect entries leave both at None.
    Unit unit = Unit::None;
    Clip clip = Clip::None;
    // The table passes L for every enemy sheet and R for every player sheet, and BossSheet always
    // sets true.
    bool facesLeft = false;
    // Sounds
    int channels = 0;
    // Both Sfx and Song set 44100 Hz; channels is 1 for Sfx and 2 for Song.
    int sampleRate = 0;
    // Together with sampleRate this gives the sample frames per channel, e.g. 0.06 s at 44100 Hz
    // is 2646.
    double seconds = 0.0;
    // Fonts and licences: the installed file copied under this entry's name.
    std::string_view source = {};
};

namespace detail {

// Single picture: only its size is set, so dxt stays None and every sheet field stays zero.
constexpr Entry Png(std::string_view path, int w, int h) {
    return Entry{.path = path, .kind = Kind::Png, .width = w, .height = h};
}
// Single-image DDS, compressed as Dxt5 unless another Dxt is passed. Unlike the sheet helpers it
// leaves columns at 0.
constexpr Entry Dds(std::string_view path, int w, int h, Dxt dxt = Dxt::Dxt5) {
    return Entry{.path = path, .kind = Kind::Dds, .width = w, .height = h, .dxt = dxt};
}

// Unit sheets use square cells of 250 px (256 for the boss): the sheets' normalised fractions
// then give 1280 px for five columns, 2560 for ten, 1024 or 2048 in height.
enum class Rows : std::uint8_t { Four, Eight };
// Sizes a unit sheet from its grid shape alone. A columns value other than 10 is sized as five
// columns (1280 px, cellW 0.1953125), and Rows picks 4 or 8. For example, ten columns with Eight
// rows gives 2560 x 2048 and cells of 0.09765625 x 0.1220703125, each 250 px.
constexpr Entry Sheet(std::string_view path, Unit unit, Clip clip, int columns, Rows rows, int firstRow,
                      int frames, int keyFrame, bool facesLeft) {
    const int width = columns == 10 ? 2560 : 1280;
    const int height = rows == Rows::Four ? 1024 : 2048;
    // The fractions below are the 250 px cell divided by the sizes above: 250 / 1280 = 0.1953125
    // and 250 / 1024 = 0.244140625. Changing the cell size therefore means changing width, height
    // and these constants together.
    return Entry{.path = path, .kind = Kind::Dds, .width = width, .height = height, .dxt = Dxt::Dxt5,
                 .columns = columns, .rows = rows == Rows::Four ? 4 : 8,
                 .cellW = columns == 10 ? 0.09765625 : 0.1953125,
                 .cellH = rows == Rows::Four ? 0.244140625 : 0.1220703125,
                 .firstRow = firstRow, .frames = frames, .keyFrame = keyFrame,
                 .unit = unit, .clip = clip, .facesLeft = facesLeft};
}
// The boss uses a fixed 4 x 8 grid of 256 px cells on a 1024 x 2048 texture. Here 4 * 0.25 and 8 *
// 0.125 both reach 1.0, so unlike Sheet no strip is left empty. The 32 cells bound frames: the
// 26-frame death fills six full rows and two cells of the seventh.
constexpr Entry BossSheet(std::string_view path, Clip clip, int firstRow, int frames, int keyFrame) {
    return Entry{.path = path, .kind = Kind::Dds, .width = 1024, .height = 2048, .dxt = Dxt::Dxt5,
                 .columns = 4, .rows = 8, .cellW = 0.25, .cellH = 0.125, .firstRow = firstRow,
                 .frames = frames, .keyFrame = keyFrame, .unit = Unit::Boss, .clip = clip, .facesLeft = true};
}
// Effect sheets: a columns x rows grid over the whole texture, 256 px cells.
constexpr Entry Effect(std::string_view path, int columns, int rows, int frames, Kind kind = Kind::Dds, int cell = 256) {
    // Width and height come from the grid: 5 x 2 at 256 px gives 1280 x 512 with cellW 1.0 / 5 =
    // 0.2. Dxt5 applies only to Kind::Dds, so the 128 px Png selection grid (512 x 256) stays
    // uncompressed. columns and rows must be positive. firstRow stays 0 and keyFrame stays -1.
    return Entry{.path = path, .kind = kind, .width = columns * cell, .height = rows * cell,
                 .dxt = kind == Kind::Dds ? Dxt::Dxt5 : Dxt::None, .columns = columns, .rows = rows,
                 .cellW = 1.0 / columns, .cellH = 1.0 / rows, .frames = frames};
}
// Sound effects are mono and songs (below) stereo. seconds is stored as given, so the whole-bar
// rule for songs is kept only by the values written in the table.
constexpr Entry Sfx(std::string_view path, double seconds) {
    return Entry{.path = path, .kind = Kind::Sound, .channels = 1, .sampleRate = 44100, .seconds = seconds};
}
constexpr Entry Song(std::string_view path, double seconds) {
    return Entry{.path = path, .kind = Kind::Sound, .channels = 2, .sampleRate = 44100, .seconds = seconds};
}
// Font and Licence entries differ only in kind. Two entries may share one source, as arial.ttf and
// helvetica.ttf do.
constexpr Entry Font(std::string_view path, std::string_view source) {
    return Entry{.path = path, .kind = Kind::Font, .source = source};
}
constexpr Entry Licence(std::string_view path, std::string_view source) {
    return Entry{.path = path, .kind = Kind::Licence, .source = source};
}

// Named flags so the facing argument in each Sheet line reads as L or R rather than a bare
// boolean.
constexpr bool L = true;   // enemy sheets are drawn facing left
constexpr bool R = false;  // player sheets face right
using Unit::PlayerWarrior, Unit::PlayerRanger, Unit::EnemyWarrior, Unit::EnemyCrossbow, Unit::Necromancer,
    Unit::Cavalry;
using enum Clip;
using enum Rows;

}  // namespace detail

// An immediately invoked constexpr lambda keeps the using-directive for detail local to the table.
// The list is grouped by purpose, not sorted by path, and each line becomes one element, with
// nothing here rejecting a repeated path.
inline constexpr auto kManifest = [] {
    using namespace detail;
    // Deduction needs every element to have the same type. Each line therefore goes through a
    // helper returning Entry; a bare braced list would not deduce.
    return std::array{
        // Card faces
        Png("Cards/AtkUp.png", 280, 393),
        Png("Cards/DefUp.png", 280, 393),
        Png("Cards/Entrap.png", 280, 393),
        Png("Cards/Fireball.png", 280, 393),
        Png("Cards/FlameGrounds.png", 280, 393),
        Png("Cards/Heal.png", 280, 393),
        Png("Cards/Hypnosis.png", 280, 393),
        Png("Cards/Mark.png", 280, 393),
        Png("Cards/Rally.png", 280, 393),
        Png("Cards/Rockwall.png", 280, 393),
        Png("Cards/Snipe.png", 280, 393),
        Png("Cards/SpdUp.png", 280, 393),
        Png("Cards/Strike.png", 280, 393),
        Png("Cards/Taunt.png", 280, 393),
        // Editor icons and transform handles
        Png("Engine/Archetype.png", 64, 64),
        Png("Engine/Audio.png", 64, 64),
        Dds("Engine/Box.dds", 32, 32),
        Png("Engine/Font.png", 64, 64),
        Dds("Engine/Pause.dds", 32, 32),
        Dds("Engine/Play.dds", 32, 32),
        Png("Engine/Prefabs.png", 64, 64),
        Dds("Engine/Right Arrow.dds", 128, 32),
        Dds("Engine/Right Scale Arrow.dds", 128, 32),
        Dds("Engine/Rotator.dds", 128, 128),
        Png("Engine/Shader.png", 64, 64),
        Png("Engine/Text.png", 64, 64),
        Dds("Engine/Up Arrow.dds", 32, 128),
        Dds("Engine/Up Scale Arrow.dds", 32, 128),
        // KV/Blank.png, the fallback texture, is committed with the renderer (Resources/KV).
        // Backgrounds and pointers
        Png("Textures/Background/MainMenuBackground.png", 1920, 1080),
        Png("Textures/Background/OverworldComplete.png", 1920, 1080),
        Png("Textures/CardSelector.png", 32, 32),
        Png("Textures/CardSelectorArrow.png", 96, 96),
        // Enemy cavalry
        Sheet("Textures/Characters/Enemy/Calvalry/Cavalry_Attack.dds", Cavalry, Attack, 5, Eight, 0, 36, 25, L),
        Sheet("Textures/Characters/Enemy/Calvalry/Cavalry_Charge.dds", Cavalry, Charge, 5, Eight, 1, 25, -1, L),
        Sheet("Textures/Characters/Enemy/Calvalry/Cavalry_Death.dds", Cavalry, Death, 5, Eight, 0, 26, 25, L),
        Sheet("Textures/Characters/Enemy/Calvalry/Cavalry_Idle.dds", Cavalry, Idle, 5, Eight, 0, 30, -1, L),
        Sheet("Textures/Characters/Enemy/Calvalry/Cavalry_Run.dds", Cavalry, Walk, 5, Eight, 1, 30, -1, L),
        // Enemy crossbow man
        Sheet("Textures/Characters/Enemy/CrossbowMan/CrossbowmanAtk.dds", EnemyCrossbow, Shoot, 10, Eight, 0, 45, 25, L),
        Sheet("Textures/Characters/Enemy/CrossbowMan/CrossbowmanDeath.dds", EnemyCrossbow, Death, 5, Four, 0, 15, 14, L),
        Sheet("Textures/Characters/Enemy/CrossbowMan/CrossbowmanIdle.dds", EnemyCrossbow, Idle, 10, Eight, 0, 50, -1, L),
        Sheet("Textures/Characters/Enemy/CrossbowMan/CrossbowmanRun.dds", EnemyCrossbow, Walk, 5, Eight, 1, 25, -1, L),
        // The boss
        BossSheet("Textures/Characters/Enemy/Drsak/DraskAttack.dds", Attack, 0, 18, 12),
        BossSheet("Textures/Characters/Enemy/Drsak/DraskBattleStart.dds", BattleStart, 0, 26, 25),
        BossSheet("Textures/Characters/Enemy/Drsak/DraskDeath.dds", Death, 0, 26, 25),
        BossSheet("Textures/Characters/Enemy/Drsak/DraskIdle.dds", Idle, 0, 21, -1),
        BossSheet("Textures/Characters/Enemy/Drsak/DraskRainSpear.dds", SpearRain, 0, 22, 12),
        BossSheet("Textures/Characters/Enemy/Drsak/DraskRun.dds", Walk, 1, 18, -1),
        BossSheet("Textures/Characters/Enemy/Drsak/DraskSpikeGround.dds", SpikeGround, 0, 26, 18),
        BossSheet("Textures/Characters/Enemy/Drsak/DraskTripleAttack.dds", TripleStab, 0, 26, 11),
        // Enemy healer
        Sheet("Textures/Characters/Enemy/Necromancer/NecromancerDeath.dds", Necromancer, Death, 5, Eight, 0, 38, 37, L),
        Sheet("Textures/Characters/Enemy/Necromancer/NecromancerHeal.dds", Necromancer, Heal, 5, Eight, 0, 30, 20, L),
        Sheet("Textures/Characters/Enemy/Necromancer/NecromancerIdle.dds", Necromancer, Idle, 5, Eight, 0, 30, -1, L),
        Sheet("Textures/Characters/Enemy/Necromancer/NecromancerSummon.dds", Necromancer, Summon, 5, Eight, 0, 30, 15, L),
        Sheet("Textures/Characters/Enemy/Necromancer/NecromancerWalk.dds", Necromancer, Walk, 5, Eight, 0, 39, -1, L),
        // Enemy foot soldier
        Sheet("Textures/Characters/Enemy/Warrior/Enemy_Attack.dds", EnemyWarrior, Attack, 5, Eight, 0, 25, 11, L),
        Sheet("Textures/Characters/Enemy/Warrior/Enemy_Death.dds", EnemyWarrior, Death, 5, Four, 0, 16, 15, L),
        Sheet("Textures/Characters/Enemy/Warrior/Enemy_Idle.dds", EnemyWarrior, Idle, 10, Eight, 0, 51, -1, L),
        Sheet("Textures/Characters/Enemy/Warrior/Enemy_Run.dds", EnemyWarrior, Walk, 5, Eight, 1, 30, -1, L),
        // Player ranger
        Sheet("Textures/Characters/Player/CrossbowMan/ArquebusierAtk.dds", PlayerRanger, Shoot, 5, Eight, 0, 25, 15, R),
        Sheet("Textures/Characters/Player/CrossbowMan/ArquebusierDeath.dds", PlayerRanger, Death, 5, Four, 0, 20, 14, R),
        Sheet("Textures/Characters/Player/CrossbowMan/ArquebusierIdle.dds", PlayerRanger, Idle, 5, Eight, 0, 25, -1, R),
        Sheet("Textures/Characters/Player/CrossbowMan/ArquebusierRun.dds", PlayerRanger, Walk, 5, Four, 1, 10, -1, R),
        Sheet("Textures/Characters/Player/CrossbowMan/RangerMark.dds", PlayerRanger, Mark, 5, Eight, 0, 35, 20, R),
        Sheet("Textures/Characters/Player/CrossbowMan/RangerNetTrap.dds", PlayerRanger, NetTrap, 5, Four, 0, 18, 10, R),
        Sheet("Textures/Characters/Player/CrossbowMan/RangerSnipe.dds", PlayerRanger, Snipe, 5, Four, 0, 20, 10, R),
        // Player warrior
        Sheet("Textures/Characters/Player/Warrior/WarriorRally.dds", PlayerWarrior, Rally, 5, Eight, 0, 25, 14, R),
        Sheet("Textures/Characters/Player/Warrior/WarriorStrike.dds", PlayerWarrior, Strike, 5, Eight, 0, 25, 21, R),
        Sheet("Textures/Characters/Player/Warrior/WarriorTaunt.dds", PlayerWarrior, Taunt, 5, Eight, 0, 25, 12, R),
        Sheet("Textures/Characters/Player/Warrior/Warrior_Attack.dds", PlayerWarrior, Attack, 5, Four, 0, 15, 10, R),
        Sheet("Textures/Characters/Player/Warrior/Warrior_Death.dds", PlayerWarrior, Death, 5, Four, 0, 16, 15, R),
        Sheet("Textures/Characters/Player/Warrior/Warrior_Idle.dds", PlayerWarrior, Idle, 5, Eight, 0, 26, -1, R),
        Sheet("Textures/Characters/Player/Warrior/Warrior_Run.dds", PlayerWarrior, Walk, 5, Four, 1, 14, -1, R),
        // HUD, energy bar, feedback icons, tile overlays
        Png("Textures/Cursor.png", 64, 64),
        Png("Textures/EnergyBar/EnergyOrb.png", 58, 58),
        Png("Textures/EnergyBar/Hand_EnergyBar.png", 829, 280),
        Dds("Textures/FeedbackIcon/AtkUpIcon.dds", 64, 64),
        Dds("Textures/FeedbackIcon/DefUpIcon.dds", 64, 64),
        Dds("Textures/FeedbackIcon/SpdUpIcon.dds", 64, 64),
        Png("Textures/Grid/GT_Enemy.png", 128, 128),
        Png("Textures/Grid/GT_Friend.png", 128, 128),
        Png("Textures/Grid/GT_Passable.png", 128, 128),
        Png("Textures/Grid/GT_Unpassable.png", 128, 128),
        Png("Textures/HUD/BossHealth.png", 1812, 80),
        Png("Textures/HUD/BossHealthBack.png", 1812, 80),
        Dds("Textures/HUD/Cavalry.dds", 64, 64),
        Png("Textures/HUD/DeckUI.png", 88, 276),
        Png("Textures/HUD/DiscardUI.png", 78, 276),
        Dds("Textures/HUD/EnemyHealthBack.dds", 24, 148),
        Dds("Textures/HUD/EnemyHealthFill.dds", 24, 148),
        Dds("Textures/HUD/EnergyBack.dds", 24, 148),
        Dds("Textures/HUD/HUD.dds", 64, 208),
        Dds("Textures/HUD/Melee.dds", 64, 64),
        Dds("Textures/HUD/PlayerHealthBack.dds", 24, 148),
        Dds("Textures/HUD/PlayerHealthFill.dds", 24, 148),
        Dds("Textures/HUD/Ranged.dds", 64, 64),
        Effect("Textures/HUD/Selection.png", 4, 2, 6, Kind::Png, 128),
        Png("Textures/Quillmark_Eastholm_WEB_WHITE.png", 1525, 445),
        Dds("Textures/Terrain/Rock.dds", 256, 256),
        // Effects
        Effect("Textures/VFX/BossBOOM.dds", 4, 4, 12),
        Effect("Textures/VFX/Buff.dds", 5, 2, 5),
        Effect("Textures/VFX/Damage.dds", 5, 2, 5),
        Effect("Textures/VFX/Death.dds", 5, 2, 5),
        Effect("Textures/VFX/Debuff.dds", 5, 2, 5),
        Effect("Textures/VFX/EnemySlash.dds", 5, 2, 5),
        Effect("Textures/VFX/FallingFireball.dds", 4, 2, 5),
        Effect("Textures/VFX/Fireball.dds", 5, 2, 5),
        Effect("Textures/VFX/FlameGrounds.dds", 4, 2, 7),
        Effect("Textures/VFX/FlameGroundsStart.dds", 4, 2, 7),
        Effect("Textures/VFX/Gunshot.dds", 5, 2, 5),
        Effect("Textures/VFX/Heal.dds", 5, 2, 5),
        Effect("Textures/VFX/Lance.dds", 5, 2, 5),
        Effect("Textures/VFX/PlayerSlash.dds", 5, 2, 5),
        Effect("Textures/VFX/Rock.dds", 5, 2, 5),
        Effect("Textures/VFX/Spike.dds", 4, 2, 5),
        Effect("Textures/VFX/Stun.dds", 4, 2, 5),
        Effect("Textures/VFX/Summon.dds", 4, 2, 5),
        Png("Textures/demo.png", 128, 128),
        // Menus, overworld, pause pages, dialogs, tutorial hints
        Png("UI/BackButton.png", 120, 120),
        Png("UI/BlackTexture.png", 16, 16),
        Png("UI/Chapter1Current.png", 1920, 1080),
        Png("UI/Chapter2Current.png", 1920, 1080),
        Png("UI/Chapter2Locked.png", 1920, 1080),
        Png("UI/Chapter3Current.png", 1920, 1080),
        Png("UI/Chapter3Locked.png", 1920, 1080),
        Png("UI/ChapterScreen/Chapter1.png", 1920, 1080),
        Png("UI/ChapterScreen/Chapter2.png", 1920, 1080),
        Png("UI/ChapterScreen/Chapter3.png", 1920, 1080),
        Dds("UI/ChapterScreen/ImpalerOverlay.dds", 1920, 1080),
        Dds("UI/ChapterScreen/ImpalerTitle.dds", 704, 92),
        Dds("UI/ChapterScreen/NecromancerOverlay.dds", 1920, 1080),
        Dds("UI/ChapterScreen/NecromancerTitle.dds", 552, 92),
        Png("UI/DecreaseVolume.png", 120, 120),
        Png("UI/FullscreenCheckbox.png", 134, 98),
        Png("UI/FullscreenTick.png", 134, 98),
        Png("UI/HowScreen.png", 1920, 1080),
        Png("UI/IncreaseVolume.png", 120, 120),
        Png("UI/Loading.png", 563, 109),
        Png("UI/Main Menu/Options.png", 185, 260),
        Png("UI/Main Menu/OptionsHover.png", 185, 260),
        Png("UI/Node.png", 256, 256),
        Png("UI/NodeActive.png", 256, 256),
        Png("UI/OptionsBack.png", 1920, 1080),
        Png("UI/Pause Screen/HowToPlay.png", 185, 260),
        Png("UI/Pause Screen/HowToPlayHover.png", 185, 260),
        Png("UI/Pause Screen/PauseBack.png", 1920, 1080),
        Png("UI/Pause Screen/Resume.png", 185, 260),
        Png("UI/Pause Screen/ResumeHover.png", 185, 260),
        Png("UI/Pause Screen/ToMain.png", 185, 260),
        Png("UI/Pause Screen/ToMainHover.png", 185, 260),
        Png("UI/Quit Confirmation/Confirm.png", 1920, 1080),
        Png("UI/Quit Confirmation/No.png", 120, 120),
        Png("UI/Quit Confirmation/NoButtonHover.png", 120, 120),
        Png("UI/Quit Confirmation/Yes.png", 120, 120),
        Png("UI/Quit Confirmation/YesButtonHover.png", 120, 120),
        Png("UI/RCTooltip.png", 313, 160),
        Png("UI/ToolTip.png", 500, 500),
        Png("UI/Tooltip.png", 939, 750),
        Png("UI/Transparent.png", 4, 4),
        Png("UI/Tutorial/Drag.png", 99, 127),
        Png("UI/Tutorial/Hover.png", 123, 100),
        Png("UI/Tutorial/RClick.png", 123, 79),
        // Pictures the scenes need whose names are ours to choose: main-menu buttons, the
        // overworld's base map and its menu button, a battlefield and its board, credits and result pages.
        Png("Textures/Background/Battlefield.png", 1920, 1080),
        Png("Textures/Background/Board.png", 1920, 640),
        Png("Textures/Background/Overworld.png", 1920, 1080),
        Png("UI/Credits.png", 1920, 1080),
        Png("UI/GameLose.png", 1920, 1080),
        Png("UI/GameWin.png", 1920, 1080),
        Png("UI/GameWinCredits.png", 1920, 1080),
        Png("UI/Main Menu/Credits.png", 185, 260),
        Png("UI/Main Menu/CreditsHover.png", 185, 260),
        Png("UI/Main Menu/HowToPlay.png", 185, 260),
        Png("UI/Main Menu/HowToPlayHover.png", 185, 260),
        Png("UI/Main Menu/Play.png", 185, 260),
        Png("UI/Main Menu/PlayHover.png", 185, 260),
        Png("UI/Main Menu/Quit.png", 185, 260),
        Png("UI/Main Menu/QuitHover.png", 185, 260),
        Png("UI/MenuButton.png", 185, 260),
        Png("UI/MenuButtonHover.png", 185, 260),
        // Sound effects, played once
        Sfx("Audio/SFX/BossDeath.wav", 2.0),
        Sfx("Audio/SFX/BossHeal.wav", 0.9),
        Sfx("Audio/SFX/BossIntro.wav", 2.5),
        Sfx("Audio/SFX/CalvalryDeath.wav", 1.2),
        Sfx("Audio/SFX/Click.wav", 0.06),
        Sfx("Audio/SFX/DraskDead.wav", 2.0),
        Sfx("Audio/SFX/DraskIntro.wav", 2.5),
        Sfx("Audio/SFX/DraskNormalAttack1.wav", 0.5),
        Sfx("Audio/SFX/DraskNormalAttack2.wav", 0.5),
        Sfx("Audio/SFX/DraskSpearRain4.wav", 1.2),
        Sfx("Audio/SFX/EXPLOSION-MEDIUM_GEN-HDF-10856-converted.wav", 1.2),
        Sfx("Audio/SFX/FB_down.wav", 0.8),
        Sfx("Audio/SFX/FireBall-converted.wav", 1.0),
        Sfx("Audio/SFX/FlameGrounds.wav", 1.2),
        Sfx("Audio/SFX/Grunt2.wav", 0.35),
        Sfx("Audio/SFX/HUMAN-GRUNT_GEN-HDF-15069-converted.wav", 0.35),
        Sfx("Audio/SFX/HealBuff.wav", 0.8),
        Sfx("Audio/SFX/Hover.wav", 0.08),
        Sfx("Audio/SFX/Hypnosis.wav", 1.2),
        Sfx("Audio/SFX/MaleDeath-converted.wav", 0.9),
        Sfx("Audio/SFX/MissionStart.wav", 1.2),
        Sfx("Audio/SFX/NotEnoughEnergy-converted.wav", 0.35),
        Sfx("Audio/SFX/Rally.wav", 1.0),
        Sfx("Audio/SFX/RangerAutoAttack.wav", 0.35),
        Sfx("Audio/SFX/RangerSnipe.wav", 0.8),
        Sfx("Audio/SFX/SWORD_GEN-HDF-22291-converted.wav", 0.4),
        Sfx("Audio/SFX/SpikeAttack.wav", 0.9),
        Sfx("Audio/SFX/StoneWall Sound.wav", 1.0),
        Sfx("Audio/SFX/SwordAttack-converted.wav", 0.4),
        Sfx("Audio/SFX/Warrior Strike.wav", 0.7),
        Sfx("Audio/SFX/Warrior Taunt.wav", 0.9),
        // Songs, streamed and looped: a whole number of bars so the loop is seamless
        Song("Audio/Song/BattleBGM.wav", 19.2),
        Song("Audio/Song/NormalBattleBGM.wav", 24.0),
        // Fonts: a serif for the Goudy names, a sans for Arial and Helvetica
        Font("Fonts/GOUDOS.ttf", "/usr/share/fonts/truetype/liberation2/LiberationSerif-Regular.ttf"),
        Font("Fonts/GOUDOSB.ttf", "/usr/share/fonts/truetype/liberation2/LiberationSerif-Bold.ttf"),
        Font("Fonts/arial.ttf", "/usr/share/fonts/truetype/liberation2/LiberationSans-Regular.ttf"),
        Font("Fonts/helvetica.ttf", "/usr/share/fonts/truetype/liberation2/LiberationSans-Regular.ttf"),
        Licence("Fonts/LICENSE-Liberation.txt", "/usr/share/doc/fonts-liberation2/copyright"),
    };
}();

// Fonts the generator draws its labels with (not shipped under their own names).
inline constexpr std::string_view kLabelFont = "/usr/share/fonts/truetype/liberation2/LiberationSans-Bold.ttf";
// Same file as the source of GOUDOSB.ttf above. kLabelFont, the bold sans, is not copied by any
// table entry.
inline constexpr std::string_view kTitleFont = "/usr/share/fonts/truetype/liberation2/LiberationSerif-Bold.ttf";

}  // namespace assetgen
