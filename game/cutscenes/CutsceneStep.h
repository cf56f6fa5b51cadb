// One step of a cutscene script: a trigger to wait for (kind and its value),
// then a scripted phase of state.duration seconds run by three step functions.
#pragma once

#include "game/cutscenes/CutsceneStepState.h"

#include <cstdint>

namespace KV {

class BoardGraph;
class CommandBuffer;
class CutsceneSystem;
class EntityManager;
class EventManager;
struct CutsceneContext;
struct CutsceneStep;

using CutsceneStepFn = void (*)(float dt, CutsceneContext& ctx, BoardGraph& board, CutsceneStepState& state,
                                EntityManager& entities, CommandBuffer& commands, EventManager& events);
// Reports a met trigger by setting the step's triggered flag.
using CutsceneStepKindFn = void (*)(CutsceneSystem& runner, float dt, CutsceneContext& ctx, CutsceneStep& step);

// The trigger kinds.
enum class CutsceneTrigger : std::uint8_t { Immediate = 0, WaitTime = 1, WaitKillCount = 2, WaitKill = 3 };

struct CutsceneStep {
    std::uint8_t kind = 0; // CutsceneTrigger
    bool triggered = false;
    float waitTime = 0.0f;        // WaitTime: seconds left
    std::int32_t killCount = 0;   // WaitKillCount
    std::uint8_t killFraction = 0; // WaitKill: FractionType of the awaited kill
    std::uint8_t killClass = 0;    // WaitKill: its ClassType
    CutsceneStepFn onEnter = nullptr;
    CutsceneStepFn onUpdate = nullptr;
    CutsceneStepFn onExit = nullptr;
    CutsceneStepState state;
    bool used = false; // the first step not used ends the script
};

} // namespace KV
