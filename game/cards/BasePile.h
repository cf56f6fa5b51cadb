// An ordered pile of card values: cards join at the back and are drawn from
// the front. Every card handed out is a copy; a draw or lookup that finds
// nothing hands out the default card (category 0, id -1).
#pragma once

#include "game/cards/Card.h"

#include <cstdint>
#include <deque>
#include <string>
#include <string_view>

namespace Engine::CardManager {
class CardManager;
}

namespace Editor::Card {

class BasePile
{
public:
    // A draw into a pile stops once the pile holds this many cards.
    static constexpr std::size_t kDrawBound = 5;

    BasePile() = default;
    BasePile(std::int32_t fillSize_, std::int32_t maximum_)
        : fillSize(fillSize_)
        , maximum(maximum_)
    {
    }

    // Destroys every card and gives the storage back; the pile stays usable.
    virtual void Clear();
    // Removes and returns the front card; the default card when empty.
    virtual Card Draw();

    // Appends at the back; no limit applies.
    void Push(const Card& card);
    void PushBack(const Card& card, std::int32_t count);
    // Appends count copies of the database's card with that id (default cards
    // for an id the database lacks).
    void PushBackById(Engine::CardManager::CardManager& database, std::int32_t id, std::int32_t count);
    // Below `maximum`: appends and returns a copy of the new back card;
    // otherwise the default card, and nothing changes.
    Card AddCard(const Card& card);
    // Draws from the source's front while this pile holds fewer than five cards
    // and the source has any; a card drawn while this pile is at its maximum is
    // dropped.
    void DrawFrom(BasePile& source);

    // Some card has the same kind.
    bool ContainsKind(const Card& card) const;
    // Erases the front-most card with the same database id.
    bool RemoveById(const Card& card);
    // Erases the front-most card equal to it.
    void Remove(const Card& card);
    // Erase every card whose kind name is the text; the rest keep their order.
    void RemoveAllByName(const char* kindName);
    void RemoveAllByName(std::string kindName);
    void RemoveAllOfKind(CardKind kind);
    void RemoveAllOfKind(Card card);

    std::size_t Size() const { return cards.size(); }
    bool Empty() const { return cards.empty(); }

    std::deque<Card> cards;
    // The size at which a random fill stops.
    std::int32_t fillSize = 0;
    // AddCard and DrawFrom refuse a card once the pile holds this many.
    std::int32_t maximum = 0;

private:
    void RemoveAllNamed(std::string_view kindName);
};

} // namespace Editor::Card
