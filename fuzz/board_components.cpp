// Feeds arbitrary JSON to the readers of the board and unit records: each must
// read what is well formed, keep its previous value for everything else, keep
// its texts terminated within their arrays, write back what reads back the
// same, and never throw or read out of bounds.
#include "FuzzSetup.h"

#include "ComponentRoundTrip.h"
#include "kv/board/AIData.h"
#include "kv/board/ActionList.h"
#include "kv/board/CharacterData.h"
#include "kv/board/GridData.h"
#include "kv/board/GridTile.h"
#include "kv/board/GridTileDrawer.h"
#include "kv/board/Movement.h"
#include "kv/board/PathfindingBoard.h"
#include "kv/board/Stats.h"
#include "kv/board/TerrainData.h"

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string_view>

namespace {

bool Terminated(const char* text, std::size_t size)
{
    return ::strnlen(text, size) < size;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    KV::JsonDocument document;
    KV::ParseJson(document, std::string_view(reinterpret_cast<const char*>(data), size));
    if (document.HasParseError())
        return 0;
    using namespace KV::COMPONENT;
    fuzzing::ReadWriteRead<GridData>(document);
    fuzzing::ReadWriteRead<TerrainData>(document);
    fuzzing::ReadWriteRead<PathfindingBoard>(document);
    fuzzing::ReadWriteRead<Stats>(document);
    fuzzing::ReadWriteRead<Movement>(document);
    fuzzing::ReadWriteRead<ActionList>(document);
    fuzzing::ReadWriteRead<CharacterData>(document);
    fuzzing::ReadWriteRead<GridTile>(document);
    fuzzing::ReadWriteRead<AIData>(document);
    GridTileDrawer drawer;
    fuzzing::ReadWriteRead(document, drawer);
    constexpr std::size_t n = GridTileDrawer::PathSize;
    if (!Terminated(drawer.passibleTile, n) || !Terminated(drawer.unpassibleTile, n) ||
        !Terminated(drawer.enemyTile, n) || !Terminated(drawer.friendTile, n))
        __builtin_trap();
    return 0;
}
