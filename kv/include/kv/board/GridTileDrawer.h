// Settings of the tile overlay: which tile sprites GridTileDrawerSystem shows
// and the texture it gives each kind of tile (passable, blocked by terrain,
// held by a player unit, held by an enemy).
#pragma once

#include "kv/ecs/ComponentData.h"

#include <cstddef>
#include <string_view>

namespace KV::COMPONENT {

struct GridTileDrawer final : public IComponentData {
    static constexpr std::string_view TypeName = "struct KV::COMPONENT::GridTileDrawer";
    static constexpr std::size_t PathSize = 256;
    static constexpr const char* DefaultPassibleTile = "Resources\\Textures\\Grid\\GT_Passable.png";
    static constexpr const char* DefaultUnpassibleTile = "Resources\\Textures\\Grid\\GT_Unpassable.png";
    static constexpr const char* DefaultEnemyTile = "Resources\\Textures\\Grid\\GT_Enemy.png";
    static constexpr const char* DefaultFriendTile = "Resources\\Textures\\Grid\\GT_Friend.png";

    // The default record (prototype, editor add): the default paths, every
    // tile shown except those a unit stands on.
    GridTileDrawer() : GridTileDrawer(true, false) {}
    // The default paths; passable and unpassable tiles shown.
    GridTileDrawer(bool drawAll, bool drawCharacters);

    // {"drawAllTiles", "drawPassibleTiles", "drawUnpassibleTiles",
    //  "drawCharacterTiles", "passibleTile", "unpassibleTile", "enemyTile",
    //  "friendTile"}. A missing flag reads as its default and a missing path as
    // empty; a member of the wrong kind reads as its default (one line on
    // standard output). Paths are cut to 255 bytes.
    void Serialize(PrettyWriter& writer) const override;
    void Deserialize(const JsonValue& value) override;

    char passibleTile[PathSize] = {};
    char unpassibleTile[PathSize] = {};
    char enemyTile[PathSize] = {};
    char friendTile[PathSize] = {};
    bool drawAllTiles = true;         // false hides every tile sprite
    bool drawPassibleTiles = true;
    bool drawUnpassibleTiles = true;
    bool drawCharacterTiles = false;  // tiles a unit stands on
};

} // namespace KV::COMPONENT
