// The game's fourteen cards, fixed in code: each makes one invisible prototype
// entity (its picture, label and size) and one card value.
#pragma once

#include "game/cards/Card.h"
#include "game/cards/CardEntityEntry.h"

#include <cstdint>
#include <unordered_map>
#include <vector>

namespace KV {
class EntityManager;
}

namespace Engine::CardManager {

using CardMap = std::unordered_map<std::int32_t, Editor::Card::Card>;

// Where prototypes sit (far outside every view) and the size of a hand card.
inline constexpr float kPrototypeX = 10000.0f;
inline constexpr float kPrototypeY = 10000.0f;
inline constexpr float kCardWidth = 130.2f;
inline constexpr float kCardHeight = 182.7f;

// The counter's value, then the counter moves on by one.
std::int32_t NextCardId(std::int32_t& counter);

// Creates the fourteen prototypes in definition order with ids taken from the
// counter, appends their entries, and inserts each card under its id unless
// the map holds that id already (the older card stays).
void DefineCards(std::int32_t& counter, KV::EntityManager& entities, CardMap& cards,
                 std::vector<CardEntityEntry>& entries);

} // namespace Engine::CardManager
