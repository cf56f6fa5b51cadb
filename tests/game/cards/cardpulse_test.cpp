// Hover feedback and the card pulse: the tags the tool tips leave on a card
// turned into the "Hover" sound, Pulse and PulseStop, and the swing of the
// pulsed scale with its flips, restores and resets.
#include "CardUiWorld.h"

#include "game/cards/CardKind.h"
#include "game/cards/OnCardEnter.h"
#include "game/cards/OnCardExit.h"
#include "game/cards/OnCardHover.h"
#include "game/cards/Pulse.h"
#include "game/cards/PulseStop.h"

#include "kv/audio/AudioEvents.h"

namespace cardui {
namespace {

// Fixture with one card entity of scale 100 x 200 x 1 and the dock and tip systems disabled, so
// only the feedback and pulse systems touch the card's tags and scale. Ratio reads the pulse as a
// multiple of the starting width of 100, so a ratio of 1.0 is the card's own size.
class CardFeedback : public CardUiTest {
protected:
    void SetUp() override
    {
        CardUiTest::SetUp();
        // Nothing else touches the tags or the scale here.
        dock->Disable();
        tips->Disable();
        card = entities->CreateEntity(Transform({0, 0, 0}, {0, 0, 0}, {100.0f, 200.0f, 1.0f}));
    }

    float Ratio() const { return TransformOf(card).scale.x / 100.0f; }
    void StartPulse(float factor) { events->Publish(EventManager::New<Pulse>(card, factor)); }
    void StopPulse() { events->Publish(EventManager::New<PulseStop>(card)); }

