// Pile operations on hand-made cards: queue order, the limits of AddCard and
// DrawFrom, removal by id, equality and kind name, and the shuffle.
#include "game/cards/DeckPile.h"
#include "game/cards/HandPile.h"
#include "game/cards/StackPile.h"

#include "kv/core/SeedSource.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace {

using namespace Editor::Card;

// A card of the kind whose id is kind - 1, as the database numbers them.
Card Make(CardKind kind, const char* name)
{
    return Card(kind, PlayPredicate(PREQ_ENEMY_TARGET_TO_PLAY), TargetPredicate(TREQ_ENEMY_TARGET), {},
                CardInfo(CONTROL, 1, 2, name, "", 5, static_cast<std::int32_t>(kind) - 1),
                CardEffect(EFFECT_HYPNOSIS, 0.0f, 0, 0.0f));
}

std::vector<std::string> Names(const BasePile& pile)
{
    std::vector<std::string> names;
    for (const Card& card : pile.cards)
        names.push_back(card.info.name);
    return names;
}

// A pile holding one card per name, in order.
void Fill(BasePile& pile, const std::vector<std::string>& names)
{
    for (std::size_t i = 0; i < names.size(); ++i)
        pile.Push(Make(static_cast<CardKind>(1 + i % 14), names[i].c_str()));
}

TEST(Piles, DrawTakesTheFrontAndAnEmptyPileGivesTheDefaultCard)
{
    HandPile pile;
    pile.PushBack(Make(FIRE_BALL, "A"), 1);
    pile.PushBack(Make(STRIKE, "B"), 1);
    pile.PushBack(Make(SNIPE, "C"), 0);
    pile.PushBack(Make(SNIPE, "C"), 1);
    EXPECT_EQ(pile.Draw().info.name, "A");
    EXPECT_EQ(pile.Draw().info.name, "B");
    EXPECT_EQ(pile.Draw().info.name, "C");
    const Card none = pile.Draw();
    EXPECT_EQ(none.info.id, -1);
    EXPECT_EQ(none.info.category, 0);
    EXPECT_TRUE(pile.cards.empty());

    pile.PushBack(Make(RALLY, "R"), 3);
    pile.Clear();
    EXPECT_TRUE(pile.cards.empty());
    pile.Push(Make(RALLY, "R"));
    EXPECT_EQ(pile.Size(), 1u);
}

TEST(Piles, AddCardStopsAtTheMaximum)
{
    HandPile hand(5, 5);
    for (int i = 0; i < 5; ++i)
        EXPECT_EQ(hand.AddCard(Make(TAUNT, "T")).info.name, "T");
    const Card refused = hand.AddCard(Make(MARK, "M"));
    EXPECT_EQ(refused.info.category, 0);
    EXPECT_EQ(Names(hand), (std::vector<std::string>(5, "T")));
    // A pile without limits never takes a card this way.
    EXPECT_EQ(StackPile().AddCard(Make(MARK, "M")).info.id, -1);
}

