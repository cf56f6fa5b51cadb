// What a step function sees of the world in one update: the runner's copies
// of every unit's components (element i of each vector belongs to units[i])
// and of the first game camera's, written back after the step.
#pragma once

#include "kv/board/AIData.h"
#include "kv/board/ActionList.h"
#include "kv/board/CharacterData.h"
#include "kv/board/GridData.h"
#include "kv/board/Movement.h"
#include "kv/board/Stats.h"
#include "kv/ecs/Entity.h"
#include "kv/physics/PhyObjProperties.h"
#include "kv/render/Camera.h"
#include "kv/render/Renderer.h"
#include "kv/sprite/SpriteSheetAnimation.h"
#include "kv/transform/Transform.h"

#include <vector>

namespace KV {

class BoardSystem;

struct CutsceneContext {
    const std::vector<Entity>& units;
    std::vector<COMPONENT::Transform>& transforms;
    std::vector<COMPONENT::CharacterData>& characterData;
    std::vector<COMPONENT::GridData>& gridData;
    std::vector<COMPONENT::AIData>& aiData;
    std::vector<COMPONENT::Stats>& stats;
    std::vector<COMPONENT::Movement>& movement;
    std::vector<COMPONENT::ActionList>& actionLists;
    std::vector<COMPONENT::Renderer>& renderers;
    std::vector<COMPONENT::SpriteSheetAnimation>& spriteSheetAnimations;
    std::vector<COMPONENT::PhyObjProperties>& physicsProperties;
    COMPONENT::Camera* camera = nullptr;             // null when there is no game camera
    COMPONENT::Transform* cameraTransform = nullptr; // likewise
    BoardSystem* boardSystem = nullptr;
};

} // namespace KV
