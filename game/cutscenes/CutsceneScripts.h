// The game's cutscene scripts (the step tables of levels 0, 1 and 2) and the
// step functions they name. The functions keep no state of their own: the
// step's timer and stage are their memory.
#pragma once

#include "game/cutscenes/CutsceneSystem.h"

#include "kv/board/ActionList.h"

#include <cstdint>

namespace KV {

// The table of a level, or null for a level without a script.
const CutsceneSystem::Script* CutsceneScript(std::int32_t level);

// Action lists the scripts install.
COMPONENT::ActionList CutsceneIdleActions();
COMPONENT::ActionList BattleStartActions();
// The fighting list of a class (0 to 4); false for another class.
bool DefaultClassActions(std::uint8_t classType, COMPONENT::ActionList& out);

namespace Cutscene {

void PausePhaseEnter(float, CutsceneContext&, BoardGraph&, CutsceneStepState&, EntityManager&, CommandBuffer&,
                     EventManager&);
void PausePhaseUpdate(float, CutsceneContext&, BoardGraph&, CutsceneStepState&, EntityManager&, CommandBuffer&,
                      EventManager&);
void PausePhaseExit(float, CutsceneContext&, BoardGraph&, CutsceneStepState&, EntityManager&, CommandBuffer&,
                    EventManager&);
void WalkInEnter(float, CutsceneContext&, BoardGraph&, CutsceneStepState&, EntityManager&, CommandBuffer&,
                 EventManager&);
void WalkInUpdate(float, CutsceneContext&, BoardGraph&, CutsceneStepState&, EntityManager&, CommandBuffer&,
                  EventManager&);
void WalkInExit(float, CutsceneContext&, BoardGraph&, CutsceneStepState&, EntityManager&, CommandBuffer&,
                EventManager&);
void Level1RevealEnter(float, CutsceneContext&, BoardGraph&, CutsceneStepState&, EntityManager&, CommandBuffer&,
                       EventManager&);
void Level1RevealUpdate(float, CutsceneContext&, BoardGraph&, CutsceneStepState&, EntityManager&, CommandBuffer&,
                        EventManager&);
void Level2RevealEnter(float, CutsceneContext&, BoardGraph&, CutsceneStepState&, EntityManager&, CommandBuffer&,
                       EventManager&);
void Level2RevealUpdate(float, CutsceneContext&, BoardGraph&, CutsceneStepState&, EntityManager&, CommandBuffer&,
                        EventManager&);
void RevealExit(float, CutsceneContext&, BoardGraph&, CutsceneStepState&, EntityManager&, CommandBuffer&,
                EventManager&);
void BossDeathEnterHealer(float, CutsceneContext&, BoardGraph&, CutsceneStepState&, EntityManager&, CommandBuffer&,
                          EventManager&);
void BossDeathEnterImpaler(float, CutsceneContext&, BoardGraph&, CutsceneStepState&, EntityManager&,
                           CommandBuffer&, EventManager&);
void BossDeathUpdate(float, CutsceneContext&, BoardGraph&, CutsceneStepState&, EntityManager&, CommandBuffer&,
                     EventManager&);
void BossDeathExit(float, CutsceneContext&, BoardGraph&, CutsceneStepState&, EntityManager&, CommandBuffer&,
                   EventManager&);

} // namespace Cutscene

} // namespace KV
