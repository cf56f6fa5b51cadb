// The tutorial built as a state machine: seven named states, prepared on each
// entry into "Resources\Scenes\Tutorial.scene", run one at a time, each moving
// on by name. A switch asked for (ChangeState) happens on the system's next
// update: the running state's Exit, then the new one's Enter and Update. On
// every other scene the system is off.
#pragma once

#include "game/level/TutorialState.h"

#include "kv/ecs/ComponentSystem.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace EVENT {
struct ChangeScene;
} // namespace EVENT

class TutorialStateSystem : public KV::ComponentSystem {
public:
    static constexpr const char* kTutorialScene = "Resources\\Scenes\\Tutorial.scene";
    static constexpr const char* kFirstState = "Tutorial Energy";

    ~TutorialStateSystem() override;

    void OnCreate(std::uint32_t capacity) override;
    void OnUpdate() override;

    void CreateStates();
    void ChangeState(std::string name);
    std::string GetStateName() const { return stateName; }
    bool IsChangePending() const { return changePending; }
    void OnChangeScene(EVENT::ChangeScene* event);

    const std::vector<IState*>& GetStates() const { return states; }
    IState* GetCurrent() const { return current; }
    // The state of that name, or null.
    IState* FindState(const std::string& name) const;

private:
    bool changePending = false;
    // Kept across scenes: the first switch after a later entry exits it once more.
    IState* current = nullptr;
    std::string stateName;
    std::vector<IState*> states;
    std::vector<std::unique_ptr<TutorialState>> owned;
};
