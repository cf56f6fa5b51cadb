// The card database: the game's fourteen card values by id, and for each card
// an invisible prototype entity carrying its picture, label and size. Visible
// cards are clones of a prototype; a card entity leads back to its card value.
//
// Lookups never fail loudly: a card that is not found is the default card
// (category 0), an entity that is not found the null entity.
#pragma once

#include "game/cards/Card.h"
#include "game/cards/CardDefinitions.h"
#include "game/cards/CardEntityEntry.h"

#include "kv/ecs/ComponentSystem.h"
#include "kv/ecs/Entity.h"

#include <cstdint>
#include <string>
#include <vector>

namespace Engine::CardManager {

class CardManager : public KV::ComponentSystem
{
public:
    // Registers the card components, and SystemData when no one has yet.
    void OnCreate(std::uint32_t capacity) override;
    void OnUpdate() override {}

    // Defines the fourteen cards with ids counted from 0 again. Nothing is
    // cleared first: a second load adds fourteen more prototypes and entries,
    // while the map keeps the cards it has.
    void LoadCards();
    // Forgets every card and entry; the entities stay in the world.
    void Clear();

    // A visible clone of the card's prototype at the position, announced with
    // CardCreate. The null entity, with nothing created or published, when no
    // entry has the card's id or its prototype is gone.
    KV::Entity CreateCardEntity(const Editor::Card::Card& card, float x, float y, float z);

    Editor::Card::Card GetCardById(std::int32_t id) const;
    // The first card in the map's order with that kind.
    Editor::Card::Card GetCardByKind(Editor::Card::CardKind kind) const;
    // By kind name ("FIRE_BALL"), not by display name.
    Editor::Card::Card GetCardByName(const char* kindName) const;
    Editor::Card::Card GetCardByName(std::string kindName) const;
    // The card the first entry holding the entity shows. A default card is
    // stored under an entry's id the map lacks, and returned.
    Editor::Card::Card GetCardByEntity(KV::Entity entity);
    // The entity of the first entry with the id: the oldest prototype.
    KV::Entity GetEntityById(std::int32_t id) const;
    KV::Entity GetEntityOfCard(Editor::Card::Card card) const;
    // Seeds the 15-bit generator with the calendar second and picks a card of
    // the map's order: one card per second. The default card when empty.
    Editor::Card::Card GetRandomCard() const;

    // A new entity holding a request to attach child to parent.
    void AttachEntity(KV::Entity parent, KV::Entity child);

    const CardMap& GetCards() const { return cardsById; }
    const std::vector<CardEntityEntry>& GetCardEntities() const { return cardEntities; }

private:
    const CardEntityEntry* FindEntry(std::int32_t id) const;

    std::vector<CardEntityEntry> cardEntities;
    CardMap cardsById;
};

// Seeds the 15-bit generator with the calendar second and returns a number
// from 0 to n - 1; 0 for n below 1.
std::int32_t RandomCardIndex(std::int32_t n);

} // namespace Engine::CardManager
