// Plays a level's cutscene script: up to ten steps, each waiting for its
// trigger (at once, a time, a number of enemy kills, the kill of one kind of
// enemy) and then running a scripted phase through its enter, update and exit
// functions. The scene picks the script through its CutsceneData; while a
// phase runs the card-play system is switched off. The script's time is the
// time-scaled step, so it stands still while the game is paused.
#pragma once

#include "game/cutscenes/CutsceneStep.h"

#include "kv/board/AIData.h"
#include "kv/board/ActionList.h"
#include "kv/board/CharacterData.h"
#include "kv/board/GridData.h"
#include "kv/board/Movement.h"
#include "kv/board/Stats.h"
#include "kv/ecs/ComponentSystem.h"
#include "kv/ecs/Entity.h"
#include "kv/ecs/WorldCore.h"
#include "kv/physics/PhyObjProperties.h"
#include "kv/render/Camera.h"
#include "kv/render/Renderer.h"
#include "kv/sprite/SpriteSheetAnimation.h"
#include "kv/transform/Transform.h"

#include <array>
#include <cstdint>
#include <map>
#include <vector>

namespace KV {

class BoardSystem;

namespace EVENT {
struct CharacterKilled;
} // namespace EVENT

// A stored kill notification.
struct CutsceneKill {
    Entity entity;
    std::uint8_t fraction = 0;
    std::uint8_t classType = 0;
};

class CutsceneSystem : public ComponentSystem {
public:
    static constexpr std::size_t kStepCount = 10;
    using Script = std::array<CutsceneStep, kStepCount>;
    // The system that plays cards, switched off during scripted phases.
    using CardPlayLookup = ComponentSystemBase* (*)(WorldCore& world);

    CutsceneSystem();
    ~CutsceneSystem() override = default;

    void OnCreate(std::uint32_t capacity) override;
    void OnUpdate() override;
    void OnCharacterKilled(EVENT::CharacterKilled* event);

    // The card-play system is registered after the runner, so it is looked up
    // when a phase starts or ends: World::GetSystem<T>.
    template <class T>
    void SetCardPlaySystem()
    {
        cardPlay = [](WorldCore& world) -> ComponentSystemBase* { return world.GetSystem<T>(); };
    }

    // The trigger kinds.
    static void StepImmediate(CutsceneSystem& runner, float dt, CutsceneContext& ctx, CutsceneStep& step);
    static void StepWaitTime(CutsceneSystem& runner, float dt, CutsceneContext& ctx, CutsceneStep& step);
    static void StepWaitKillCount(CutsceneSystem& runner, float dt, CutsceneContext& ctx, CutsceneStep& step);
    static void StepWaitKill(CutsceneSystem& runner, float dt, CutsceneContext& ctx, CutsceneStep& step);

    std::int32_t GetStepIndex() const { return stepIndex; }
    const Script& GetSteps() const { return steps; }
    std::vector<CutsceneKill>& GetKills() { return kills; }

    std::map<std::uint8_t, CutsceneStepKindFn> stepKinds;

private:
    enum Query : std::size_t { Units = 0, Data = 1, Cameras = 2 };

    void StartScript(std::int32_t level);
    void RunStep(float dt);
    void SwitchCardPlay(bool on);
    template <class T>
    void WriteBack(Entity entity, const std::vector<T>& values, std::size_t i);

    BoardSystem* board = nullptr;
    std::int32_t stepIndex = 0;
    Script steps{};
    std::vector<CutsceneKill> kills;
    CardPlayLookup cardPlay = nullptr;

    // This update's copies, kept to reuse their memory.
    std::vector<Entity> unitIds;
    std::vector<Entity> cameraIds;
    std::vector<COMPONENT::Transform> transforms;
    std::vector<COMPONENT::CharacterData> characters;
    std::vector<COMPONENT::GridData> grids;
    std::vector<COMPONENT::AIData> ais;
    std::vector<COMPONENT::Stats> statsList;
    std::vector<COMPONENT::Movement> movements;
    std::vector<COMPONENT::ActionList> actionLists;
    std::vector<COMPONENT::Renderer> renderers;
    std::vector<COMPONENT::SpriteSheetAnimation> animations;
    std::vector<COMPONENT::PhyObjProperties> physicsList;
    std::vector<COMPONENT::Camera> cameras;
    std::vector<COMPONENT::Transform> cameraTransforms;
};

} // namespace KV
