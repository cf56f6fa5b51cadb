// The fixed asset tables of unit and effect code: clip names by animation
// state and facing, unit texture paths by side, class and action, and effect
// texture paths by effect id. Unit and effect code never spells a clip name or a
// texture file itself; it looks them up here by small numbers.
//
// The tables are constants (see LookupTable.h), so code that runs before main
// may read them. Looking up an absent key gives "" and changes nothing.
#pragma once

#include "kv/sprite/LookupTable.h"

#include <array>
#include <cstdint>
#include <string_view>
#include <utility>

namespace KV {

// The kinds of unit animation; each has four clips, one per facing.
namespace AnimationState {
// Animation state codes are the first byte of an AnimationStateNames key; the second byte is the
// facing. For example, Idle (2) facing left (2) looks up key (2, 2) and gets "IDLE LEFT". A state
// code with no entries, 19 or above, gives "" for every facing.
inline constexpr std::uint8_t Moving = 0;
inline constexpr std::uint8_t Attacking = 1;
inline constexpr std::uint8_t Idle = 2;
inline constexpr std::uint8_t Hurt = 3;
// Death is state 4, so its clips sit under keys (4, 0) to (4, 3). A lookup with facing 4 or above
// finds no entry and gives "", like any absent key.
inline constexpr std::uint8_t Death = 4;
inline constexpr std::uint8_t Charge = 5;
inline constexpr std::uint8_t ChargeAttack = 6;
inline constexpr std::uint8_t Heal = 7;
inline constexpr std::uint8_t Rally = 8;
inline constexpr std::uint8_t Taunt = 9;
inline constexpr std::uint8_t Strike = 10;
inline constexpr std::uint8_t Mark = 11;
// The clip names of multi-word states join the words with underscores ("NET_TRAP UP"). This keeps
// a single space between the state word and the facing word in every name, and SpriteClip::HasName
// compares these strings byte for byte.
inline constexpr std::uint8_t NetTrap = 12;
inline constexpr std::uint8_t Snipe = 13;
inline constexpr std::uint8_t Summon = 14;
inline constexpr std::uint8_t TripleStab = 15;
inline constexpr std::uint8_t FloorSpike = 16;
inline constexpr std::uint8_t RainOfSpears = 17;
// BattleStart is the highest code. The 19 states 0 to 18, with four facings each, give the 76
// entries that AnimationStateNameEntries is sized for; a new state needs four new entries and a
// larger size.
inline constexpr std::uint8_t BattleStart = 18;
} // namespace AnimationState

// (animation state, direction: 0 up, 1 down, 2 left, 3 right) -> clip name; (class, action) -> texture path.
using ByteKey = std::pair<std::uint8_t, std::uint8_t>;
using TexturePathTable = LookupTable<ByteKey, std::string_view>;

namespace detail {

// The entries are ordered by state, then by facing, but LookupTable::Find scans from the front and
// returns the first match, so order only matters for duplicate keys. The declared size must equal
// the number of initialisers. Extra slots would be value-initialised to key (0, 0) with an empty
// name: lookups would still find the real (0, 0) first, but size() and iteration would count the
// blanks.
inline constexpr std::array<TableEntry<ByteKey, std::string_view>, 76> AnimationStateNameEntries{{
    {{0, 0}, "MOVING UP"},
    {{0, 1}, "MOVING DOWN"},
    {{0, 2}, "MOVING LEFT"},
    {{0, 3}, "MOVING RIGHT"},
    {{1, 0}, "ATTACKING UP"},
    {{1, 1}, "ATTACKING DOWN"},
    {{1, 2}, "ATTACKING LEFT"},
    {{1, 3}, "ATTACKING RIGHT"},
    {{2, 0}, "IDLE UP"},
    {{2, 1}, "IDLE DOWN"},
    {{2, 2}, "IDLE LEFT"},
    {{2, 3}, "IDLE RIGHT"},
    {{3, 0}, "HURT UP"},
    {{3, 1}, "HURT DOWN"},
    {{3, 2}, "HURT LEFT"},
    {{3, 3}, "HURT RIGHT"},
    {{4, 0}, "DEATH UP"},
    {{4, 1}, "DEATH DOWN"},
    {{4, 2}, "DEATH LEFT"},
    {{4, 3}, "DEATH RIGHT"},
    {{5, 0}, "CHARGE UP"},
    {{5, 1}, "CHARGE DOWN"},
    {{5, 2}, "CHARGE LEFT"},
    {{5, 3}, "CHARGE RIGHT"},
    {{6, 0}, "CHARGE ATTACK UP"},
    {{6, 1}, "CHARGE ATTACK DOWN"},
    {{6, 2}, "CHARGE ATTACK LEFT"},
    {{6, 3}, "CHARGE ATTACK RIGHT"},
    {{7, 0}, "HEAL UP"},
    {{7, 1}, "HEAL DOWN"},
    {{7, 2}, "HEAL LEFT"},
    {{7, 3}, "HEAL RIGHT"},
    {{8, 0}, "RALLY UP"},
    {{8, 1}, "RALLY DOWN"},
    {{8, 2}, "RALLY LEFT"},
    {{8, 3}, "RALLY RIGHT"},
    {{9, 0}, "TAUNT UP"},
    {{9, 1}, "TAUNT DOWN"},
    {{9, 2}, "TAUNT LEFT"},
    {{9, 3}, "TAUNT RIGHT"},
    {{10, 0}, "STRIKE UP"},
    {{10, 1}, "STRIKE DOWN"},
    {{10, 2}, "STRIKE LEFT"},
    {{10, 3}, "STRIKE RIGHT"},
    {{11, 0}, "MARK UP"},
    {{11, 1}, "MARK DOWN"},
    {{11, 2}, "MARK LEFT"},
    {{11, 3}, "MARK RIGHT"},
    {{12, 0}, "NET_TRAP UP"},
    {{12, 1}, "NET_TRAP DOWN"},
    {{12, 2}, "NET_TRAP LEFT"},
    {{12, 3}, "NET_TRAP RIGHT"},
    {{13, 0}, "SNIPE UP"},
    {{13, 1}, "SNIPE DOWN"},
    {{13, 2}, "SNIPE LEFT"},
    {{13, 3}, "SNIPE RIGHT"},
    {{14, 0}, "SUMMON UP"},
    {{14, 1}, "SUMMON DOWN"},
    {{14, 2}, "SUMMON LEFT"},
    {{14, 3}, "SUMMON RIGHT"},
    {{15, 0}, "TRIPLE_STAB UP"},
    {{15, 1}, "TRIPLE_STAB DOWN"},
    {{15, 2}, "TRIPLE_STAB LEFT"},
    {{15, 3}, "TRIPLE_STAB RIGHT"},
    {{16, 0}, "FLOOR_SPIKE UP"},
    {{16, 1}, "FLOOR_SPIKE DOWN"},
    {{16, 2}, "FLOOR_SPIKE LEFT"},
    {{16, 3}, "FLOOR_SPIKE RIGHT"},
    {{17, 0}, "RAIN_OF_SPEARS UP"},
    {{17, 1}, "RAIN_OF_SPEARS DOWN"},
    {{17, 2}, "RAIN_OF_SPEARS LEFT"},
    {{17, 3}, "RAIN_OF_SPEARS RIGHT"},
    {{18, 0}, "BATTLE_START UP"},
    {{18, 1}, "BATTLE_START DOWN"},
    {{18, 2}, "BATTLE_START LEFT"},
    {{18, 3}, "BATTLE_START RIGHT"},
}};

// The keys are (class, action) for the player side, and only classes 0 and 2 appear. A lookup such
// as (1, 0) gives "". Actions 0 to 3 are the same four kinds for both classes; codes 10 to 16 are
// class-specific and differ between the two classes. One file may serve several keys, as (0, 0)
// and (0, 13) show; each key still appears once. Through CharacterTexturePaths this table is side
// 0.
inline constexpr std::array<TableEntry<ByteKey, std::string_view>, 15> PlayerTexturePathEntries{{
    {{0, 0}, "Resources\\Textures\\Characters\\Player\\Warrior\\Warrior_Run.dds"},
    {{0, 1}, "Resources\\Textures\\Characters\\Player\\Warrior\\Warrior_Attack.dds"},
    {{0, 2}, "Resources\\Textures\\Characters\\Player\\Warrior\\Warrior_Idle.dds"},
    {{0, 3}, "Resources\\Textures\\Characters\\Player\\Warrior\\Warrior_Death.dds"},
    {{0, 10}, "Resources\\Textures\\Characters\\Player\\Warrior\\WarriorRally.dds"},
    {{0, 11}, "Resources\\Textures\\Characters\\Player\\Warrior\\WarriorTaunt.dds"},
    {{0, 12}, "Resources\\Textures\\Characters\\Player\\Warrior\\WarriorStrike.dds"},
    {{0, 13}, "Resources\\Textures\\Characters\\Player\\Warrior\\Warrior_Run.dds"},
    {{2, 0}, "Resources\\Textures\\Characters\\Player\\CrossbowMan\\ArquebusierRun.dds"},
    {{2, 1}, "Resources\\Textures\\Characters\\Player\\CrossbowMan\\ArquebusierAtk.dds"},
    {{2, 2}, "Resources\\Textures\\Characters\\Player\\CrossbowMan\\ArquebusierIdle.dds"},
    {{2, 3}, "Resources\\Textures\\Characters\\Player\\CrossbowMan\\ArquebusierDeath.dds"},
    {{2, 14}, "Resources\\Textures\\Characters\\Player\\CrossbowMan\\RangerMark.dds"},
    {{2, 15}, "Resources\\Textures\\Characters\\Player\\CrossbowMan\\RangerNetTrap.dds"},
    {{2, 16}, "Resources\\Textures\\Characters\\Player\\CrossbowMan\\RangerSnipe.dds"},
}};

// Enemy keys cover classes 0 to 4. Here too a texture can repeat under several actions, for
// example (3, 0) and (3, 5). Not every class has every basic action: class 1 has no action 1, so
// (1, 1) gives "" rather than another action's texture. As CharacterTexturePaths is built from the
// address of this array, this table must be defined before CharacterTexturePathEntries. It is side
// 1 there.
inline constexpr std::array<TableEntry<ByteKey, std::string_view>, 30> EnemyTexturePathEntries{{
    {{0, 0}, "Resources\\Textures\\Characters\\Enemy\\Warrior\\Enemy_Run.dds"},
    {{0, 1}, "Resources\\Textures\\Characters\\Enemy\\Warrior\\Enemy_Attack.dds"},
    {{0, 2}, "Resources\\Textures\\Characters\\Enemy\\Warrior\\Enemy_Idle.dds"},
    {{0, 3}, "Resources\\Textures\\Characters\\Enemy\\Warrior\\Enemy_Death.dds"},
    {{1, 0}, "Resources\\Textures\\Characters\\Enemy\\Necromancer\\NecromancerWalk.dds"},
    {{1, 2}, "Resources\\Textures\\Characters\\Enemy\\Necromancer\\NecromancerIdle.dds"},
    {{1, 3}, "Resources\\Textures\\Characters\\Enemy\\Necromancer\\NecromancerDeath.dds"},
    {{1, 8}, "Resources\\Textures\\Characters\\Enemy\\Necromancer\\NecromancerHeal.dds"},
    {{1, 17}, "Resources\\Textures\\Characters\\Enemy\\Necromancer\\NecromancerSummon.dds"},
    {{1, 18}, "Resources\\Textures\\Characters\\Enemy\\Necromancer\\NecromancerHeal.dds"},
    {{2, 0}, "Resources\\Textures\\Characters\\Enemy\\CrossbowMan\\CrossbowmanRun.dds"},
    {{2, 1}, "Resources\\Textures\\Characters\\Enemy\\CrossbowMan\\CrossbowmanAtk.dds"},
    {{2, 2}, "Resources\\Textures\\Characters\\Enemy\\CrossbowMan\\CrossbowmanIdle.dds"},
    {{2, 3}, "Resources\\Textures\\Characters\\Enemy\\CrossbowMan\\CrossbowmanDeath.dds"},
    {{3, 0}, "Resources\\Textures\\Characters\\Enemy\\Calvalry\\Cavalry_Run.dds"},
    {{3, 1}, "Resources\\Textures\\Characters\\Enemy\\Calvalry\\Cavalry_Attack.dds"},
    {{3, 2}, "Resources\\Textures\\Characters\\Enemy\\Calvalry\\Cavalry_Idle.dds"},
    {{3, 3}, "Resources\\Textures\\Characters\\Enemy\\Calvalry\\Cavalry_Death.dds"},
    {{3, 5}, "Resources\\Textures\\Characters\\Enemy\\Calvalry\\Cavalry_Run.dds"},
    {{3, 6}, "Resources\\Textures\\Characters\\Enemy\\Calvalry\\Cavalry_Charge.dds"},
    {{3, 7}, "Resources\\Textures\\Characters\\Enemy\\Calvalry\\Cavalry_Attack.dds"},
    {{4, 0}, "Resources\\Textures\\Characters\\Enemy\\Drsak\\DraskRun.dds"},
    {{4, 1}, "Resources\\Textures\\Characters\\Enemy\\Drsak\\DraskAttack.dds"},
    {{4, 2}, "Resources\\Textures\\Characters\\Enemy\\Drsak\\DraskIdle.dds"},
    {{4, 3}, "Resources\\Textures\\Characters\\Enemy\\Drsak\\DraskDeath.dds"},
    {{4, 19}, "Resources\\Textures\\Characters\\Enemy\\Drsak\\DraskTripleAttack.dds"},
    {{4, 20}, "Resources\\Textures\\Characters\\Enemy\\Drsak\\DraskSpikeGround.dds"},
    {{4, 21}, "Resources\\Textures\\Characters\\Enemy\\Drsak\\DraskRainSpear.dds"},
    {{4, 22}, "Resources\\Textures\\Characters\\Enemy\\Drsak\\DraskBattleStart.dds"},
    {{4, 23}, "Resources\\Textures\\Characters\\Enemy\\Drsak\\DraskSpikeGround.dds"},
}};

// Defined only after the two tables it holds.
inline constexpr std::array<TableEntry<std::uint8_t, TexturePathTable>, 2> CharacterTexturePathEntries{{
    {0, TexturePathTable(PlayerTexturePathEntries)},
    {1, TexturePathTable(EnemyTexturePathEntries)},
}};

// Effect ids run without gaps from 0 to 18, matching the 19 entries of EffectAnimationEntries id
// for id. An effect therefore needs an entry in both tables to get both a texture and an
// animation. Ids 9 and 11 share one file, as do 17 and 18. Id 19 or above gives "".
inline constexpr std::array<TableEntry<std::uint8_t, std::string_view>, 19> EffectTexturePathEntries{{
    {0, "Resources\\Textures\\VFX\\Buff.dds"},
    {1, "Resources\\Textures\\VFX\\Damage.dds"},
    {2, "Resources\\Textures\\VFX\\Death.dds"},
    {3, "Resources\\Textures\\VFX\\Debuff.dds"},
    {4, "Resources\\Textures\\VFX\\EnemySlash.dds"},
    {5, "Resources\\Textures\\VFX\\Heal.dds"},
    {6, "Resources\\Textures\\VFX\\Lance.dds"},
    {7, "Resources\\Textures\\VFX\\PlayerSlash.dds"},
    {8, "Resources\\Textures\\VFX\\Fireball.dds"},
    {9, "Resources\\Textures\\VFX\\Gunshot.dds"},
    {10, "Resources\\Textures\\VFX\\Rock.dds"},
    {11, "Resources\\Textures\\VFX\\Gunshot.dds"},
    {12, "Resources\\Textures\\VFX\\Stun.dds"},
    {13, "Resources\\Textures\\VFX\\Summon.dds"},
    {14, "Resources\\Textures\\VFX\\BossBOOM.dds"},
    {15, "Resources\\Textures\\VFX\\FlameGroundsStart.dds"},
    {16, "Resources\\Textures\\VFX\\FallingFireball.dds"},
    {17, "Resources\\Textures\\VFX\\Spike.dds"},
    {18, "Resources\\Textures\\VFX\\Spike.dds"},
}};

} // namespace detail

// Clip name of every animation state in every facing ("IDLE LEFT"); 76 entries.
inline constexpr LookupTable<ByteKey, std::string_view> AnimationStateNames(detail::AnimationStateNameEntries);
// Texture of a player-side unit by (class, action); 15 entries.
inline constexpr TexturePathTable PlayerTexturePaths(detail::PlayerTexturePathEntries);
// Texture of an enemy-side unit (the boss included) by (class, action); 30 entries.
inline constexpr TexturePathTable EnemyTexturePaths(detail::EnemyTexturePathEntries);
// The table of a side (0 player, 1 enemy); an absent side gives an empty table.
inline constexpr LookupTable<std::uint8_t, TexturePathTable> CharacterTexturePaths(
    detail::CharacterTexturePathEntries);
// Texture of each effect id 0 to 18.
inline constexpr LookupTable<std::uint8_t, std::string_view> EffectTexturePaths(detail::EffectTexturePathEntries);

} // namespace KV