// Draws continue until this pile holds five or the source runs dry; cards
// drawn while this pile is at its maximum are lost.
TEST(Piles, DrawFromFillsToFiveAndDropsPastTheMaximum)
{
    const struct {
        const char* what;
        std::int32_t maximum;
        std::vector<std::string> held;
        std::vector<std::string> source;
        std::vector<std::string> heldAfter;
        std::vector<std::string> sourceAfter;
    } cases[] = {
        {"hand of 3, deck of 10", 5, {"h1", "h2", "h3"},
         {"d1", "d2", "d3", "d4", "d5", "d6", "d7", "d8", "d9", "d10"},
         {"h1", "h2", "h3", "d1", "d2"}, {"d3", "d4", "d5", "d6", "d7", "d8", "d9", "d10"}},
        {"maximum 3 with 2, source of 4", 3, {"h1", "h2"}, {"d1", "d2", "d3", "d4"}, {"h1", "h2", "d1"}, {}},
        {"source runs dry", 5, {}, {"d1", "d2"}, {"d1", "d2"}, {}},
        {"already five", 20, {"h1", "h2", "h3", "h4", "h5"}, {"d1"}, {"h1", "h2", "h3", "h4", "h5"}, {"d1"}},
        {"maximum above five still stops at five", 20, {"h1"}, {"d1", "d2", "d3", "d4", "d5"},
         {"h1", "d1", "d2", "d3", "d4"}, {"d5"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        HandPile hand(5, c.maximum);
        DeckPile deck(15, 20);
        Fill(hand, c.held);
        Fill(deck, c.source);
        hand.DrawFrom(deck);
        EXPECT_EQ(Names(hand), c.heldAfter);
        EXPECT_EQ(Names(deck), c.sourceAfter);
    }
}

TEST(Piles, RemovalsTakeTheFrontMatchOrEveryMatchInOrder)
{
    DeckPile deck;
    const Card strike = Make(STRIKE, "Strike");
    const Card snipe = Make(SNIPE, "Snipe");
    Card strikeInPlay = strike;
    strikeInPlay.targets = {KV::Entity{2, 1}};
    strikeInPlay.effect.elapsedMs = 40.0;
    deck.Push(snipe);
    deck.Push(strikeInPlay);
    deck.Push(snipe);
    deck.Push(strike);

    // Same id: the copy nearer the front goes, the later one stays.
    EXPECT_TRUE(deck.RemoveById(strike));
    ASSERT_EQ(deck.Size(), 3u);
    EXPECT_TRUE(deck.cards[2].targets.empty());
    EXPECT_FALSE(deck.RemoveById(Make(ENTRAP, "Entrap")));
    EXPECT_TRUE(deck.ContainsKind(strike));
    EXPECT_FALSE(deck.ContainsKind(Make(ENTRAP, "Entrap")));

    // Equality ignores kind and targets, so a card of another kind with equal
    // data is removed as well.
    Card lookalike = snipe;
    lookalike.kind = MARK;
    deck.Remove(lookalike);
    EXPECT_EQ(Names(deck), (std::vector<std::string>{"Snipe", "Strike"}));
    deck.Remove(Make(ENTRAP, "Entrap"));
    EXPECT_EQ(deck.Size(), 2u);

    deck.Push(snipe);
    deck.Push(strike);
    deck.RemoveAllByName("SNIPE");
    EXPECT_EQ(Names(deck), (std::vector<std::string>{"Strike", "Strike"}));
    deck.RemoveAllByName(std::string("Strike"));
    EXPECT_EQ(deck.Size(), 2u) << "names are kind names, not display names";
    deck.RemoveAllOfKind(strike);
    EXPECT_TRUE(deck.cards.empty());
}

TEST(Piles, ShuffleWithAFixedSeedIsARepeatablePermutation)
{
    std::vector<std::string> names;
    for (int i = 0; i < 20; ++i)
        names.push_back("c" + std::to_string(i));
    const auto shuffled = [&](std::uint32_t seed) {
        KV::FixedSeedSource source(seed);
        KV::ScopedSeedSource scope(source);
        DeckPile deck;
        Fill(deck, names);
        deck.Shuffle();
        return Names(deck);
    };
    const std::vector<std::string> first = shuffled(1234);
    EXPECT_EQ(shuffled(1234), first);
    EXPECT_TRUE(std::is_permutation(first.begin(), first.end(), names.begin(), names.end()));
    EXPECT_NE(first, names);
    EXPECT_NE(shuffled(98765), first);

    KV::FixedSeedSource source(7);
    KV::ScopedSeedSource scope(source);
    DeckPile small;
    small.Shuffle();
    EXPECT_TRUE(small.cards.empty());
    Fill(small, {"only"});
    small.Shuffle();
    EXPECT_EQ(Names(small), (std::vector<std::string>{"only"}));
}

} // namespace