    Entity card;
};

// Entry is turned into one Hover sound and one Pulse of factor 1.3, and the entry tag is swapped
// for the hover tag. Exit sends one PulseStop, removes both tags and puts back the exact starting
// scale.
TEST_F(CardFeedback, EntryPlaysHoverAndPulsesExitStopsAndRestoresTheScale)
{
    auto& sounds = Listen<KV::EVENT::SFXPlayEvent>();
    auto& pulses = Listen<Pulse>();
    auto& stops = Listen<PulseStop>();
    entities->AddComponent(card, OnCardEnter{});
    Step();
    ASSERT_EQ(sounds.seen.size(), 1u);
    EXPECT_EQ(sounds.seen[0].name, "Hover");
    ASSERT_EQ(pulses.seen.size(), 1u);
    EXPECT_EQ(pulses.seen[0].entity, card);
    EXPECT_FLOAT_EQ(pulses.seen[0].scale, 1.3f);
    EXPECT_FALSE(entities->HasComponent<OnCardEnter>(card));
    EXPECT_TRUE(entities->HasComponent<OnCardHover>(card));
    // Ten updates into the pulse, the card is larger than its base, and staying hovered plays no
    // further sound.
    Step(10);
    EXPECT_GT(Ratio(), 1.0f);
    EXPECT_EQ(sounds.seen.size(), 1u) << "one sound per entry";

    entities->AddComponent(card, OnCardExit{});
    Step();
    EXPECT_EQ(stops.seen.size(), 1u);
    EXPECT_FALSE(entities->HasComponent<OnCardHover>(card));
    EXPECT_FALSE(entities->HasComponent<OnCardExit>(card));
    EXPECT_EQ(TransformOf(card).scale, (KMFLOAT3{100.0f, 200.0f, 1.0f}));
    EXPECT_TRUE(pulse->GetPulses().empty());

    entities->AddComponent(card, OnCardEnter{});
    Step();
    EXPECT_EQ(sounds.seen.size(), 2u) << "every entry plays the sound again";
}

// With both tags set before one update, the entry's Pulse and the exit's PulseStop both go out.
// The record is already gone and the scale is back at 100, yet the hover tag stays on the card.
TEST_F(CardFeedback, BothTagsInOneUpdatePulseAndStopAndLeaveTheHoverTag)
{
    auto& pulses = Listen<Pulse>();
    auto& stops = Listen<PulseStop>();
    entities->AddComponent(card, OnCardEnter{});
    entities->AddComponent(card, OnCardExit{});
    Step();
    EXPECT_EQ(pulses.seen.size(), 1u);
    EXPECT_EQ(stops.seen.size(), 1u);
    EXPECT_TRUE(pulse->GetPulses().empty()) << "stopped within the update";
    EXPECT_TRUE(entities->HasComponent<OnCardHover>(card));
    EXPECT_FALSE(entities->HasComponent<OnCardEnter>(card));
    EXPECT_FALSE(entities->HasComponent<OnCardExit>(card));
    EXPECT_EQ(TransformOf(card).scale.x, 100.0f);

    // An exit on a card never entered still sends PulseStop, which changes nothing.
    const Entity other = entities->CreateEntity(Transform({0, 0, 0}, {0, 0, 0}, {7.0f, 7.0f, 1.0f}));
    entities->AddComponent(other, OnCardExit{});
    Step();
    EXPECT_EQ(stops.seen.size(), 2u);
    // With no record for this card, the stop leaves its scale of 7 as it was.
    EXPECT_EQ(TransformOf(other).scale.x, 7.0f);
}

// The test counts the updates at which the record's growing flag changes. A first flip near update
// 40 and a highest ratio near 1.2 put the first turn at 1.2, below the factor of 1.3. Taking 20
// updates to fall 0.1 at 0.3 per second means each Step stands for about a sixtieth of a second.
TEST_F(CardFeedback, APulseOfOnePointThreeFlipsAfterAboutFortyUpdatesThenSwingsBetweenOnePointOneAndTwo)
{
    StartPulse(1.3f);
    std::vector<int> flips;
    bool growing = true;
    float lowest = 10.0f, highest = 0.0f;
    for (int update = 1; update <= 200; ++update)
    {
        Step();
        if (pulse->GetPulses()[0].growing != growing)
        {
            growing = !growing;
            flips.push_back(update);
        }
        // Extremes are only taken after the first flip, so the climb up from 1.0 does not pull the
        // lowest value down.
        if (update > 40)
        {
            lowest = std::min(lowest, Ratio());
            highest = std::max(highest, Ratio());
        }
    }
    ASSERT_GE(flips.size(), 3u);
    EXPECT_NEAR(flips[0], 40, 1);
    EXPECT_NEAR(flips[1] - flips[0], 20, 1) << "down to 1.1 at 0.3 per second";
    EXPECT_NEAR(lowest, 1.1f, 0.01f);
    EXPECT_NEAR(highest, 1.2f, 0.01f);
    // Only x and y swing; z keeps its 1.
    EXPECT_EQ(TransformOf(card).scale.z, 1.0f);
}

// While paused, the scale stays fixed for ten updates, yet a Pulse published meanwhile still adds
// a second record.
TEST_F(CardFeedback, PausedScalesStandStillYetNewPulsesAreRecorded)
{
    StartPulse(1.3f);
    Step(5);
    const float before = Ratio();
    Pause(true);
    Step(10);
    EXPECT_EQ(Ratio(), before);
    const Entity other = entities->CreateEntity(Transform({0, 0, 0}, {0, 0, 0}, {1, 1, 1}));
    events->Publish(EventManager::New<Pulse>(other, 2.0f));
    EXPECT_EQ(pulse->GetPulses().size(), 2u);
    Pause(false);
}

// With factor 1.0 the pulse has no room to move: the growing flag flips on every update and the
// ratio stays within 1e-6 of the base.
TEST_F(CardFeedback, AFactorNearOneJittersAroundTheBaseScale)
{
    StartPulse(1.0f);
    for (int update = 1; update <= 5; ++update)
    {
        Step();
        EXPECT_EQ(pulse->GetPulses()[0].growing, update % 2 == 0) << "flips on every update";
        EXPECT_NEAR(Ratio(), 1.0f, 1e-6f);
    }
}

// Two records on one card. The second record's base is the scale already swollen by six updates of
// the first. One PulseStop restores the first record's base of 100 and removes only that record,
// and the second then swings from its own base. StopAll drops every record without restoring any
// scale.
TEST_F(CardFeedback, TwoPulsesOneStopAndStopAllKeepsTheCurrentScale)
{
    StartPulse(1.3f);
    Step(6);
    const KMFLOAT3 second = TransformOf(card).scale;
    StartPulse(2.0f);
    Step(3);
    StopPulse();
    EXPECT_EQ(TransformOf(card).scale.x, 100.0f) << "the first record's base";
    ASSERT_EQ(pulse->GetPulses().size(), 1u);
    EXPECT_EQ(pulse->GetPulses()[0].baseScale.x, second.x) << "the second keeps its own base";
    Step(6);
    const float swung = TransformOf(card).scale.x;
    EXPECT_GT(swung, 100.0f);

    pulse->StopAll();
    EXPECT_TRUE(pulse->GetPulses().empty());
    Step(3);
    EXPECT_EQ(TransformOf(card).scale.x, swung) << "left at its enlarged scale";
    StopPulse();
    EXPECT_EQ(TransformOf(card).scale.x, swung) << "no record: ignored";
}

// Pulses for a live entity and for an entity never created are both recorded. After the live one
// is removed, one update drops both records. Either scene event clears the records as soon as it
// is published, with no Step in between.
TEST_F(CardFeedback, DeadEntitiesAndSceneEventsEmptyThePulses)
{
    const Entity doomed = entities->CreateEntity(Transform({0, 0, 0}, {0, 0, 0}, {1, 1, 1}));
    events->Publish(EventManager::New<Pulse>(doomed, 1.3f));
    events->Publish(EventManager::New<Pulse>(Entity{4000, 7}, 1.3f));
    EXPECT_EQ(pulse->GetPulses().size(), 2u) << "a dead entity's pulse is recorded";
    entities->RemoveEntity(doomed);
    Step();
    EXPECT_TRUE(pulse->GetPulses().empty());

    StartPulse(1.3f);
    events->Publish(EventManager::New<::EVENT::GameScene>("Resources\\Scenes\\Level1.scene"));
    EXPECT_TRUE(pulse->GetPulses().empty());
    StartPulse(1.3f);
    events->Publish(EventManager::New<::EVENT::ChangeScene>("Resources\\Scenes\\Level2.scene", true, false));
    EXPECT_TRUE(pulse->GetPulses().empty());
}

} // namespace
} // namespace cardui
