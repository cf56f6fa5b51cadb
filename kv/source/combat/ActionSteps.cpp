/*
 * Shared steps for unit action callbacks: starting and ending an action's timer state, showing its
 * texture and animation clip, moving one tile along a path, picking and facing a target, and the
 * death and idle sequences. Units are indices into the UnitArrays. The renderer and animation
 * arrays may be absent, and each step checks them before use. Board occupancy is moved together
 * with each unit's GridData. Forces, sounds, damage and floating text leave through the command
 * buffer, the event manager or new entities.
 */
#include "kv/combat/ActionSteps.h"
#include "kv/render/DrawDepth.h"

#include "kv/audio/AudioEvents.h"
#include "kv/board/EffectsFollowEvent.h"
#include "kv/board/InflictDamage.h"
#include "kv/combat/DamageUIData.h"
#include "kv/combat/Targeting.h"
#include "kv/core/Random.h"
#include "kv/ecs/CommandBuffer.h"
#include "kv/ecs/EntityManager.h"
#include "kv/ecs/EventManager.h"
#include "kv/physics/ConstForce.h"
#include "kv/sprite/AssetTables.h"
#include "kv/text/Font.h"
#include "kv/transform/LocalToWorld.h"
#include "kv/transform/Transform.h"
#include "kv/transform/WorldTransform.h"

#include "kv/combat/ActionListOps.h"
#include "kv/combat/UnitQueries.h"

#include <algorithm>
#include <cstdlib>
#include <string>

