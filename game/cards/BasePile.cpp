/*
 * Implements the pile over a deque of card values; each lookup, copy and erase walks it front to
 * back, so the front-most match wins. Limits apply only through Below: AddCard and DrawFrom
 * consult it, while Push, PushBack and PushBackById append unchecked. The name-based removals all
 * end in one erase_if over kind names.
 */
#include "game/cards/BasePile.h"

#include "game/cards/CardManager.h"

#include <algorithm>

namespace Editor::Card {

namespace {

// True only for a positive limit above the size. A maximum of 0 or less refuses every card, so a
// default-built pile takes none through AddCard or DrawFrom. Example: size 4 with limit 5 gives
// true; size 5 gives false.
bool Below(std::size_t size, std::int32_t limit)
{
    return limit > 0 && size < static_cast<std::size_t>(limit);
}

} // namespace

void BasePile::Clear()
{
    // Swapping with an empty deque hands the old storage to a temporary that frees it when
    // destroyed.
    std::deque<Card>().swap(cards);
}

Card BasePile::Draw()
{
    if (cards.empty())
        return Card();
    Card front = std::move(cards.front());
    cards.pop_front();
    return front;
}

void BasePile::Push(const Card& card)
{
    cards.push_back(card);
}

void BasePile::PushBack(const Card& card, std::int32_t count)
{
    for (std::int32_t i = 0; i < count; ++i)
        cards.push_back(card);
}

void BasePile::PushBackById(Engine::CardManager::CardManager& database, std::int32_t id, std::int32_t count)
{
    for (std::int32_t i = 0; i < count; ++i)
        cards.push_back(database.GetCardById(id));
}

Card BasePile::AddCard(const Card& card)
{
    if (!Below(cards.size(), maximum))
        return Card();
    cards.push_back(card);
    return cards.back();
}

void BasePile::DrawFrom(BasePile& source)
{
    // The loop stops on kDrawBound or an empty source, never on maximum. Example: maximum 3, an
    // empty pile and a source of 6 cards: three are kept, the other three are drawn and dropped,
    // and the source ends empty.
    while (cards.size() < kDrawBound && !source.cards.empty()) {
        Card drawn = source.Draw();
        if (Below(cards.size(), maximum))
            cards.push_back(std::move(drawn));
    }
}

bool BasePile::ContainsKind(const Card& card) const
{
    return std::any_of(cards.begin(), cards.end(), [&](const Card& held) { return held.kind == card.kind; });
}

bool BasePile::RemoveById(const Card& card)
{
    const auto found =
        std::find_if(cards.begin(), cards.end(), [&](const Card& held) { return held.info.id == card.info.id; });
    if (found == cards.end())
        return false;
    cards.erase(found);
    return true;
}

void BasePile::Remove(const Card& card)
{
    const auto found = std::find(cards.begin(), cards.end(), card);
    if (found != cards.end())
        cards.erase(found);
}

void BasePile::RemoveAllByName(const char* kindName)
{
    if (kindName)
        RemoveAllNamed(kindName);
}

void BasePile::RemoveAllByName(std::string kindName)
{
    RemoveAllNamed(kindName);
}

void BasePile::RemoveAllNamed(std::string_view kindName)
{
    // Each card's kind name is compared to the text; erase_if keeps the survivors in order.
    std::erase_if(cards, [&](const Card& held) { return kindName == CardKindName(held.kind); });
}

void BasePile::RemoveAllOfKind(CardKind kind)
{
    RemoveAllByName(CardKindName(kind));
}

void BasePile::RemoveAllOfKind(Card card)
{
    RemoveAllOfKind(card.kind);
}

} // namespace Editor::Card
