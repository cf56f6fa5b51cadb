// The steps that the actions of every unit class share: starting and ending an
// action, showing a clip, the one-tile move step, the melee roll, the floating
// "Miss", death, idle and the stun triple's parts.
#pragma once

#include "kv/board/ActionTables.h"
#include "kv/board/BoardGraph.h"
#include "kv/board/UnitArrays.h"

#include <cstdint>
#include <optional>
#include <string_view>
#include <vector>

namespace KV {

// Start: active and in action, HasAttacked and IsDead cleared, timers set.
void StartAction(std::uint64_t unit, UnitArrays* arrays, std::uint8_t action, float length, Entity target);
// End: active, out of action, flags and timers cleared, PrevAction the action.
void EndAction(std::uint64_t unit, UnitArrays* arrays, std::uint8_t action);
// The texture of (side, class, textureAction) and the clip of (animation, Direction) from frame 0.
void ShowAction(std::uint64_t unit, UnitArrays* arrays, std::uint8_t textureAction, std::uint8_t animation);
// Unit index of an entity among the board's units.
std::optional<std::uint64_t> FindUnit(const UnitArrays* arrays, Entity entity);
// Frees the unit's tile when it is on the board.
void FreeOwnTile(std::uint64_t unit, const UnitArrays* arrays, BoardGraph& board);
// One tile along the path to the goal over T seconds. False when the path is
// empty (nothing changed then).
bool MoveStep(std::uint64_t unit, UnitArrays* arrays, BoardGraph& board, CommandBuffer& commands,
              std::int32_t goalX, std::int32_t goalY, float length, std::uint8_t action, std::uint8_t textureAction,
              std::uint8_t animation, bool facingAway = false, Entity keepTarget = InvalidEntity);
// A red "Miss" rising above the target for a second.
void ShowMiss(const UnitArrays* arrays, std::uint64_t target, EntityManager& entities);
void PlaySound(EventManager& events, std::string_view name, Entity entity = InvalidEntity);
void Damage(EventManager& events, Entity target, float amount);
// Manhattan distance between two units' tiles.
std::int32_t UnitDistance(const UnitArrays* arrays, std::uint64_t a, std::uint64_t b);

// Death per class: length factor, last frame, effect scale, sound.
struct DeathLook {
    float length;
    std::uint32_t lastFrame;
    float scale;
    std::string_view sound;
};
void DeathStart(std::uint64_t unit, UnitArrays* arrays, BoardGraph& board, EventManager& events,
                const DeathLook& look);
void DeathUpdate(std::uint64_t unit, UnitArrays* arrays, const DeathLook& look);
void DeathEnd(std::uint64_t unit, UnitArrays* arrays, const DeathLook& look);
void IdleStart(std::uint64_t unit, UnitArrays* arrays, bool startPlaying = false);

// Whether a unit index is in the list (-1 never is).
bool Contains(const std::vector<std::uint64_t>& list, std::int64_t unit);
// The unit of the unit's SpecialTarget when it is among the candidates, else -1.
std::int64_t MarkedOpponent(std::uint64_t unit, const UnitArrays* arrays, const std::vector<std::uint64_t>& among);
// The priority opponent when it is among the candidates, else the pick of the
// filter of the action's first entry; -1 without candidates.
std::int64_t PriorityOrFilter(std::uint64_t unit, const UnitArrays* arrays, const std::vector<std::uint64_t>& among,
                              std::uint8_t action);
// Direction toward the target's tile.
void Face(std::uint64_t unit, UnitArrays* arrays, std::uint64_t target);
// One move step toward the free tile beside the target over Speed x
// MovementSpeed; false when the path is empty.
bool StepToward(std::uint64_t unit, UnitArrays* arrays, BoardGraph& board, CommandBuffer& commands,
                std::uint64_t target, std::uint8_t action, std::uint8_t textureAction);
// A move that found no path gives up: every action but Idle cools down for a
// second and the move ends.
void GiveUpMove(std::uint64_t unit, UnitArrays* arrays, std::uint8_t action);
// Faces the candidate PriorityOrFilter picks by the filter of `filterAction`,
// shows the clip and starts the action on it over Speed x AttackSpeed; false
// (nothing changed) without a candidate.
bool StartOnPick(std::uint64_t unit, UnitArrays* arrays, const std::vector<std::uint64_t>& among,
                 std::uint8_t filterAction, std::uint8_t action, std::uint8_t animation);
std::uint32_t CurrentFrame(const UnitArrays* arrays, std::uint64_t unit);

} // namespace KV
