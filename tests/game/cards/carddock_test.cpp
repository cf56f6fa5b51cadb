// The card dock: the hand's slots as cards join and leave, the glide from the
// right of the camera into them, and what stops or drops a card.
#include "CardUiWorld.h"

#include "game/cards/CardCreate.h"
#include "game/cards/CardKind.h"

#include "kv/render/DrawDepth.h"
#include "kv/transform/TransformTags.h"

#include <cmath>

namespace cardui {
namespace {

using Editor::Card::CardKind;

class CardDock : public CardUiTest {
protected:
    // Kinds cycle through 1 to 14, so no card is INVALID, and a hand larger than 14 repeats kinds.
    std::vector<Entity> Deal(int n)
    {
        std::vector<Entity> cards;
        for (int i = 0; i < n; ++i)
            cards.push_back(MakeCard(static_cast<CardKind>(1 + i % 14)));
        return cards;
    }
};

struct SlotCase {
    const char* name;
    int dealt;
    bool removeMiddle;
    std::vector<float> slotsX;
};

TEST_F(CardDock, SlotsAreCentredWithTheirSpacingWhateverTheCount)
{
    // Slots sit 155.2 apart around -0.1: with five, x = -0.1 + 155.2 × (i - 2), so the first is
    // -310.5; six reach -388.1 with no cap, and the four left after a removal sit at -0.1 ∓ 232.8
    // and ∓ 77.6.
    const std::vector<SlotCase> cases = {
        {"one card", 1, false, {-0.1f}},
        {"five cards", 5, false, {-310.5f, -155.3f, -0.1f, 155.1f, 310.3f}},
        {"six cards: no limit", 6, false, {-388.1f, -232.9f, -77.7f, 77.5f, 232.7f, 387.9f}},
        {"the middle of five removed", 5, true, {-232.9f, -77.7f, 77.5f, 232.7f}},
    };
    for (const SlotCase& c : cases)
    {
        SCOPED_TRACE(c.name);
        // Each case starts over: the scene change and clears drop the last case's cards, and a new
        // camera gives the dock something to hang them on.
        events->Publish(EventManager::New<::EVENT::ChangeScene>("Resources\\Scenes\\Level1.scene", true, false));
        entities->Clear();
        database->Clear();
        database->LoadCards();
        AddCamera();
        Step();
        std::vector<Entity> cards = Deal(c.dealt);
        Step(30);
        if (c.removeMiddle)
        {
            // Removing the entity undocks it after a step; the vector drops it too, so both lists
            // keep the same order.
            entities->RemoveEntity(cards[2]);
            cards.erase(cards.begin() + 2);
            Step();
        }
        ASSERT_EQ(dock->GetDockedCards(), cards);
        const auto& records = dock->GetRecords();
        for (std::size_t i = 0; i < records.size(); ++i)
        {
            EXPECT_NEAR(records[i].slot.x, c.slotsX[i], 1e-3f) << "card " << i;
            EXPECT_EQ(records[i].slot.y, CardDockSystem::SlotY);
            EXPECT_EQ(records[i].slot.z, KV::DrawDepth::Pinned(KV::DrawDepth::Hand));
            EXPECT_TRUE(records[i].moving) << "a re-centred card glides again";
            EXPECT_EQ(dock->FindSlot(cards[i]).x, records[i].slot.x);
        }
    }
    // A card that is not docked gets a zero slot.
    EXPECT_EQ(dock->FindSlot(Entity{999, 1}).x, 0.0f) << "not docked";
}

TEST_F(CardDock, ACardEntersRightOfTheCameraAndGlidesIntoItsSlotOnTheCamera)
{
    const Entity camera = AddCamera(300.0f, 100.0f);
    Step();
    const Entity card = MakeCard(CardKind::FIRE_BALL);
    Transform entry = TransformOf(card);
    // A new card enters at x 2300, at the slots' height of -445, scaled 130.2 by 182.7.
    EXPECT_EQ(entry.position.x, 2300.0f);
    EXPECT_EQ(entry.position.y, -445.0f);
    EXPECT_EQ(entry.position.z, -1.0f) << "the camera's depth";
    EXPECT_FLOAT_EQ(entry.scale.x, 130.2f);
    EXPECT_FLOAT_EQ(entry.scale.y, 182.7f);

    // 2.5 % of the remaining distance per step of game time.
    Step();
    const float slot = dock->FindSlot(card).x;
    // With the one-card slot at -0.1, one step takes x to 2300 - 2300.1 × 0.025, about 2242.5.
    EXPECT_NEAR(TransformOf(card).position.x, 2300.0f + (slot - 2300.0f) * 1.5f / 60.0f, 1e-2f);
    EXPECT_TRUE(entities->HasComponent<TAG::Attached>(card));

    Pause(true);
    const float before = TransformOf(card).position.x;
    Step(10);
    EXPECT_EQ(TransformOf(card).position.x, before) << "paused cards stand still";
    Pause(false);

    // After 600 steps, 0.975 to the 600th, about 2.5e-7, of the 2300 remains, well within the 1e-2
    // tolerance.
    Step(600);
    EXPECT_NEAR(TransformOf(card).position.x, slot, 1e-2f);
    EXPECT_NEAR(TransformOf(card).position.y, -445.0f, 1e-2f);
    // Hung on the camera, the slot is relative to the camera's position.
    EXPECT_NEAR(PlacementOf(card).position.x, 300.0f + slot, 1e-2f);
    EXPECT_NEAR(PlacementOf(card).position.y, 100.0f - 445.0f, 1e-2f);
    // Its depth is never moved toward the slot's 0, so it never counts as arrived.
    EXPECT_TRUE(dock->GetRecords()[0].moving);
    EXPECT_EQ(dock->GetCamera(), camera);
}

TEST_F(CardDock, ACardWithItsRendererOffLeavesForGoodAndTheRestReCentre)
{
    AddCamera();
    Step();
    const std::vector<Entity> cards = Deal(3);
    Step();
    // A disabled renderer undocks the card after a step, and the two left re-centre at -77.7 and
    // 77.5.
    Renderer off = entities->GetComponent<Renderer>(cards[0]);
    off.enabled = false;
    entities->SetComponent(cards[0], off);
    Step();
    EXPECT_EQ(dock->GetDockedCards(), (std::vector<Entity>{cards[1], cards[2]}));
    EXPECT_NEAR(dock->FindSlot(cards[1]).x, -77.7f, 1e-3f);
    off.enabled = true;
    entities->SetComponent(cards[0], off);
    Step();
    EXPECT_EQ(dock->GetDockedCards().size(), 2u) << "switching it back on does not dock it again";

    // Announced twice, a card is docked twice, each record with its own slot.
    events->Publish(EventManager::New<CardCreate>(cards[1]));
    EXPECT_EQ(dock->GetDockedCards(), (std::vector<Entity>{cards[1], cards[2], cards[1]}));
    EXPECT_NEAR(dock->GetRecords()[2].slot.x, 155.1f, 1e-3f);
}

TEST_F(CardDock, WithoutACameraCardsAreLaidOutButNotMovedAndASceneChangeForgetsThem)
{
    // With no camera the card gets its slot but stays at x 40 and is not hung on anything.
    const Entity card = MakeCard(CardKind::RALLY, 40.0f, 50.0f);
    Step(5);
    EXPECT_NEAR(dock->FindSlot(card).x, -0.1f, 1e-3f);
    EXPECT_EQ(TransformOf(card).position.x, 40.0f);
    EXPECT_FALSE(entities->HasComponent<TAG::Attached>(card));

    AddCamera();
    Step(2);
    EXPECT_NE(TransformOf(card).position.x, 40.0f) << "the first camera found starts the glide";

    // The scene change forgets the docked cards and the camera at once.
    events->Publish(EventManager::New<::EVENT::ChangeScene>("Resources\\Scenes\\Level2.scene", true, false));
    EXPECT_TRUE(dock->GetDockedCards().empty());
    EXPECT_EQ(dock->GetCamera(), InvalidEntity);
}

} // namespace
} // namespace cardui
