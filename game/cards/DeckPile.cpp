#include "game/cards/DeckPile.h"

#include "game/cards/CardManager.h"

#include "kv/core/SeedSource.h"

#include <algorithm>
#include <array>
#include <random>
#include <utility>

namespace Editor::Card {

namespace {

constexpr std::array<CardKind, 7> kStarterKinds = {ROCK_WALL, FLAME_GROUNDS, HYPNOSIS, STRIKE,
                                                   SNIPE,     FIRE_BALL,     HEAL_UP};
constexpr int kStarterRounds = 2;

// A card without a copy limit always may; otherwise while the pile holds fewer
// equal copies than the limit.
bool MayJoin(const std::deque<Card>& cards, const Card& card)
{
    return card.info.copyLimit == 0 || std::count(cards.begin(), cards.end(), card) < card.info.copyLimit;
}

// True when no card of the database can still join the pile.
bool EveryLimitReached(const std::deque<Card>& cards, const Engine::CardManager::CardManager& database)
{
    for (const auto& [id, card] : database.GetCards())
        if (MayJoin(cards, card))
            return false;
    return true;
}

} // namespace

void DeckPile::AddCopiesOfKind(Engine::CardManager::CardManager& database, CardKind kind, std::int32_t count)
{
    for (std::int32_t i = 0; i < count; ++i)
        cards.push_back(database.GetCardByKind(kind));
}

void DeckPile::AddStarterDeck(Engine::CardManager::CardManager& database)
{
    for (int round = 0; round < kStarterRounds; ++round)
        for (const CardKind kind : kStarterKinds)
            AddCopiesOfKind(database, kind, 1);
}

void DeckPile::Shuffle()
{
    if (cards.size() < 2)
        return;
    std::mt19937 generator(KV::NextSeed());
    // Fisher-Yates: each position from the back takes a card drawn uniformly
    // from those not yet placed.
    for (std::size_t i = cards.size() - 1; i > 0; --i) {
        std::uniform_int_distribution<std::size_t> pick(0, i);
        const std::size_t j = pick(generator);
        if (j != i)
            std::swap(cards[i], cards[j]);
    }
}

void DeckPile::FillRandom(Engine::CardManager::CardManager& database)
{
    // An empty database would only hand out default cards.
    if (database.GetCards().empty())
        return;
    while (cards.size() < static_cast<std::size_t>(std::max(fillSize, 0))) {
        Card card = database.GetRandomCard();
        if (MayJoin(cards, card)) {
            cards.push_back(std::move(card));
            continue;
        }
        if (EveryLimitReached(cards, database))
            return;
    }
}

} // namespace Editor::Card
