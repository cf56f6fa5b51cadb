// The start, update and end callbacks of every unit action, filed in the
// action tables (UnitActionTables.h). Each takes the unit index, the board's
// unit arrays, the board graph, the entity manager, the board's command buffer
// and the event manager. A start begins its action (IsInAction, CurrAction,
// TotalTimer, ElapsedTime 0); an end finishes it (IsInAction false, both timers
// 0, PrevAction the action, CurrAction none). The Death start also marks the
// unit dead. Stun is one triple shared by every class that has it.
#pragma once

#include "kv/board/ActionTables.h"

#include <cstdint>

namespace KV {

// unit indexes every vector of arrays and must stay below arrays->Count(). EntityOf reads the
// query's entity list at that index without a bounds check, and Count gives 0 when the aiData
// vector is absent.
void WarriorMoveToTargetStart(std::uint64_t unit, UnitArrays* arrays, BoardGraph& board, EntityManager& entities,
                               CommandBuffer& commands, EventManager& events);
// A path for this unit may only enter tiles whose graph clearance is at least the unit's GridData
// Clearance. A unit built with the GridData column-and-row constructor needs a clearance of 1.
void WarriorMoveToTargetUpdate(std::uint64_t unit, UnitArrays* arrays, BoardGraph& board, EntityManager& entities,
                                CommandBuffer& commands, EventManager& events);
// Change a unit through arrays rather than through entities. The board writes every working copy
// back into the components after its loop, so a direct component write to a unit of its query
// would be replaced by its copy.
void WarriorMoveToTargetEnd(std::uint64_t unit, UnitArrays* arrays, BoardGraph& board, EntityManager& entities,
                             CommandBuffer& commands, EventManager& events);

// The unit's Movement copy sets the pace. For example, Movement(4, 6) gives 4 × 0.125 = 0.5 s per
// step and 6 × 0.125 = 0.75 s per attack at Speed 1. Speed 2 doubles both, to 1.0 s and 1.5 s.
void WarriorAttackStart(std::uint64_t unit, UnitArrays* arrays, BoardGraph& board, EntityManager& entities,
                         CommandBuffer& commands, EventManager& events);
// Damage asked for through InflictDamage lands at the start of the board's next update, so the
// target's CurrentHealth in arrays is unchanged for the rest of this one. The amount is taken as
// it is, and a negative amount heals past the base health.
void WarriorAttackUpdate(std::uint64_t unit, UnitArrays* arrays, BoardGraph& board, EntityManager& entities,
                          CommandBuffer& commands, EventManager& events);
// Stats Range is counted in tiles. Compare it with column and row distances from GridData, not
// with world distances from Transform.
void WarriorAttackEnd(std::uint64_t unit, UnitArrays* arrays, BoardGraph& board, EntityManager& entities,
                       CommandBuffer& commands, EventManager& events);

// A unit created through SummonEnemy with a non-zero preset only idles, so the idle callbacks are
// the only ones such a unit runs.
void WarriorIdleStart(std::uint64_t unit, UnitArrays* arrays, BoardGraph& board, EntityManager& entities,
                       CommandBuffer& commands, EventManager& events);
void WarriorIdleUpdate(std::uint64_t unit, UnitArrays* arrays, BoardGraph& board, EntityManager& entities,
                        CommandBuffer& commands, EventManager& events);
void WarriorIdleEnd(std::uint64_t unit, UnitArrays* arrays, BoardGraph& board, EntityManager& entities,
                     CommandBuffer& commands, EventManager& events);

// A unit dies once its CurrentHealth is at or below 0. When damage kills an enemy unit, a
// CharacterKilled event carries its entity, side and class.
void WarriorDeathStart(std::uint64_t unit, UnitArrays* arrays, BoardGraph& board, EntityManager& entities,
                        CommandBuffer& commands, EventManager& events);
// Dead is AIState 2. The unit keeps its index in arrays for the rest of this update, so loops over
// arrays still meet it and must skip it where it matters.
void WarriorDeathUpdate(std::uint64_t unit, UnitArrays* arrays, BoardGraph& board, EntityManager& entities,
                         CommandBuffer& commands, EventManager& events);
void WarriorDeathEnd(std::uint64_t unit, UnitArrays* arrays, BoardGraph& board, EntityManager& entities,
                      CommandBuffer& commands, EventManager& events);

// A stun asked for through InflictStun starts at the board's next update and lasts its duration in
// seconds. Stun is AIState 1.
void StunStart(std::uint64_t unit, UnitArrays* arrays, BoardGraph& board, EntityManager& entities,
                CommandBuffer& commands, EventManager& events);
// Stun is one triple shared by every class. Anything it reads must exist for every class that
// lists a stun action, not just one.
void StunUpdate(std::uint64_t unit, UnitArrays* arrays, BoardGraph& board, EntityManager& entities,
                 CommandBuffer& commands, EventManager& events);
void StunEnd(std::uint64_t unit, UnitArrays* arrays, BoardGraph& board, EntityManager& entities,
              CommandBuffer& commands, EventManager& events);

// Each Stats value has a Base partner holding the value the unit was made with. A current value
// changed for a while can be brought back from that partner without knowing the change.
void WarriorRallyStart(std::uint64_t unit, UnitArrays* arrays, BoardGraph& board, EntityManager& entities,
                        CommandBuffer& commands, EventManager& events);
void WarriorRallyUpdate(std::uint64_t unit, UnitArrays* arrays, BoardGraph& board, EntityManager& entities,
                         CommandBuffer& commands, EventManager& events);
void WarriorRallyEnd(std::uint64_t unit, UnitArrays* arrays, BoardGraph& board, EntityManager& entities,
                      CommandBuffer& commands, EventManager& events);

// Opponents prefer the living unit with the highest positive Stats Weight. A unit whose Weight is
// 0 or below is never preferred by that rule.
void WarriorTauntStart(std::uint64_t unit, UnitArrays* arrays, BoardGraph& board, EntityManager& entities,
                        CommandBuffer& commands, EventManager& events);
void WarriorTauntUpdate(std::uint64_t unit, UnitArrays* arrays, BoardGraph& board, EntityManager& entities,
                         CommandBuffer& commands, EventManager& events);
void WarriorTauntEnd(std::uint64_t unit, UnitArrays* arrays, BoardGraph& board, EntityManager& entities,
                      CommandBuffer& commands, EventManager& events);

// Direction values are 0 up, 1 down, 2 left, 3 right and 4 none. Passed as an EffectsEvent
// variant, a facing may mirror the effect's clip.
void WarriorStrikeStart(std::uint64_t unit, UnitArrays* arrays, BoardGraph& board, EntityManager& entities,
                         CommandBuffer& commands, EventManager& events);
void WarriorStrikeUpdate(std::uint64_t unit, UnitArrays* arrays, BoardGraph& board, EntityManager& entities,
                          CommandBuffer& commands, EventManager& events);
void WarriorStrikeEnd(std::uint64_t unit, UnitArrays* arrays, BoardGraph& board, EntityManager& entities,
                       CommandBuffer& commands, EventManager& events);

// EffectsEvent rates are per second. For example, Direction {2, 0, 0} with LifeTime 0.5 drifts the
// effect 1 world unit, and RotationSpeed {0, 0, 90} over the same time turns it 45 degrees.
void WarriorStrikeMoveStart(std::uint64_t unit, UnitArrays* arrays, BoardGraph& board, EntityManager& entities,
                             CommandBuffer& commands, EventManager& events);
void WarriorStrikeMoveUpdate(std::uint64_t unit, UnitArrays* arrays, BoardGraph& board, EntityManager& entities,
                              CommandBuffer& commands, EventManager& events);
void WarriorStrikeMoveEnd(std::uint64_t unit, UnitArrays* arrays, BoardGraph& board, EntityManager& entities,
                           CommandBuffer& commands, EventManager& events);

// Candidate targets are picked by a TargetFilter. The Invalid filter, 15, takes the first
// candidate rather than comparing any stat.
void HealerMoveToTargetStart(std::uint64_t unit, UnitArrays* arrays, BoardGraph& board, EntityManager& entities,
                              CommandBuffer& commands, EventManager& events);
void HealerMoveToTargetUpdate(std::uint64_t unit, UnitArrays* arrays, BoardGraph& board, EntityManager& entities,
                               CommandBuffer& commands, EventManager& events);
void HealerMoveToTargetEnd(std::uint64_t unit, UnitArrays* arrays, BoardGraph& board, EntityManager& entities,
                            CommandBuffer& commands, EventManager& events);

void HealerIdleStart(std::uint64_t unit, UnitArrays* arrays, BoardGraph& board, EntityManager& entities,
                      CommandBuffer& commands, EventManager& events);
void HealerIdleUpdate(std::uint64_t unit, UnitArrays* arrays, BoardGraph& board, EntityManager& entities,
                       CommandBuffer& commands, EventManager& events);
void HealerIdleEnd(std::uint64_t unit, UnitArrays* arrays, BoardGraph& board, EntityManager& entities,
                    CommandBuffer& commands, EventManager& events);

void HealerDeathStart(std::uint64_t unit, UnitArrays* arrays, BoardGraph& board, EntityManager& entities,
                       CommandBuffer& commands, EventManager& events);
void HealerDeathUpdate(std::uint64_t unit, UnitArrays* arrays, BoardGraph& board, EntityManager& entities,
                        CommandBuffer& commands, EventManager& events);
void HealerDeathEnd(std::uint64_t unit, UnitArrays* arrays, BoardGraph& board, EntityManager& entities,
                     CommandBuffer& commands, EventManager& events);

// A heal asked for through InflictHeal stops at base health. For example, with BaseHealth 100,
// CurrentHealth 90 and amount 25, the unit ends at 100, not 115. It takes effect at the board's
// next update.
void HealerHealStart(std::uint64_t unit, UnitArrays* arrays, BoardGraph& board, EntityManager& entities,
                      CommandBuffer& commands, EventManager& events);
void HealerHealUpdate(std::uint64_t unit, UnitArrays* arrays, BoardGraph& board, EntityManager& entities,
                       CommandBuffer& commands, EventManager& events);
void HealerHealEnd(std::uint64_t unit, UnitArrays* arrays, BoardGraph& board, EntityManager& entities,
                    CommandBuffer& commands, EventManager& events);

// An enemy asked for through SummonEnemy is created at the end of the board's next update, so it
// is not in arrays during this call. The request's class must be 0 to 3, and effect 13 is shown on
// the tile by default.
void HealerSummonStart(std::uint64_t unit, UnitArrays* arrays, BoardGraph& board, EntityManager& entities,
                        CommandBuffer& commands, EventManager& events);
void HealerSummonUpdate(std::uint64_t unit, UnitArrays* arrays, BoardGraph& board, EntityManager& entities,
                         CommandBuffer& commands, EventManager& events);
void HealerSummonEnd(std::uint64_t unit, UnitArrays* arrays, BoardGraph& board, EntityManager& entities,
                      CommandBuffer& commands, EventManager& events);

// A summoned unit's preset decides its behaviour. Zero gives the class's own action list, and any
// other value leaves the unit only idling.
void HealerSpecialSummonStart(std::uint64_t unit, UnitArrays* arrays, BoardGraph& board, EntityManager& entities,
                               CommandBuffer& commands, EventManager& events);
void HealerSpecialSummonUpdate(std::uint64_t unit, UnitArrays* arrays, BoardGraph& board, EntityManager& entities,
                                CommandBuffer& commands, EventManager& events);
void HealerSpecialSummonEnd(std::uint64_t unit, UnitArrays* arrays, BoardGraph& board, EntityManager& entities,
                             CommandBuffer& commands, EventManager& events);

// A crossbow man's pace comes from the same Movement fields as every other class. Per the Movement
// record, a greater Speed means a slower unit, not a faster one.
void CrossbowManMoveToTargetStart(std::uint64_t unit, UnitArrays* arrays, BoardGraph& board, EntityManager& entities,
                                   CommandBuffer& commands, EventManager& events);
void CrossbowManMoveToTargetUpdate(std::uint64_t unit, UnitArrays* arrays, BoardGraph& board, EntityManager& entities,
                                    CommandBuffer& commands, EventManager& events);
void CrossbowManMoveToTargetEnd(std::uint64_t unit, UnitArrays* arrays, BoardGraph& board, EntityManager& entities,
                                 CommandBuffer& commands, EventManager& events);

// Range and BaseRange are integers of tiles. A range change from a card or from combat alters
// Range only, and BaseRange keeps the value the unit was made with.
void CrossbowManAttackStart(std::uint64_t unit, UnitArrays* arrays, BoardGraph& board, EntityManager& entities,
                             CommandBuffer& commands, EventManager& events);
void CrossbowManAttackUpdate(std::uint64_t unit, UnitArrays* arrays, BoardGraph& board, EntityManager& entities,
                              CommandBuffer& commands, EventManager& events);
void CrossbowManAttackEnd(std::uint64_t unit, UnitArrays* arrays, BoardGraph& board, EntityManager& entities,
                           CommandBuffer& commands, EventManager& events);

void CrossbowManIdleStart(std::uint64_t unit, UnitArrays* arrays, BoardGraph& board, EntityManager& entities,
                           CommandBuffer& commands, EventManager& events);
void CrossbowManIdleUpdate(std::uint64_t unit, UnitArrays* arrays, BoardGraph& board, EntityManager& entities,
                            CommandBuffer& commands, EventManager& events);
void CrossbowManIdleEnd(std::uint64_t unit, UnitArrays* arrays, BoardGraph& board, EntityManager& entities,
                         CommandBuffer& commands, EventManager& events);

void CrossbowManDeathStart(std::uint64_t unit, UnitArrays* arrays, BoardGraph& board, EntityManager& entities,
                            CommandBuffer& commands, EventManager& events);
void CrossbowManDeathUpdate(std::uint64_t unit, UnitArrays* arrays, BoardGraph& board, EntityManager& entities,
                             CommandBuffer& commands, EventManager& events);
void CrossbowManDeathEnd(std::uint64_t unit, UnitArrays* arrays, BoardGraph& board, EntityManager& entities,
                          CommandBuffer& commands, EventManager& events);

// An effect that has to stay on a moving target can be an EffectsFollowEvent. That event uses its
// Position only until the effect's first update, then the target's position plus Offset.
void CrossbowManSnipeStart(std::uint64_t unit, UnitArrays* arrays, BoardGraph& board, EntityManager& entities,
                            CommandBuffer& commands, EventManager& events);
void CrossbowManSnipeUpdate(std::uint64_t unit, UnitArrays* arrays, BoardGraph& board, EntityManager& entities,
                             CommandBuffer& commands, EventManager& events);
void CrossbowManSnipeEnd(std::uint64_t unit, UnitArrays* arrays, BoardGraph& board, EntityManager& entities,
                          CommandBuffer& commands, EventManager& events);

void CavalryMoveToTargetStart(std::uint64_t unit, UnitArrays* arrays, BoardGraph& board, EntityManager& entities,
                               CommandBuffer& commands, EventManager& events);
void CavalryMoveToTargetUpdate(std::uint64_t unit, UnitArrays* arrays, BoardGraph& board, EntityManager& entities,
                                CommandBuffer& commands, EventManager& events);
void CavalryMoveToTargetEnd(std::uint64_t unit, UnitArrays* arrays, BoardGraph& board, EntityManager& entities,
                             CommandBuffer& commands, EventManager& events);

void CavalryAttackStart(std::uint64_t unit, UnitArrays* arrays, BoardGraph& board, EntityManager& entities,
                         CommandBuffer& commands, EventManager& events);
void CavalryAttackUpdate(std::uint64_t unit, UnitArrays* arrays, BoardGraph& board, EntityManager& entities,
                          CommandBuffer& commands, EventManager& events);
void CavalryAttackEnd(std::uint64_t unit, UnitArrays* arrays, BoardGraph& board, EntityManager& entities,
                       CommandBuffer& commands, EventManager& events);

void CavalryIdleStart(std::uint64_t unit, UnitArrays* arrays, BoardGraph& board, EntityManager& entities,
                       CommandBuffer& commands, EventManager& events);
void CavalryIdleUpdate(std::uint64_t unit, UnitArrays* arrays, BoardGraph& board, EntityManager& entities,
                        CommandBuffer& commands, EventManager& events);
void CavalryIdleEnd(std::uint64_t unit, UnitArrays* arrays, BoardGraph& board, EntityManager& entities,
                     CommandBuffer& commands, EventManager& events);

void CavalryDeathStart(std::uint64_t unit, UnitArrays* arrays, BoardGraph& board, EntityManager& entities,
                        CommandBuffer& commands, EventManager& events);
void CavalryDeathUpdate(std::uint64_t unit, UnitArrays* arrays, BoardGraph& board, EntityManager& entities,
                         CommandBuffer& commands, EventManager& events);
void CavalryDeathEnd(std::uint64_t unit, UnitArrays* arrays, BoardGraph& board, EntityManager& entities,
                      CommandBuffer& commands, EventManager& events);

// Moving away and moving to a target both end on tile coordinates. The unit's world position is
// its tile's centre plus the XOffset and YOffset of its GridData.
void CavalryMoveAwayStart(std::uint64_t unit, UnitArrays* arrays, BoardGraph& board, EntityManager& entities,
                           CommandBuffer& commands, EventManager& events);
void CavalryMoveAwayUpdate(std::uint64_t unit, UnitArrays* arrays, BoardGraph& board, EntityManager& entities,
                            CommandBuffer& commands, EventManager& events);
void CavalryMoveAwayEnd(std::uint64_t unit, UnitArrays* arrays, BoardGraph& board, EntityManager& entities,
                         CommandBuffer& commands, EventManager& events);

// A temporary speed change lasts SpeedChangeTimer seconds, after which Speed returns to Base_speed
// and the timer reads -1. The change's timing state is not saved with the record.
void CavalryChargeStart(std::uint64_t unit, UnitArrays* arrays, BoardGraph& board, EntityManager& entities,
                         CommandBuffer& commands, EventManager& events);
void CavalryChargeUpdate(std::uint64_t unit, UnitArrays* arrays, BoardGraph& board, EntityManager& entities,
                          CommandBuffer& commands, EventManager& events);
void CavalryChargeEnd(std::uint64_t unit, UnitArrays* arrays, BoardGraph& board, EntityManager& entities,
                       CommandBuffer& commands, EventManager& events);

void CavalryChargeAttackStart(std::uint64_t unit, UnitArrays* arrays, BoardGraph& board, EntityManager& entities,
                               CommandBuffer& commands, EventManager& events);
void CavalryChargeAttackUpdate(std::uint64_t unit, UnitArrays* arrays, BoardGraph& board, EntityManager& entities,
                                CommandBuffer& commands, EventManager& events);
void CavalryChargeAttackEnd(std::uint64_t unit, UnitArrays* arrays, BoardGraph& board, EntityManager& entities,
                             CommandBuffer& commands, EventManager& events);

// The board graph lives as long as PathfindingSystem, at the same address, so the reference stays
// valid across updates. Its contents are rebuilt when the board asks, and emptied when the world
// is cleared.
void BossMoveToTargetStart(std::uint64_t unit, UnitArrays* arrays, BoardGraph& board, EntityManager& entities,
                            CommandBuffer& commands, EventManager& events);
void BossMoveToTargetUpdate(std::uint64_t unit, UnitArrays* arrays, BoardGraph& board, EntityManager& entities,
                             CommandBuffer& commands, EventManager& events);
void BossMoveToTargetEnd(std::uint64_t unit, UnitArrays* arrays, BoardGraph& board, EntityManager& entities,
                          CommandBuffer& commands, EventManager& events);

// Tile changes made here reach the graph's clearance only when PathfindingSystem next sees a
// changed tile. Until then, a path search reads the old clearance.
void BossAttackStart(std::uint64_t unit, UnitArrays* arrays, BoardGraph& board, EntityManager& entities,
                      CommandBuffer& commands, EventManager& events);
void BossAttackUpdate(std::uint64_t unit, UnitArrays* arrays, BoardGraph& board, EntityManager& entities,
                       CommandBuffer& commands, EventManager& events);
void BossAttackEnd(std::uint64_t unit, UnitArrays* arrays, BoardGraph& board, EntityManager& entities,
                    CommandBuffer& commands, EventManager& events);

void BossIdleStart(std::uint64_t unit, UnitArrays* arrays, BoardGraph& board, EntityManager& entities,
                    CommandBuffer& commands, EventManager& events);
void BossIdleUpdate(std::uint64_t unit, UnitArrays* arrays, BoardGraph& board, EntityManager& entities,
                     CommandBuffer& commands, EventManager& events);
void BossIdleEnd(std::uint64_t unit, UnitArrays* arrays, BoardGraph& board, EntityManager& entities,
                  CommandBuffer& commands, EventManager& events);

void BossDeathStart(std::uint64_t unit, UnitArrays* arrays, BoardGraph& board, EntityManager& entities,
                     CommandBuffer& commands, EventManager& events);
void BossDeathUpdate(std::uint64_t unit, UnitArrays* arrays, BoardGraph& board, EntityManager& entities,
                      CommandBuffer& commands, EventManager& events);
void BossDeathEnd(std::uint64_t unit, UnitArrays* arrays, BoardGraph& board, EntityManager& entities,
                   CommandBuffer& commands, EventManager& events);

// A kill by damage publishes a CharacterKilled event only for enemy units. A player unit killed by
// a stab gets no such event.
void BossTripleStabStart(std::uint64_t unit, UnitArrays* arrays, BoardGraph& board, EntityManager& entities,
                          CommandBuffer& commands, EventManager& events);
void BossTripleStabUpdate(std::uint64_t unit, UnitArrays* arrays, BoardGraph& board, EntityManager& entities,
                           CommandBuffer& commands, EventManager& events);
void BossTripleStabEnd(std::uint64_t unit, UnitArrays* arrays, BoardGraph& board, EntityManager& entities,
                        CommandBuffer& commands, EventManager& events);

// A CreateTerrain event is handled by the board at once. Its kinds are 0 rock wall, 1 flame
// ground, 2 spikes and 3 slow, and any other kind raises terrain 6. Its weight becomes the path
// weight of every raised tile.
void BossFloorSpikeStart(std::uint64_t unit, UnitArrays* arrays, BoardGraph& board, EntityManager& entities,
                          CommandBuffer& commands, EventManager& events);
void BossFloorSpikeUpdate(std::uint64_t unit, UnitArrays* arrays, BoardGraph& board, EntityManager& entities,
                           CommandBuffer& commands, EventManager& events);
void BossFloorSpikeEnd(std::uint64_t unit, UnitArrays* arrays, BoardGraph& board, EntityManager& entities,
                        CommandBuffer& commands, EventManager& events);

// Raised terrain carries a TempGridData life time and disappears after it. Its texture comes from
// TerrainTextureTable, where kind 3 shares the rock picture.
void BossRainOfSpearsStart(std::uint64_t unit, UnitArrays* arrays, BoardGraph& board, EntityManager& entities,
                            CommandBuffer& commands, EventManager& events);
void BossRainOfSpearsUpdate(std::uint64_t unit, UnitArrays* arrays, BoardGraph& board, EntityManager& entities,
                             CommandBuffer& commands, EventManager& events);
void BossRainOfSpearsEnd(std::uint64_t unit, UnitArrays* arrays, BoardGraph& board, EntityManager& entities,
                          CommandBuffer& commands, EventManager& events);

// EffectsEvent ids run from 0 to 18, and the variant is a facing or 4. The event only asks the
// effects system to play the effect.
void BossBattleStartStart(std::uint64_t unit, UnitArrays* arrays, BoardGraph& board, EntityManager& entities,
                           CommandBuffer& commands, EventManager& events);
// The board's command buffer is passed in alongside entities, so a change can be queued there
// rather than made on the manager during the board's loop.
void BossBattleStartUpdate(std::uint64_t unit, UnitArrays* arrays, BoardGraph& board, EntityManager& entities,
                            CommandBuffer& commands, EventManager& events);
void BossBattleStartEnd(std::uint64_t unit, UnitArrays* arrays, BoardGraph& board, EntityManager& entities,
                         CommandBuffer& commands, EventManager& events);

// Re-seeds the healer summon's generator from the seed source in force.
void ReseedSummonRandom();

} // namespace KV