namespace KV {

namespace {

// Effect id sent with the death's EffectsFollowEvent.
constexpr std::uint8_t kDeathEffect = 2;

} // namespace

// Clears IsDead, so DeathStart fills the AI data itself instead. TotalTimer takes length as given,
// so callers pass a length already scaled by Speed where needed.
void StartAction(std::uint64_t unit, UnitArrays* arrays, std::uint8_t action, float length, Entity target)
{
    COMPONENT::AIData& ai = (*arrays->aiData)[unit];
    ai.IsActive = true;
    ai.IsInAction = true;
    ai.HasAttacked = false;
    ai.IsDead = false;
    ai.TotalTimer = length;
    ai.ElapsedTime = 0.0f;
    ai.CurrAction = action;
    ai.Target = target;
}

// Also clears IsDead; DeathEnd sets it again after calling this.
void EndAction(std::uint64_t unit, UnitArrays* arrays, std::uint8_t action)
{
    COMPONENT::AIData& ai = (*arrays->aiData)[unit];
    ai.IsActive = true;
    ai.IsInAction = false;
    ai.HasAttacked = false;
    ai.IsDead = false;
    ai.TotalTimer = 0.0f;
    ai.ElapsedTime = 0.0f;
    ai.PrevAction = action;
    ai.CurrAction = ToByte(ActionType::Invalid);
    ai.Target = InvalidEntity;
}

// The texture table is picked by fraction and searched with the class and textureAction, and the
// clip with animation and the current Direction. A missing entry keeps the old texture or clip,
// but the frame is reset to 0 whenever an animation array exists.
void ShowAction(std::uint64_t unit, UnitArrays* arrays, std::uint8_t textureAction, std::uint8_t animation)
{
    const COMPONENT::CharacterData& character = (*arrays->characterData)[unit];
    if (arrays->renderer) {
        const TexturePathTable table = CharacterTexturePaths[character.FractionType];
        if (const std::string_view* path = table.Find({character.ClassType, textureAction}))
            (*arrays->renderer)[unit].SetTexture(std::string(*path));
    }
    if (arrays->animation) {
        COMPONENT::SpriteSheetAnimation& sprite = (*arrays->animation)[unit];
        if (const std::string_view* clip = AnimationStateNames.Find({animation, character.Direction}))
            sprite.SetCurrentClip(*clip);
        sprite.currentFrame = 0;
    }
}

// A linear search by entity; InvalidEntity is rejected before the scan.
std::optional<std::uint64_t> FindUnit(const UnitArrays* arrays, Entity entity)
{
    if (entity == InvalidEntity)
        return std::nullopt;
    for (std::uint64_t i = 0; i < arrays->Count(); ++i)
        if (arrays->EntityOf(i) == entity)
            return i;
    return std::nullopt;
}

// Marks the unit's current tile as NoFraction when the board has that tile; GridData itself is not
// changed.
void FreeOwnTile(std::uint64_t unit, const UnitArrays* arrays, BoardGraph& board)
{
    const COMPONENT::GridData& grid = (*arrays->gridData)[unit];
    if (board.FindTile(grid.XPos, grid.YPos))
        board.SetOccupant(grid.XPos, grid.YPos, ToByte(FractionType::NoFraction), 1);
}

// Moves the unit one tile toward the goal. It finds a path with the unit's clearance, pushes a
// ConstForce that carries the unit to the next point over length seconds, moves the occupancy
// mark, updates facing and starts the action. Returns false, with nothing changed, when the path
// has fewer than two points.
bool MoveStep(std::uint64_t unit, UnitArrays* arrays, BoardGraph& board, CommandBuffer& commands,
              std::int32_t goalX, std::int32_t goalY, float length, std::uint8_t action, std::uint8_t textureAction,
              std::uint8_t animation, bool facingAway, Entity keepTarget)
{
    COMPONENT::GridData& grid = (*arrays->gridData)[unit];
    const std::vector<PathPoint> path = board.FindPath(grid.XPos, grid.YPos, goalX, goalY, grid.Clearance);
    if (path.size() < 2)
        return false;
    // path[1] is the step after the start point.
    const PathPoint next = path[1];
    const KMFLOAT3 position = (*arrays->transform)[unit].position;
    COMPONENT::ConstForce force;
    // The force is the remaining offset divided by the length: from x 100 to a next point of 132
    // with XOffset 0 and length 0.5, it is 64 per second. A length of zero or less keeps the
    // default force.
    if (length > 0.0f) {
        force.LinearForce = {(next.x + grid.XOffset - position.x) / length,
                             (next.y + grid.YOffset - position.y) / length, 0.0f};
    }
    force.TotalLifeTime = length;
    force.age = 0.0f;
    force.active = true;
    // Queued on the command buffer rather than added to the entity directly.
    commands.AddComponent(arrays->EntityOf(unit), force);

    const TileIndex tile = board.WorldToTile(next.x, next.y);
    COMPONENT::CharacterData& character = (*arrays->characterData)[unit];
    // The old tile is freed before the new one is claimed, so the board shows the unit on its next
    // tile at once, before it has got there.
    FreeOwnTile(unit, arrays, board);
    board.SetOccupant(tile.first, tile.second, character.FractionType, 1);

    // facingAway swaps the two tiles, so the unit faces back toward the tile it is leaving.
    std::uint8_t facing = facingAway ? FacingToward(tile.first, tile.second, grid.XPos, grid.YPos)
                                     : FacingToward(grid.XPos, grid.YPos, tile.first, tile.second);
    COMPONENT::AIData& ai = (*arrays->aiData)[unit];
    // The look is redrawn only when the action or facing changes, since ShowAction resets the
    // frame and would otherwise restart the walk clip on every step.
    if (ai.PrevAction != action || facing != character.Direction) {
        character.Direction = facing;
        ShowAction(unit, arrays, textureAction, animation);
    }
    // GridData moves to the new tile now, while the sprite is still on its way.
    grid.XPos = tile.first;
    grid.YPos = tile.second;
    StartAction(unit, arrays, action, length, keepTarget);
    return true;
}

void ShowMiss(const UnitArrays* arrays, std::uint64_t target, EntityManager& entities)
{
    const KMFLOAT3 at = (*arrays->transform)[target].position;
    // For a Rand value r the offset is r / 32768 x 20 - 15; r = 16384 gives -5.
    const float jitter = static_cast<float>(Rand()) / 32768.0f * 20.0f - 15.0f;
    // The text sits 20 above the target, at the floating-text depth and half scale.
    COMPONENT::Transform transform({at.x + jitter, at.y + 20.0f, DrawDepth::FloatingText}, {0.0f, 0.0f, 0.0f}, {0.5f, 0.5f, 0.5f});
    COMPONENT::Font font("Resources\\Fonts\\arial.ttf", "Miss", {1.0f, 0.0f, 0.0f, 1.0f});
    COMPONENT::DamageUIData data(1.0f, {0.0f, 75.0f, 0.0f});
    entities.CreateEntity(transform, COMPONENT::WorldTransform{}, COMPONENT::LocalToWorld{}, font, data);
}

void PlaySound(EventManager& events, std::string_view name, Entity entity)
{
    events.Publish(EventManager::New<EVENT::SFXPlayEvent>(std::string(name), entity));
}

// The amount is cut to an integer by static_cast: 12.9 sends 12.
void Damage(EventManager& events, Entity target, float amount)
{
    events.Publish(EventManager::New<EVENT::InflictDamage>(target, static_cast<std::int32_t>(amount)));
}

// Counts grid steps as |dx| + |dy|: from (1,2) to (4,0) is 5.
std::int32_t UnitDistance(const UnitArrays* arrays, std::uint64_t a, std::uint64_t b)
{
    const COMPONENT::GridData& ga = (*arrays->gridData)[a];
    const COMPONENT::GridData& gb = (*arrays->gridData)[b];
    return std::abs(ga.XPos - gb.XPos) + std::abs(ga.YPos - gb.YPos);
}

void DeathStart(std::uint64_t unit, UnitArrays* arrays, BoardGraph& board, EventManager& events,
                const DeathLook& look)
{
    if (arrays->animation)
        (*arrays->animation)[unit].playing = true;
    ShowAction(unit, arrays, ToByte(ActionType::Death), AnimationState::Death);
    FreeOwnTile(unit, arrays, board);

    const COMPONENT::CharacterData& character = (*arrays->characterData)[unit];
    const float yOffset = (*arrays->gridData)[unit].YOffset;
    const bool right = character.Direction == ToByte(Direction::Right);
    const bool left = character.Direction == ToByte(Direction::Left);
    // An enemy warrior facing Right with YOffset 10 gets ox -40, oy 10 and variant 3. Cavalry only
    // drops the 20 from oy. Non-enemy warriors and crossbowmen also drop it, take ox 40 facing
    // Left and -40 otherwise, and use variant 2 facing Left, else their Direction value.
    float ox = right ? -40.0f : 40.0f;
    float oy = 20.0f - yOffset;
    std::uint8_t variant = right ? 3 : 2;
    const auto classType = static_cast<ClassType>(character.ClassType);
    if (classType == ClassType::Cavalry) {
        oy = -yOffset;
    } else if ((classType == ClassType::Warrior || classType == ClassType::CrossbowMan) &&
               character.FractionType != ToByte(FractionType::Enemy)) {
        oy = -yOffset;
        ox = left ? 40.0f : -40.0f;
        variant = left ? 2 : character.Direction;
    }
    const Entity self = arrays->EntityOf(unit);
    const KMFLOAT3 position = (*arrays->transform)[unit].position;
    events.Publish(EventManager::New<EVENT::EffectsFollowEvent>(
        kDeathEffect, variant, position, 900.0f, KMFLOAT3{ox, oy, -0.01f}, KMFLOAT3{look.scale, look.scale, 1.0f},
        KMFLOAT3{0.0f, 0.0f, 0.0f}, self));

    // Set here rather than through StartAction, which would clear IsDead; the timer is Speed x
    // look.length.
    COMPONENT::AIData& ai = (*arrays->aiData)[unit];
    ai.IsActive = true;
    ai.IsInAction = true;
    ai.IsDead = true;
    ai.HasAttacked = false;
    ai.TotalTimer = (*arrays->movement)[unit].Speed * look.length;
    ai.ElapsedTime = 0.0f;
    ai.CurrAction = ToByte(ActionType::Death);
    PlaySound(events, look.sound, self);
    ai.Target = InvalidEntity;
}

void DeathUpdate(std::uint64_t unit, UnitArrays* arrays, const DeathLook& look)
{
    if (!arrays->animation)
        return;
    COMPONENT::SpriteSheetAnimation& sprite = (*arrays->animation)[unit];
    // Stops one frame early: with lastFrame 10, frame 9 gives 11 > 10 and is pinned to 10 with
    // playback off, while frame 8 gives 10 and keeps playing.
    if (sprite.currentFrame + 2 > look.lastFrame) {
        sprite.currentFrame = look.lastFrame;
        sprite.playing = false;
    }
}

void DeathEnd(std::uint64_t unit, UnitArrays* arrays, const DeathLook& look)
{
    if (arrays->animation) {
        (*arrays->animation)[unit].currentFrame = look.lastFrame;
        (*arrays->animation)[unit].playing = false;
    }
    // EndAction clears IsDead, so it is set again below, and IsActive is turned off.
    EndAction(unit, arrays, ToByte(ActionType::Death));
    COMPONENT::AIData& ai = (*arrays->aiData)[unit];
    ai.IsActive = false;
    ai.IsDead = true;
}

void IdleStart(std::uint64_t unit, UnitArrays* arrays, bool startPlaying)
{
    // Re-showing only when the last action was not Idle keeps the idle clip from restarting each
    // time Idle starts again; only then may startPlaying switch playback on.
    if ((*arrays->aiData)[unit].PrevAction != ToByte(ActionType::Idle)) {
        ShowAction(unit, arrays, ToByte(ActionType::Idle), AnimationState::Idle);
        if (startPlaying && arrays->animation)
            (*arrays->animation)[unit].playing = true;
    }
    // Idle lasts Speed x 0.125 and has no target.
    StartAction(unit, arrays, ToByte(ActionType::Idle), (*arrays->movement)[unit].Speed * 0.125f, InvalidEntity);
}

bool Contains(const std::vector<std::uint64_t>& list, std::int64_t unit)
{
    // A negative index, such as the -1 for no unit, is never contained.
    return unit >= 0 && std::find(list.begin(), list.end(), static_cast<std::uint64_t>(unit)) != list.end();
}

// Returns the index of the marked SpecialTarget when it is one of among, else -1.
std::int64_t MarkedOpponent(std::uint64_t unit, const UnitArrays* arrays, const std::vector<std::uint64_t>& among)
{
    const std::optional<std::uint64_t> marked = FindUnit(arrays, (*arrays->aiData)[unit].SpecialTarget);
    if (marked && Contains(among, static_cast<std::int64_t>(*marked)))
        return static_cast<std::int64_t>(*marked);
    return -1;
}

// The priority opponent when it is among the candidates, else the filter's pick.
std::int64_t PriorityOrFilter(std::uint64_t unit, const UnitArrays* arrays, const std::vector<std::uint64_t>& among,
                              std::uint8_t action)
{
    const std::int64_t priority = GetPriorityOpponent(unit, arrays);
    if (Contains(among, priority))
        return priority;
    return ChooseTarget(among, FilterOfAction((*arrays->actionList)[unit], action), unit, arrays);
}

void Face(std::uint64_t unit, UnitArrays* arrays, std::uint64_t target)
{
    const COMPONENT::GridData& own = (*arrays->gridData)[unit];
    const COMPONENT::GridData& other = (*arrays->gridData)[target];
    (*arrays->characterData)[unit].Direction = FacingToward(own.XPos, own.YPos, other.XPos, other.YPos);
}

// A walk of one tile toward the free tile beside the target. False when the
// path is empty.
bool StepToward(std::uint64_t unit, UnitArrays* arrays, BoardGraph& board, CommandBuffer& commands,
                std::uint64_t target, std::uint8_t action, std::uint8_t textureAction)
{
    const COMPONENT::GridData& own = (*arrays->gridData)[unit];
    const COMPONENT::GridData& other = (*arrays->gridData)[target];
    // The goal is the free neighbour of the target's tile that FindClosestFreeNeighbour picks from
    // the unit's position; the step lasts Speed x MovementSpeed.
    const TileIndex goal = board.FindClosestFreeNeighbour(own.XPos, own.YPos, other.XPos, other.YPos);
    const COMPONENT::Movement& movement = (*arrays->movement)[unit];
    return MoveStep(unit, arrays, board, commands, goal.first, goal.second, movement.Speed * movement.MovementSpeed,
                    action, textureAction, AnimationState::Moving);
}

// Delays every listed action except Idle with timer 1.0, then ends the move, so Idle stays
// available while the others wait.
void GiveUpMove(std::uint64_t unit, UnitArrays* arrays, std::uint8_t action)
{
    CooldownAllButIdle((*arrays->actionList)[unit], 1.0f);
    EndAction(unit, arrays, action);
}

// Picks a target with PriorityOrFilter, faces it, shows the action and starts it for Speed x
// AttackSpeed with the target's entity kept. Returns false, with nothing changed, when no target
// is found.
bool StartOnPick(std::uint64_t unit, UnitArrays* arrays, const std::vector<std::uint64_t>& among,
                 std::uint8_t filterAction, std::uint8_t action, std::uint8_t animation)
{
    const std::int64_t target = PriorityOrFilter(unit, arrays, among, filterAction);
    if (target < 0)
        return false;
    Face(unit, arrays, static_cast<std::uint64_t>(target));
    ShowAction(unit, arrays, action, animation);
    const COMPONENT::Movement& movement = (*arrays->movement)[unit];
    StartAction(unit, arrays, action, movement.Speed * movement.AttackSpeed,
                arrays->EntityOf(static_cast<std::size_t>(target)));
    return true;
}

// Returns 0 when the unit arrays have no animation.
std::uint32_t CurrentFrame(const UnitArrays* arrays, std::uint64_t unit)
{
    return arrays->animation ? (*arrays->animation)[unit].currentFrame : 0;
}

} // namespace KV
