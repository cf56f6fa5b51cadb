// The half-transparent previews of terrain that a card being aimed would
// raise: one sprite per tile the terrain would cover, made and removed by its
// two events (the card controller publishes them while a terrain card is
// aimed). Kind 1 previews the burning 3 x 3 block, animated, over any unit;
// other kinds preview the column of three where no unit stands. Off-board and
// unpassable tiles get none; without a board nothing is previewed.
#pragma once

#include "kv/ecs/ComponentSystem.h"
#include "kv/ecs/Entity.h"

#include <cstdint>
#include <vector>

namespace EVENT {
struct ChangeScene;
} // namespace EVENT
struct ShadowTerrainClear;
struct ShadowTerrainCreate;

class ShadowTerrainSystem : public KV::ComponentSystem {
public:
    ~ShadowTerrainSystem() override = default;

    void OnCreate(std::uint32_t capacity) override;
    void OnUpdate() override {}

    // Forgets the previews: the scene change removes them with the world.
    void OnChangeScene(EVENT::ChangeScene* event);
    void OnShadowTerrainCreate(ShadowTerrainCreate* event);
    // Removes every preview at once.
    void OnShadowTerrainClear(ShadowTerrainClear* event);

    const std::vector<KV::Entity>& GetPreviewEntities() const { return previewEntities; }

private:
    // In creation order.
    std::vector<KV::Entity> previewEntities;
};
