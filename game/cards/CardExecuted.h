// The effect of a played card took place: the played card's entity and a copy
// of the card with the targets the play used.
#pragma once

#include "game/cards/Card.h"

#include "kv/ecs/Entity.h"
#include "kv/ecs/Event.h"

#include <utility>

struct CardExecuted : KV::Event {
    CardExecuted(KV::Entity entity_, Editor::Card::Card card_) : entity(entity_), card(std::move(card_)) {}
    KV::Entity entity;
    Editor::Card::Card card;
};
