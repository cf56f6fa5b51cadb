// What every file of unit action callbacks starts with: the callbacks' one
// parameter list (see ActionCallbacks.h; a callback may leave any of them
// unused) and the actions every class refers to.
#pragma once

#include "kv/board/ActionTables.h"
#include "kv/board/UnitTypes.h"

#include <cstdint>

#define KV_ACTION_ARGS                                                                                          \
    [[maybe_unused]] std::uint64_t unit, [[maybe_unused]] UnitArrays *arrays, [[maybe_unused]] BoardGraph &board, \
        [[maybe_unused]] EntityManager &entities, [[maybe_unused]] CommandBuffer &commands,                       \
        [[maybe_unused]] EventManager &events

namespace KV {

inline constexpr std::uint8_t kMoveToTarget = ToByte(ActionType::MoveToTarget);
inline constexpr std::uint8_t kAttack = ToByte(ActionType::Attack);

} // namespace KV
