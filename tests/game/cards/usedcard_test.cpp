// The used-card animation: a big copy of the played card at the pointer that
// flies, shrinking, to beyond the view's lower-left corner, wherever the camera
// is, and ends with CardUsedDestruct.
#include "CardUiWorld.h"

#include "game/cards/CardKind.h"
#include "game/cards/CardUsed.h"
#include "game/cards/CardUsedDestruct.h"
#include "kv/render/DrawDepth.h"

#include <cmath>
#include <cstring>

namespace cardui {
namespace {

using Editor::Card::CardKind;

// Each test builds on CardUiTest with tips off and plays a card by publishing CardUsed. It then
// reads the used system's list of flying copies, each copy's Transform and Renderer, and the
// CardUsedDestruct events caught by Listen. A camera must be added and the world stepped once
// before a card is used; with no camera nothing is copied. The copy is in the list as soon as the
// event is published and moves only while the world is stepped unpaused. It leaves the list on the
// step after it is gone, whether it arrived or was removed from outside.
class UsedCard : public CardUiTest {
protected:
    void SetUp() override
    {
        CardUiTest::SetUp();
        tips->Disable();
    }

    void Use(Entity card) { events->Publish(EventManager::New<CardUsed>(card)); }
};

TEST_F(UsedCard, WithoutACameraNothingIsCopied)
{
    const Entity card = MakeCard(CardKind::FIRE_BALL);
    // Counted after MakeCard, so only a copy made by the use could change the count.
    const std::uint32_t before = entities->GetAliveCount();
    Use(card);
    Step();
    EXPECT_EQ(entities->GetAliveCount(), before);
    EXPECT_TRUE(used->GetFlyingCards().empty());
}

TEST_F(UsedCard, TheCopyFliesFromThePointerShrinkingAndEndsWithCardUsedDestruct)
{
    AddCamera();
    Step();
    auto& ends = Listen<CardUsedDestruct>();
    const Entity card = MakeCard(CardKind::FIRE_BALL);
    // The card is placed by a step before its z is read for the depth comparison below.
    Step();
    const float cardZ = TransformOf(card).position.z;
    PointAt(400.0f, 100.0f);
    Use(card);
    // No Step comes between Use and this check, so the copy is made while the CardUsed event is
    // handled.
    ASSERT_EQ(used->GetFlyingCards().size(), 1u);
    const Entity copy = used->GetFlyingCards()[0];
    const Transform start = TransformOf(copy);
    EXPECT_NEAR(start.position.x, 400.0f, 1.0f);
    EXPECT_NEAR(start.position.y, 100.0f, 1.0f);
    EXPECT_LT(cardZ, KV::DrawDepth::PlayedCard - KV::DrawDepth::GameCameraZ) << "pinned under the camera";
    EXPECT_FLOAT_EQ(start.position.z, KV::DrawDepth::PlayedCard) << "over the hand";
    EXPECT_FLOAT_EQ(start.scale.x, 390.6f);
    EXPECT_FLOAT_EQ(start.scale.y, 548.1f);
    EXPECT_STREQ(entities->GetComponent<Renderer>(copy).texture, "Resources\\Cards\\Fireball.png");
    EXPECT_TRUE(entities->IsAlive(card)) << "the card itself is left to the controller";

    Pause(true);
    Step(20);
    EXPECT_EQ(TransformOf(copy).position.x, start.position.x) << "frozen while paused";
    Pause(false);

    // With the camera at the origin the target is (-1160, -390); the camera-following test shows
    // it as the camera's position plus these offsets.
    const KMFLOAT2 target = used->GetTarget();
    EXPECT_EQ(target.x, -1160.0f);
    EXPECT_EQ(target.y, -390.0f);
    int updates = 0;
    float lastX = start.position.x;
    float lastWidth = start.scale.x;
    // Capped at 1000 steps, so a copy that never arrives fails the assertions instead of hanging;
    // on each step the living copy must move left and must not grow.
    while (ends.seen.empty() && updates < 1000)
    {
        Step();
        ++updates;
        if (entities->IsAlive(copy))
        {
            EXPECT_LT(TransformOf(copy).position.x, lastX);
            EXPECT_LE(TransformOf(copy).scale.x, lastWidth);
            lastX = TransformOf(copy).position.x;
            lastWidth = TransformOf(copy).scale.x;
        }
    }
    ASSERT_EQ(ends.seen.size(), 1u);
    EXPECT_GT(updates, 60) << "about 4 % of the way per step";
    EXPECT_FALSE(entities->IsAlive(copy));
    // lastX holds the copy's last position while it was alive, which lies within ten of the target
    // along x, the only axis arrival is judged on.
    EXPECT_LT(std::fabs(lastX - target.x), 10.0f);
    // The flying list is pruned on the step after the copy dies, and no second CardUsedDestruct is
    // sent.
    Step();
    EXPECT_TRUE(used->GetFlyingCards().empty());
    EXPECT_EQ(ends.seen.size(), 1u);
}

// The target is the camera's corner now, not where the camera stood when the
// animation first found it: a followed camera carries it along.
TEST_F(UsedCard, TheTargetFollowsTheCamera)
{
    const Entity camera = AddCamera();
    Step();
    Transform moved = TransformOf(camera);
    moved.position = {3000.0f, -800.0f, -1.0f};
    entities->SetComponent(camera, moved);
    Step();
    auto& ends = Listen<CardUsedDestruct>();
    const Entity card = MakeCard(CardKind::RALLY);
    PointAt(3200.0f, -700.0f, 3000.0f, -800.0f);
    Use(card);
    const Entity copy = used->GetFlyingCards().at(0);
    EXPECT_NEAR(TransformOf(copy).position.x, 3200.0f, 1.0f);
    // Positions are read before each Step, so after the loop they hold the copy's place on the
    // step before the end event.
    float lastX = 0.0f, lastY = 0.0f;
    for (int i = 0; i < 1000 && ends.seen.empty(); ++i)
    {
        lastX = TransformOf(copy).position.x;
        lastY = TransformOf(copy).position.y;
        Step();
    }
    ASSERT_EQ(ends.seen.size(), 1u);
    // 3000 - 1160 = 1840 and -800 - 390 = -1190, so the target has moved with the camera.
    EXPECT_NEAR(lastX, 3000.0f - 1160.0f, 11.0f);
    EXPECT_NEAR(lastY, -800.0f - 390.0f, 10.0f);
}

TEST_F(UsedCard, SeveralFlyTogetherAndOneWithinTenAlongXGoesAtOnce)
{
    AddCamera();
    Step();
    auto& ends = Listen<CardUsedDestruct>();
    PointAt(-1155.0f, 400.0f); // within 10 of the target along x, far along y
    Use(MakeCard(CardKind::HEAL_UP));
    PointAt(0.0f, 0.0f);
    Use(MakeCard(CardKind::ATTACK_UP));
    Use(MakeCard(CardKind::SPEED_UP));
    EXPECT_EQ(used->GetFlyingCards().size(), 3u);
    Step();
    // The HEAL_UP copy starts 5 from the target's x of -1160, so it ends on the first step even
    // though it is far away along y.
    EXPECT_EQ(ends.seen.size(), 1u) << "arrival is judged on x alone";
    for (int i = 0; i < 1000 && ends.seen.size() < 3; ++i)
        Step();
    EXPECT_EQ(ends.seen.size(), 3u);

    // A copy destroyed by something else leaves without the event.
    Use(MakeCard(CardKind::TAUNT));
    // back() is the TAUNT copy, the only one still flying.
    entities->RemoveEntity(used->GetFlyingCards().back());
    Step();
    EXPECT_TRUE(used->GetFlyingCards().empty());
    EXPECT_EQ(ends.seen.size(), 3u);

    events->Publish(EventManager::New<::EVENT::GameScene>("Resources\\Scenes\\Level1.scene"));
    // A GameScene event drops the camera that the animation had found.
    EXPECT_EQ(used->GetCamera(), InvalidEntity);
}

} // namespace
} // namespace cardui
