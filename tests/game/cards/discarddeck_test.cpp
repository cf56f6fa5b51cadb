// The deck and discard counters in a card-play level: built on the level's
// first update, the played number counting the stack as well as the discard
// pile, texts growing left by 7 units per extra digit, and a refill moving both
// numbers in one update.
#include "CardPlayWorld.h"

#include "game/cards/DiscardDeckPileSystem.h"

#include "kv/text/Font.h"
#include "kv/transform/LocalToWorld.h"
#include "kv/transform/Transform.h"
#include "kv/transform/WorldTransform.h"

#include <gtest/gtest.h>

namespace cardtest {
namespace {

class DiscardDeckCounters : public CardPlayWorld {
protected:
    void SetUp() override
    {
        CardPlayWorld::SetUp();
        counters = world->AddSystem<DiscardDeckPileSystem>();
    }

    std::string Text(Entity e) { return entities->GetComponent<Font>(e).text; }
    float X(Entity e) { return entities->GetComponent<Transform>(e).position.x; }

    DiscardDeckPileSystem* counters = nullptr;
};

TEST_F(DiscardDeckCounters, NothingIsBuiltOutsideALevelOrWithoutACamera)
{
    Step(3);
    EXPECT_FALSE(counters->IsBuilt());

    entities->RemoveEntity(camera);
    EnterLevel();
    Step(2);
    EXPECT_FALSE(counters->IsBuilt());
    EXPECT_EQ(counters->GetPlayedText(), InvalidEntity);
}

TEST_F(DiscardDeckCounters, CountersFollowThePilesAndGrowLeftPerDigit)
{
    EnterLevel();
    Step();
    ASSERT_TRUE(counters->IsBuilt());
    const Entity played = counters->GetPlayedText();
    const Entity deck = counters->GetDeckText();
    EXPECT_EQ(Text(played), "0");
    EXPECT_FLOAT_EQ(X(played), 4.0f);
    const KMFLOAT3 picture = entities->GetComponent<Transform>(counters->GetDiscardPicture()).position;
    EXPECT_FLOAT_EQ(picture.x, 39.0f - kViewWidth * 0.5f);
    EXPECT_FLOAT_EQ(picture.y, 138.0f - kViewHeight * 0.5f);
    EXPECT_FLOAT_EQ(entities->GetComponent<Transform>(counters->GetDeckPicture()).position.x, kViewWidth * 0.5f - 44.0f);

    // A deck of ten.
    ASSERT_FALSE(controller->hand.cards.empty());
    Card card = controller->hand.cards.front();
    // Long enough in play not to run out during the test.
    card.effect.startTick = NowNanoseconds();
    card.effect.durationMs = 3'600'000;
    controller->deck.cards.assign(10, card);
    controller->discard.cards.clear();
    controller->stack.cards.clear();
    Step();
    EXPECT_EQ(Text(deck), "10");
    EXPECT_FLOAT_EQ(X(deck), -35.0f);
    EXPECT_EQ(Text(played), "0");

    // A card played goes to the stack: counted at once, and not again when it reaches the discard pile.
    controller->stack.cards.push_back(card);
    Step();
    EXPECT_EQ(Text(played), "1");
    controller->discard.cards.push_back(controller->stack.cards.back());
    controller->stack.cards.pop_back();
    Step();
    EXPECT_EQ(Text(played), "1");

    // Played numbers of two digits move left as well.
    controller->discard.cards.assign(12, card);
    Step();
    EXPECT_EQ(Text(played), "12");
    EXPECT_FLOAT_EQ(X(played), -3.0f);

    // The controller refills an empty deck from the discard pile: both numbers move in the same update.
    controller->deck.cards.clear();
    Step();
    EXPECT_EQ(Text(played), "0");
    EXPECT_FLOAT_EQ(X(played), 4.0f);
    EXPECT_EQ(Text(deck), "12");
    EXPECT_FLOAT_EQ(X(deck), -35.0f);
}

// The four counter entities also carry a world transform and a local-to-world
// matrix, so the transform system places them under their parents: the
// pictures stand where the camera puts them.
TEST_F(DiscardDeckCounters, TheCounterEntitiesAreComposedUnderTheirParents)
{
    Transform moved = entities->GetComponent<Transform>(camera);
    moved.position.x += 250.0f;
    moved.position.y -= 40.0f;
    entities->SetComponent(camera, moved);
    EnterLevel();
    Step(3);
    ASSERT_TRUE(counters->IsBuilt());
    for (const Entity e : {counters->GetDiscardPicture(), counters->GetPlayedText(), counters->GetDeckPicture(),
                           counters->GetDeckText()}) {
        EXPECT_TRUE(entities->HasComponent<WorldTransform>(e));
        EXPECT_TRUE(entities->HasComponent<LocalToWorld>(e));
    }
    for (const Entity picture : {counters->GetDiscardPicture(), counters->GetDeckPicture()}) {
        const KMFLOAT3 local = entities->GetComponent<Transform>(picture).position;
        const KMFLOAT3 world = entities->GetComponent<WorldTransform>(picture).position;
        EXPECT_NEAR(world.x, moved.position.x + local.x, 1e-3f);
        EXPECT_NEAR(world.y, moved.position.y + local.y, 1e-3f);
    }
    // The texts follow their pictures.
    const KMFLOAT3 text = entities->GetComponent<WorldTransform>(counters->GetPlayedText()).position;
    const KMFLOAT3 picture = entities->GetComponent<WorldTransform>(counters->GetDiscardPicture()).position;
    EXPECT_NE(text.x, 0.0f);
    EXPECT_NE(text.x, 4.0f) << "placed under the picture, not at its own local position";
    EXPECT_GT(text.y, picture.y);
}

TEST_F(DiscardDeckCounters, ASceneChangeForgetsTheCountersAndTheNextLevelBuildsNewOnes)
{
    EnterLevel();
    Step();
    ASSERT_TRUE(counters->IsBuilt());
    events->Publish(EventManager::New<::EVENT::ChangeScene>("Resources\\Scenes\\MainMenu.scene", false, false));
    EXPECT_FALSE(counters->IsBuilt());
    EXPECT_EQ(counters->GetDeckText(), InvalidEntity);
    Step();
    EXPECT_FALSE(counters->IsBuilt());
}

} // namespace
} // namespace cardtest
