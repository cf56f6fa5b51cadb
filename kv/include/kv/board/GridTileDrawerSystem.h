// The tile overlay: switches every tile entity's sprite to the texture of the
// tile's state (passable, blocked by terrain, held by a player unit or by an
// enemy) and shows or hides it, as the first GridTileDrawer record in the
// world says. It only edits Renderer records; the render system draws them.
// The game does not create it; an editor or a debugging build does.
#pragma once

#include "kv/ecs/ComponentSystem.h"

#include <cstddef>
#include <cstdint>

namespace KV {

class GridTileDrawerSystem : public ComponentSystem {
public:
    // Registers GridTileDrawer, builds the tile and drawer queries and moves
    // the system to group 3, after the transforms are composed.
    void OnCreate(std::uint32_t capacity) override;
    // With at least one tile sprite and one drawer, applies the first drawer.
    void OnUpdate() override;

private:
    enum Query : std::size_t { Tiles, Drawers };
};

} // namespace KV
