// The board's working copies of its units for one update: element i of every
// vector belongs to unit i of the board's unit query. Action callbacks and
// conditions read and change these copies; the board writes them back into the
// components after its loop.
#pragma once

#include "kv/board/AIData.h"
#include "kv/board/ActionList.h"
#include "kv/board/CharacterData.h"
#include "kv/board/GridData.h"
#include "kv/board/Movement.h"
#include "kv/board/Stats.h"
#include "kv/ecs/Entity.h"
#include "kv/ecs/EntityQuery.h"
#include "kv/physics/PhyObjProperties.h"
#include "kv/render/Renderer.h"
#include "kv/sprite/SpriteSheetAnimation.h"
#include "kv/transform/Transform.h"

#include <cstddef>
#include <vector>

namespace KV {

struct UnitArrays {
    // The unit query; its entity list gives the id of unit i.
    EntityQuery* query = nullptr;
    std::vector<COMPONENT::Transform>* transform = nullptr;
    std::vector<COMPONENT::CharacterData>* characterData = nullptr;
    std::vector<COMPONENT::GridData>* gridData = nullptr;
    std::vector<COMPONENT::AIData>* aiData = nullptr;
    std::vector<COMPONENT::Stats>* stats = nullptr;
    std::vector<COMPONENT::Movement>* movement = nullptr;
    std::vector<COMPONENT::ActionList>* actionList = nullptr;
    std::vector<COMPONENT::Renderer>* renderer = nullptr;
    std::vector<COMPONENT::SpriteSheetAnimation>* animation = nullptr;
    std::vector<COMPONENT::PhyObjProperties>* physics = nullptr;

    std::size_t Count() const { return aiData ? aiData->size() : 0; }
    Entity EntityOf(std::size_t unit) const { return query->GetEntities()[unit]; }
};

} // namespace KV
