// One state of the tutorial state machine: a name, pages built for each entry
// into the tutorial scene, and the enter / update / exit steps the machine
// drives. States are plain objects owned by TutorialStateSystem.
#pragma once

#include <string>

class IState {
public:
    virtual std::string GetName() = 0;
    // Builds the state's pages in the freshly loaded scene.
    virtual void Setup() = 0;
    virtual void Enter() = 0;
    virtual void Update() = 0;
    virtual void Exit() = 0;

protected:
    // States are never deleted through the interface.
    ~IState() = default;
};
