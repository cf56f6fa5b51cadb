// The card value: its default, the members equality reads and ignores, copies,
// kind names, the requirement lists and their printers, and the target list.
#include "game/cards/Card.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <limits>
#include <string>

namespace {

using namespace Editor::Card;

// Strike has one play requirement and two target requirements in a set order, which the equality
// rows below change one by one.
Card Strike()
{
    return Card(STRIKE, PlayPredicate(PREQ_ENEMY_TARGET_TO_PLAY), TargetPredicate(TREQ_ENEMY_TARGET, TREQ_WARRIOR_TARGET),
                AvailabilityPredicate(),
                CardInfo(WARRIOR_SKILL, 1, 2, "Strike", "Attacks an enemy unit\n\nwith a large swing.", 5, 9),
                CardEffect(EFFECT_STRIKE, 0.0f, 0, 0.0f));
}

// Heal differs from Strike in its requirements, info and strength, so the two never compare equal.
Card Heal()
{
    return Card(HEAL_UP, PlayPredicate(PREQ_ALLY_TARGET_TO_PLAY), TargetPredicate(TREQ_ALLY_TARGET),
                AvailabilityPredicate(AREQ_MIN_1_FAITH), CardInfo(BUFF, 1, 4, "Heal Up", "Recovers", 3, 2),
                CardEffect(EFFECT_HEAL, 0.0f, 300, 1.0f));
}

TEST(Card, DefaultCardIsRecognisedAndEqualsAnotherDefault)
{
    // A default card has kind INVALID and id -1, and all its lists are empty.
    const Card card;
    EXPECT_EQ(card.kind, INVALID);
    EXPECT_EQ(card.info.category, 0);
    EXPECT_EQ(card.info.level, 0);
    EXPECT_EQ(card.info.cost, 0);
    EXPECT_EQ(card.info.copyLimit, 0);
    EXPECT_EQ(card.info.id, -1);
    EXPECT_TRUE(card.info.name.empty());
    EXPECT_TRUE(card.info.description.empty());
    EXPECT_TRUE(card.playPredicate.requirements.empty());
    EXPECT_TRUE(card.targetPredicate.requirements.empty());
    EXPECT_TRUE(card.availabilityPredicate.requirements.empty());
    EXPECT_TRUE(card.targets.empty());
    // Equality reads the strength fields, so they must be set to something.
    EXPECT_EQ(card.effect.effectBit, 0);
    EXPECT_EQ(card.effect.multiplier, 0.0f);
    EXPECT_EQ(card.effect.amount, 0);
    EXPECT_EQ(card.effect.durationMs, 0.0f);
    EXPECT_EQ(card.effect.startTick, 0);
    EXPECT_EQ(card.effect.elapsedMs, 0.0);
    // Two defaults compare equal because every member equality reads starts at zero or empty.
    EXPECT_TRUE(Card() == Card());
}

TEST(Card, EffectArgumentsKeepTheirOrder)
{
    // The constructor takes effect, duration, amount and multiplier in that order and leaves the
    // tick bookkeeping at zero.
    const CardEffect effect(EFFECT_RALLY, 5000.0f, 25, 1.25f);
    EXPECT_EQ(effect.effectBit, EFFECT_RALLY);
    EXPECT_EQ(effect.durationMs, 5000.0f);
    EXPECT_EQ(effect.amount, 25);
    EXPECT_EQ(effect.multiplier, 1.25f);
    EXPECT_EQ(effect.startTick, 0);
    EXPECT_EQ(effect.currentTick, 0);
    EXPECT_EQ(effect.tickFrequency, 0);
}

// Each row changes one member of a copy of Strike; equality must notice exactly
// the members it reads.
TEST(Card, EqualityReadsRequirementsInfoAndStrengthOnly)
{
    // Rows marked true change a member equality ignores, so kind, targets and the tick and elapsed
    // bookkeeping can differ between equal cards; each false row changes one compared member, down
    // to a trailing space in the name.
    const struct {
        const char* member;
        std::function<void(Card&)> change;
        bool equal;
    } cases[] = {
        {"kind", [](Card& c) { c.kind = MARK; }, true},
        {"targets", [](Card& c) { c.targets = {KV::Entity{3, 1}, KV::Entity{4, 1}}; }, true},
        {"startTick", [](Card& c) { c.effect.startTick = 1000; }, true},
        {"currentTick", [](Card& c) { c.effect.currentTick = 2000; }, true},
        {"tickFrequency", [](Card& c) { c.effect.tickFrequency = 10000000; }, true},
        {"elapsedMs", [](Card& c) { c.effect.elapsedMs = 12.5; }, true},
        {"play list", [](Card& c) { c.playPredicate.requirements.push_back(PREQ_TARGET_TO_PLAY); }, false},
        {"play entry", [](Card& c) { c.playPredicate.requirements[0] = PREQ_EMPTY_TILE_TO_PLAY; }, false},
        {"target order",
         [](Card& c) { c.targetPredicate.requirements = {TREQ_WARRIOR_TARGET, TREQ_ENEMY_TARGET}; }, false},
        {"availability", [](Card& c) { c.availabilityPredicate.requirements.push_back(AREQ_MIN_1_ENEMY); }, false},
        {"category", [](Card& c) { c.info.category = RANGER_SKILL; }, false},
        {"level", [](Card& c) { c.info.level = 2; }, false},
        {"cost", [](Card& c) { c.info.cost = 3; }, false},
        {"name", [](Card& c) { c.info.name = "Strike "; }, false},
        {"description", [](Card& c) { c.info.description += "\n"; }, false},
        {"copyLimit", [](Card& c) { c.info.copyLimit = 4; }, false},
        {"id", [](Card& c) { c.info.id = 10; }, false},
        {"effectBit", [](Card& c) { c.effect.effectBit = EFFECT_TAUNT; }, false},
        {"multiplier", [](Card& c) { c.effect.multiplier = 1.25f; }, false},
        {"amount", [](Card& c) { c.effect.amount = 1; }, false},
        {"durationMs", [](Card& c) { c.effect.durationMs = 5000.0f; }, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.member);
        Card changed = Strike();
        c.change(changed);
        // Both orders are checked, so each row also holds equality symmetric.
        EXPECT_EQ(changed == Strike(), c.equal);
        EXPECT_EQ(Strike() == changed, c.equal);
    }
    EXPECT_FALSE(Strike() == Heal());
}

TEST(Card, NaNStrengthNeverComparesEqual)
{
    Card card = Strike();
    // The multiplier is compared as a float, so a NaN makes a card unequal even to itself.
    card.effect.multiplier = std::numeric_limits<float>::quiet_NaN();
    EXPECT_FALSE(card == card);
}

TEST(Card, CopiesAreDeepAndSelfAssignmentKeepsTheCard)
{
    // Targets and startTick are copied though equality ignores them, and the copy's vectors and
    // strings are its own: growing them leaves the original at one target and one play
    // requirement.
    Card original = Heal();
    original.targets = {KV::Entity{7, 2}};
    original.effect.startTick = 99;
    Card copy = original;
    EXPECT_EQ(copy.targets, original.targets);
    EXPECT_EQ(copy.effect.startTick, 99);
    copy.targets.push_back(KV::Entity{8, 2});
    copy.info.name = "changed";
    copy.playPredicate.requirements.push_back(PREQ_TARGET_TO_PLAY);
    EXPECT_EQ(original.targets.size(), 1u);
    EXPECT_EQ(original.info.name, "Heal Up");
    EXPECT_EQ(original.playPredicate.requirements.size(), 1u);

    // Assigning a card to itself through a reference keeps every member, so it still equals a
    // fresh Heal.
    Card& alias = original;
    original = alias;
    EXPECT_EQ(original.info.name, "Heal Up");
    EXPECT_EQ(original.targets.size(), 1u);
    EXPECT_TRUE(original == Heal());
}

TEST(Card, KindNamesCoverTheTableAndNameEverythingElseUnknown)
{
    // The rows test named values from 0 up to 14 and unknown ones just past that, below zero and
    // at the lowest int32.
    const struct {
        std::int32_t value;
        const char* name;
    } cases[] = {
        {0, "INVALID"},   {1, "ATTACK_UP"}, {5, "FIRE_BALL"}, {7, "FLAME_GROUNDS"}, {12, "SNIPE"},
        {14, "ENTRAP"},   {15, "UNKNOWN"},  {-1, "UNKNOWN"},  {std::numeric_limits<std::int32_t>::min(), "UNKNOWN"},
    };
    for (const auto& c : cases)
        EXPECT_STREQ(CardKindName(static_cast<CardKind>(c.value)), c.name) << c.value;
}

TEST(Card, PredicatesReserveRoomAndKeepTheirOrder)
{
    // The two-argument, default and copy constructors all reserve room for at least 128
    // requirements while holding only those given.
    const TargetPredicate target(TREQ_ENEMY_TARGET, TREQ_WARRIOR_TARGET);
    EXPECT_EQ(target.requirements, (std::vector<TargetRequirement>{TREQ_ENEMY_TARGET, TREQ_WARRIOR_TARGET}));
    EXPECT_GE(target.requirements.capacity(), 128u);
    EXPECT_TRUE(PlayPredicate().requirements.empty());
    EXPECT_GE(PlayPredicate().requirements.capacity(), 128u);
    const AvailabilityPredicate copy = AvailabilityPredicate(AREQ_ALL_FULL_HEALTH);
    const AvailabilityPredicate again(copy);
    EXPECT_EQ(again.requirements, (std::vector<AvailabilityRequirement>{AREQ_ALL_FULL_HEALTH}));
    EXPECT_GE(again.requirements.capacity(), 128u);
}

template <class Predicate>
std::string Printed(const Predicate& predicate)
{
    // Print writes to stdout, so gtest's capture turns its lines into a string to compare.
    testing::internal::CaptureStdout();
    predicate.Print();
    return testing::internal::GetCapturedStdout();
}

TEST(Card, RequirementPrintersNameKnownValuesAndNumberTheRest)
{
    PlayPredicate play;
    // One line per requirement in list order; PREQ_EMPTY_TILE_TO_PLAY has no printed name and
    // comes out as its value, 4.
    play.requirements = {PREQ_ALLY_TARGET_TO_PLAY, PREQ_ENEMY_TARGET_TO_PLAY, PREQ_TARGET_TO_PLAY,
                         PREQ_EMPTY_TILE_TO_PLAY};
    EXPECT_EQ(Printed(play), "PREQ_ALLY_TARGET_TO_PLAY\nPREQ_ENEMY_TARGET_TO_PLAY\nPREQ_TARGET_TO_PLAY\n4\n");
    EXPECT_EQ(Printed(PlayPredicate(PREQ_EMPTY_TILE_TO_PLAY)), "4\n");

    TargetPredicate target;
    // The target printer names four values; the empty tile, warrior and ranger requirements print
    // as 8, 16 and 32.
    target.requirements = {TREQ_ALLY_TARGET, TREQ_ENEMY_TARGET,      TREQ_SELF_TARGET,    TREQ_UNDAMAGED_TARGET,
                           TREQ_EMPTY_TILE_TARGET, TREQ_WARRIOR_TARGET, TREQ_RANGER_TARGET};
    EXPECT_EQ(Printed(target),
              "TREQ_ALLY_TARGET\nTREQ_ENEMY_TARGET\nTREQ_SELF_TARGET\nTREQ_UNDAMAGED_TARGET\n8\n16\n32\n");

    AvailabilityPredicate availability;
    // A value cast from 3 has no name and is printed as the number; an empty list prints nothing
    // at all.
    availability.requirements = {AREQ_MIN_1_ENEMY, AREQ_MIN_2_ENEMY, AREQ_MIN_1_FAITH, AREQ_MIN_2_FAITH,
                                 AREQ_ALL_FULL_HEALTH, static_cast<AvailabilityRequirement>(3)};
    EXPECT_EQ(Printed(availability),
              "AREQ_MIN_1_ENEMY\nAREQ_MIN_2_ENEMY\nAREQ_MIN_1_FAITH\nAREQ_MIN_2_FAITH\nAREQ_ALL_FULL_HEALTH\n3\n");
    EXPECT_EQ(Printed(PlayPredicate()), "");
}

TEST(Card, TargetsAreFoundAndRemovedByWholeId)
{
    Card card = Strike();
    // Entities a and sameSlotNewer share index 3 but differ in generation, so matching must read
    // both.
    const KV::Entity a{3, 1};
    const KV::Entity sameSlotNewer{3, 2};
    const KV::Entity b{4, 1};
    card.targets = {a, b, a, sameSlotNewer, a};
    EXPECT_TRUE(card.HasTarget(a));
    // Index 3 with generation 3 is not in the list, even though index 3 is.
    EXPECT_FALSE(card.HasTarget(KV::Entity{3, 3}));
    // RemoveTarget drops all three copies of a and keeps the order: b and the newer entity of slot
    // 3 remain.
    card.RemoveTarget(a);
    EXPECT_EQ(card.targets, (std::vector<KV::Entity>{b, sameSlotNewer}));

    testing::internal::CaptureStdout();
    card.PrintTargets();
    // PrintTargets writes only each target's index, one per line: 4 for b, 3 for the newer entity.
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "4\n3\n");

    card.ClearTargets();
    EXPECT_TRUE(card.targets.empty());
    // ClearTargets also gives the storage back: capacity falls to zero.
    EXPECT_EQ(card.targets.capacity(), 0u);
}

} // namespace
