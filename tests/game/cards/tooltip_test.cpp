// Tool tips and the information box: hover detection over hand cards, the
// tags for the hover feedback, the one-second delay counted in plain steps,
// the hide and show steps within one update, the box that a right press opens
// and the next left press closes, the button clicks and the pause menu.
#include "CardUiWorld.h"

#include "game/cards/CardKind.h"
#include "game/cards/InfoBoxCloseEvent.h"
#include "game/cards/InfoBoxOutEvent.h"
#include "game/cards/LabelComponent.h"
#include "game/cards/OnCardEnter.h"
#include "game/cards/OnCardExit.h"
#include "game/cards/OnCardHover.h"
#include "game/cards/ToolMarker.h"
#include "game/cards/ToolTipOutEvent.h"
#include "game/events/SetPause.h"

#include "kv/audio/AudioEvents.h"
#include "kv/board/CharacterData.h"
#include "kv/ecs/ComponentType.h"
#include "kv/ecs/Disabled.h"
#include "kv/gui/ButtonEvents.h"
#include "kv/gui/PickingEvents.h"
#include "kv/physics/AABB.h"
#include "kv/render/DrawDepth.h"
#include "kv/text/Font.h"

#include <algorithm>
#include <set>

namespace cardui {
namespace {

using Editor::Card::Card;
using Editor::Card::CardKind;
using HoverExit = KV::EVENT::OnEntityHoverExitEvent;
using Hovered = KV::EVENT::OnEntityHoveredEvent;
using Sound = KV::EVENT::SFXPlayEvent;

class ToolTips : public CardUiTest {
protected:
    void SetUp() override
    {
        CardUiTest::SetUp();
        dock->Disable(); // the cards stay where they are made
        camera = AddCamera(cameraX, cameraY);
        // The camera's matrices and the prototypes' placements, which the
        // first pointer mapping and hit tests read.
        Step();
    }
    void TearDown() override
    {
        SetMouseButtons(0);
        CardUiTest::TearDown();
    }

    // Cards side by side from x, composed by one step.
    std::vector<Entity> Lay(std::vector<CardKind> kinds, float x = 0.0f)
    {
        std::vector<Entity> cards;
        for (std::size_t i = 0; i < kinds.size(); ++i)
            cards.push_back(MakeCard(kinds[i], x + 131.0f * static_cast<float>(i), 0.0f));
        Step();
        return cards;
    }
    // The order in which the tool tips walk the cards.
    std::vector<Entity> WalkOrder()
    {
        EntityQuery query{With<Transform>(), With<WorldTransform>(), With<Engine::CARD_COMPONENT::LabelComponent>(),
                          With<AABB>(), With<Renderer>(), Without<CharacterData>()};
        entities->FillQuery(query);
        return query.GetEntities();
    }
    void Point(Entity card)
    {
        const KMFLOAT3 at = PlacementOf(card).position;
        PointAt(at.x, at.y, cameraX, cameraY);
    }
    void PointAway() { PointAt(cameraX - 900.0f, cameraY + 500.0f, cameraX, cameraY); }
    bool TextShown() const { return !entities->HasComponent<TAG::Disabled>(tips->GetHoverText()); }
    float PanelAlpha() const { return entities->GetComponent<Renderer>(tips->GetHoverPanel()).alpha; }
    std::vector<Entity> Box()
    {
        std::vector<Entity> box;
        for (const Entity e : entities->GetAllEntities())
            if (entities->HasComponent<ToolMarker>(e))
                box.push_back(e);
        return box;
    }
    void Press(std::uint64_t buttons)
    {
        SetMouseButtons(buttons);
        Step();
    }
    std::size_t DisabledRecords() const
    {
        return entities->GetComponentStore().FindPool(ComponentRegistry::IndexOf<TAG::Disabled>())->Count();
    }
    std::size_t DisabledEntities() const
    {
        const auto all = entities->GetAllEntities();
        return static_cast<std::size_t>(std::count_if(
            all.begin(), all.end(), [&](Entity e) { return entities->HasComponent<TAG::Disabled>(e); }));
    }

    static constexpr float cameraX = 100.0f;
    static constexpr float cameraY = 50.0f;
    Entity camera;
};

TEST_F(ToolTips, TheToolTipShowsAfterSixtyOneRestingUpdatesBesideThePointerAndHidesOnLeaving)
{
    EnterLevel();
    const auto cards = Lay({CardKind::FIRE_BALL, CardKind::RALLY});
    auto& outs = Listen<::EVENT::ToolTipOutEvent>();
    auto& hovered = Listen<Hovered>();
    auto& exits = Listen<HoverExit>();
    Point(cards[0]);
    int shownAt = 0;
    for (int update = 1; update <= 70 && shownAt == 0; ++update)
    {
        Step();
        if (!outs.seen.empty())
            shownAt = update;
        else
            EXPECT_FALSE(TextShown()) << update;
    }
    EXPECT_EQ(shownAt, 62) << "due after 61 resting updates, shown in the next";
    EXPECT_TRUE(entities->HasComponent<OnCardHover>(cards[0])) << "entered, and consumed by the feedback";
    EXPECT_EQ(tips->GetHoveredCard(), cards[0]);

    EXPECT_TRUE(TextShown());
    EXPECT_EQ(PanelAlpha(), 1.0f);
    const KMFLOAT3 at = PlacementOf(cards[0]).position;
    EXPECT_NEAR(TransformOf(tips->GetHoverPanel()).position.x, at.x + ToolTipSystem::PanelOffsetX, 1.0f);
    EXPECT_NEAR(TransformOf(tips->GetHoverPanel()).position.y, at.y, 1.0f);
    EXPECT_FLOAT_EQ(TransformOf(tips->GetHoverPanel()).position.z, KV::DrawDepth::ToolTip);
    EXPECT_STREQ(entities->GetComponent<Font>(tips->GetHoverText()).text,
                 "Category : Control\n\nTarget : Enemy\n\nRight Click to Expand[+]");
    ASSERT_EQ(hovered.seen.size(), 1u);
    EXPECT_EQ(hovered.seen[0].entity, cards[0]);
    EXPECT_EQ(hovered.seen[0].camera, InvalidEntity);

    // Shown: the events go out on every update; the timer stands.
    const float time = tips->GetHoverTime();
    Step(3);
    EXPECT_EQ(outs.seen.size(), 4u);
    EXPECT_EQ(hovered.seen.size(), 4u);
    EXPECT_EQ(tips->GetHoverTime(), time);

    // Leaving: every card processed in that update finds the text visible and
    // reports itself; the next update finds it hidden and reports nothing.
    exits.seen.clear();
    PointAway();
    Step();
    const std::vector<Entity> order = WalkOrder();
    ASSERT_EQ(exits.seen.size(), order.size());
    std::set<std::uint64_t> named, walked;
    for (std::size_t i = 0; i < order.size(); ++i)
    {
        named.insert(exits.seen[i].entity.Value());
        walked.insert(order[i].Value());
    }
    EXPECT_EQ(named, walked) << "each names the card processed, not the card left";
    EXPECT_FALSE(TextShown());
    EXPECT_EQ(PanelAlpha(), 0.0f);
    EXPECT_EQ(tips->GetHoverTime(), 0.0f);
    EXPECT_FALSE(entities->HasComponent<OnCardHover>(cards[0])) << "exit tagged and consumed in the same step";
    Step();
    EXPECT_EQ(exits.seen.size(), order.size());
}

// A card made in the update that walks it has no composed placement yet: it is
// not under the pointer, wherever the pointer stands (its zero placement would
// put it under a pointer at the origin).
TEST_F(ToolTips, ACardNotYetComposedIsNotUnderThePointer)
{
    EnterLevel();
    auto& hovered = Listen<Hovered>();
    auto& sounds = Listen<Sound>();
    PointAt(0.0f, 0.0f, cameraX, cameraY);
    const Entity card = MakeCard(CardKind::FIRE_BALL, 600.0f, 0.0f);
    // As the scene events make a hand: no placement composed yet.
    entities->SetComponent(card, WorldTransform());
    Step();
    EXPECT_FALSE(entities->HasComponent<OnCardEnter>(card));
    EXPECT_FALSE(entities->HasComponent<OnCardHover>(card));
    EXPECT_NE(tips->GetHoveredCard(), card);
    EXPECT_TRUE(hovered.seen.empty());
    EXPECT_TRUE(sounds.seen.empty());
    // Composed, it is found where it stands.
    Point(card);
    Step(2);
    EXPECT_EQ(tips->GetHoveredCard(), card);
}

// The card database registers the card label after the tool tips built their
// queries; a query naming a type not yet registered matches nothing, so the
// card query is built again once the label is there.
TEST_F(ToolTips, TheCardQueryIsBuiltAgainOnceTheLabelTypeIsRegistered)
{
    struct NeverRegistered : IComponentData {};
    EnterLevel();
    const auto cards = Lay({CardKind::FIRE_BALL});
    // As it stands when built before the label: a term that matches nothing.
    tips->GetQueries()[0] = EntityQuery{With<Transform>(), With<WorldTransform>(), With<NeverRegistered>(),
                                        With<AABB>(), With<Renderer>(), Without<CharacterData>()};
    Point(cards[0]);
    Step(2);
    EXPECT_EQ(tips->GetHoveredCard(), cards[0]);
    EXPECT_TRUE(tips->GetQueries()[0].required.contains(
        ComponentRegistry::IndexOf<Engine::CARD_COMPONENT::LabelComponent>()));
}

TEST_F(ToolTips, MovingCardToCardKeepsItUpAndQueuedHidesBeforeTheShowLeaveTheTextVisible)
{
    EnterLevel();
    const auto cards = Lay({CardKind::ATTACK_UP, CardKind::ROCK_WALL, CardKind::SNIPE});
    const Entity* first = &cards[0];
    Point(*first);
    Step(62);
    ASSERT_TRUE(TextShown());
    // Move on to the card walked last, so that every other card is processed
    // before it and queues a hide.
    const std::vector<Entity> order = WalkOrder();
    const auto last = std::find_first_of(order.rbegin(), order.rend(), cards.begin() + 1, cards.end());
    ASSERT_NE(last, order.rend());

    auto& outs = Listen<::EVENT::ToolTipOutEvent>();
    auto& exits = Listen<HoverExit>();
    auto& hovered = Listen<Hovered>();
    Point(*last);
    const std::size_t recordsBefore = DisabledRecords();
    Step();
    EXPECT_EQ(outs.seen.size(), 1u) << "no new delay";
    ASSERT_EQ(hovered.seen.size(), 1u);
    EXPECT_EQ(hovered.seen[0].entity, *last);
    const std::size_t before = static_cast<std::size_t>(std::find(order.begin(), order.end(), *last) - order.begin());
    ASSERT_GE(before, 2u);
    ASSERT_EQ(exits.seen.size(), before) << "each card walked before the hovered one names itself";
    for (std::size_t i = 0; i < before; ++i)
        EXPECT_EQ(exits.seen[i].entity, order[i]);
    EXPECT_TRUE(TextShown()) << before << " queued hides, then the show";
    EXPECT_EQ(DisabledRecords(), recordsBefore) << "no stray record";
    EXPECT_EQ(DisabledRecords(), DisabledEntities());
    const std::string text = entities->GetComponent<Font>(tips->GetHoverText()).text;
    EXPECT_EQ(text, tips->ToolTipText(database->GetCardByEntity(*last)));

    // Every card lies at -0.19; the card just left at -0.2 with its hand size.
    for (const Entity card : cards)
    {
        const Transform t = TransformOf(card);
        if (card == *first)
        {
            EXPECT_FLOAT_EQ(t.position.z, ToolTipSystem::LeftCardZ);
            EXPECT_FLOAT_EQ(t.scale.x, 130.2f);
            EXPECT_FLOAT_EQ(t.scale.y, 182.7f);
        }
        else
        {
            EXPECT_FLOAT_EQ(t.position.z, ToolTipSystem::CardZ);
        }
    }
}

TEST_F(ToolTips, HoldingTheLeftButtonNeitherEntersNorTimesButARightPressStillOpensTheBox)
{
    EnterLevel();
    const auto cards = Lay({CardKind::HEAL_UP});
    auto& boxes = Listen<::EVENT::InfoBoxOutEvent>();
    Point(cards[0]);
    Press(1);
    Step(80);
    EXPECT_FALSE(entities->HasComponent<OnCardEnter>(cards[0]));
    EXPECT_FALSE(entities->HasComponent<OnCardHover>(cards[0]));
    EXPECT_EQ(tips->GetHoverTime(), 0.0f);
    EXPECT_FALSE(TextShown());
    Press(1 | 2);
    EXPECT_EQ(boxes.seen.size(), 1u);
    EXPECT_EQ(Box().size(), 3u);
}

TEST_F(ToolTips, ARightPressOpensTheBoxAndHoldsGameTimeUntilTheNextLeftPress)
{
    EnterLevel();
    const auto cards = Lay({CardKind::FIRE_BALL, CardKind::ATTACK_UP});
    Point(cards[0]);
    Step(); // entered: "Hover" plays
    auto& sounds = Listen<Sound>();
    auto& opened = Listen<::EVENT::InfoBoxOutEvent>();
    auto& closed = Listen<::EVENT::InfoBoxCloseEvent>();
    Press(2);
    ASSERT_EQ(sounds.seen.size(), 1u);
    EXPECT_EQ(sounds.seen[0].name, "Click");
    EXPECT_EQ(opened.seen.size(), 1u);
    EXPECT_TRUE(tips->IsInfoBoxOpen());
    EXPECT_TRUE(pause->pauseRequested);
    Step(5);
    EXPECT_EQ(GetTimeScale(), 0.0) << "held while the box is open";

    const std::vector<Entity> box = Box();
    ASSERT_EQ(box.size(), 3u);
    const Transform background = TransformOf(box[0]);
    EXPECT_EQ(background.position, (KMFLOAT3{cameraX, cameraY, KV::DrawDepth::InfoBox}));
    EXPECT_EQ(background.scale, (KMFLOAT3{939.0f, 750.0f, 0.0f}));
    EXPECT_STREQ(entities->GetComponent<Renderer>(box[0]).texture, "Resources\\UI\\Tooltip.png");
    EXPECT_FLOAT_EQ(entities->GetComponent<Renderer>(box[0]).alpha, 0.95f);
    EXPECT_EQ(TransformOf(box[1]).position, (KMFLOAT3{cameraX - 220.0f, cameraY - 5.0f, KV::DrawDepth::InfoBox + 0.0001f}));
    EXPECT_STREQ(entities->GetComponent<Renderer>(box[1]).texture, "Resources\\Cards\\Fireball.png");
    EXPECT_FLOAT_EQ(entities->GetComponent<Renderer>(box[1]).alpha, 0.8f);
    EXPECT_EQ(TransformOf(box[2]).position, (KMFLOAT3{cameraX - 5.0f, cameraY + 270.0f, KV::DrawDepth::InfoBox + 0.0002f}));
    EXPECT_STREQ(entities->GetComponent<Font>(box[2]).text,
                 "Category : Control\n\nTarget : Enemy\n\nDescription : \n\nFires off a fireball\n\ndealing massive "
                 "damage");
    EXPECT_STREQ(entities->GetComponent<Font>(box[2]).font, "Resources\\Fonts\\helvetica.ttf");

    // A right press on another card replaces the box.
    Press(0);
    Point(cards[1]);
    Press(2);
    EXPECT_EQ(opened.seen.size(), 2u);
    ASSERT_EQ(Box().size(), 3u);
    EXPECT_STREQ(entities->GetComponent<Renderer>(Box()[1]).texture, "Resources\\Cards\\AtkUp.png");

    // The next left press anywhere closes it and lifts the pause.
    Press(0);
    PointAway();
    sounds.seen.clear();
    Press(1);
    EXPECT_EQ(sounds.seen.size(), 1u);
    EXPECT_EQ(closed.seen.size(), 1u);
    EXPECT_FALSE(tips->IsInfoBoxOpen());
    EXPECT_FALSE(pause->pauseRequested);
    EXPECT_TRUE(Box().empty());
    Step();
    EXPECT_EQ(GetTimeScale(), 1.0);
    Press(0);
    Press(1);
    EXPECT_EQ(closed.seen.size(), 1u) << "nothing left to close";
    EXPECT_EQ(sounds.seen.size(), 2u) << "every left press clicks";
}

// The box is drawn over the tool tip, which would peek out below it: while the
// box is open the tip stays hidden, though the pointer rests on the card, and
// comes back after the delay once the box is closed.
TEST_F(ToolTips, AnOpenBoxHidesTheToolTipOfTheCardUnderThePointerUntilItCloses)
{
    EnterLevel();
    const auto cards = Lay({CardKind::FIRE_BALL});
    auto& outs = Listen<::EVENT::ToolTipOutEvent>();
    Point(cards[0]);
    Step(62);
    ASSERT_TRUE(TextShown());
    ASSERT_EQ(PanelAlpha(), 1.0f);

    Press(2);
    Press(0);
    ASSERT_TRUE(tips->IsInfoBoxOpen());
    outs.seen.clear();
    for (int update = 0; update < 150; ++update)
    {
        Step();
        EXPECT_FALSE(TextShown()) << update;
        EXPECT_EQ(PanelAlpha(), 0.0f) << update;
    }
    EXPECT_TRUE(outs.seen.empty());
    EXPECT_EQ(tips->GetHoveredCard(), cards[0]) << "still on the card";

    Press(1);
    Press(0);
    ASSERT_FALSE(tips->IsInfoBoxOpen());
    Step(62);
    EXPECT_TRUE(TextShown());
    EXPECT_EQ(PanelAlpha(), 1.0f);
    EXPECT_FALSE(outs.seen.empty());
}

TEST_F(ToolTips, TheCloseButtonRemovesTheBoxButTheNextLeftPressStillCloses)
{
    EnterLevel();
    const auto cards = Lay({CardKind::STRIKE});
    auto& closed = Listen<::EVENT::InfoBoxCloseEvent>();
    Point(cards[0]);
    Press(2);
    ASSERT_EQ(Box().size(), 3u);
    events->Publish(EventManager::New<KV::EVENT::OnButtonClickEvent>("TcloseTip", world.get()));
    EXPECT_TRUE(Box().empty()) << "gone when the handler returns";
    EXPECT_FALSE(pause->pauseRequested);
    EXPECT_TRUE(tips->IsInfoBoxOpen()) << "as written: the flag stays";
    EXPECT_TRUE(closed.seen.empty());

    events->Publish(EventManager::New<SetPause>());
    events->Publish(EventManager::New<KV::EVENT::OnButtonClickEvent>("PResume", world.get()));
    EXPECT_FALSE(pause->pauseRequested) << "every click lifts the pause request";

    Press(0);
    Press(1);
    EXPECT_EQ(closed.seen.size(), 1u);
    EXPECT_FALSE(tips->IsInfoBoxOpen());
}

TEST_F(ToolTips, AnOpenPauseMenuStopsEverythingAndKeepsTheOldMouse)
{
    EnterLevel();
    const auto cards = Lay({CardKind::TAUNT});
    auto& sounds = Listen<Sound>();
    Point(cards[0]);
    Press(2);
    ASSERT_TRUE(tips->IsInfoBoxOpen());
    Press(0);
    sounds.seen.clear();
    pause->menuOpen = true;
    Press(1);
    Step(80);
    EXPECT_TRUE(sounds.seen.empty());
    EXPECT_TRUE(tips->IsInfoBoxOpen());
    EXPECT_EQ(Box().size(), 3u);
    EXPECT_FALSE(TextShown());
    pause->menuOpen = false;
    Step();
    EXPECT_EQ(sounds.seen.size(), 1u) << "the held button counts as a press against the old snapshot";
    EXPECT_FALSE(tips->IsInfoBoxOpen());
}

// Before the first level start there is no tool tip: hovering and leaving
// cards report nothing and write nothing.
TEST_F(ToolTips, BeforeTheFirstLevelTheHideStepIsSkipped)
{
    const auto cards = Lay({CardKind::MARK});
    auto& exits = Listen<HoverExit>();
    auto& outs = Listen<::EVENT::ToolTipOutEvent>();
    const std::uint32_t alive = entities->GetAliveCount();
    const std::size_t disabled = DisabledRecords();
    PointAway();
    Step(3);
    Point(cards[0]);
    Step(70);
    EXPECT_FALSE(outs.seen.empty()) << "the card is still reported as hovered";
    PointAway();
    Step(3);
    EXPECT_TRUE(exits.seen.empty());
    EXPECT_EQ(DisabledRecords(), disabled);
    EXPECT_EQ(entities->GetAliveCount(), alive);
    EXPECT_EQ(tips->GetHoverText(), InvalidEntity);
}

// Every camera runs its own hover pass with the pointer mapped through it:
// two views of the card grow the timer twice per update, and a view in which
// the pointer misses every card sets it back at the end of its pass.
TEST_F(ToolTips, EachCameraRunsItsOwnPass)
{
    EnterLevel();
    const auto cards = Lay({CardKind::SNIPE});
    auto& outs = Listen<::EVENT::ToolTipOutEvent>();
    const Entity twin = AddCamera(cameraX, cameraY);
    Step();
    Point(cards[0]);
    int shownAt = 0;
    for (int update = 1; update <= 70 && shownAt == 0; ++update)
    {
        Step();
        shownAt = outs.seen.empty() ? 0 : update;
    }
    EXPECT_NEAR(shownAt, 31, 1) << "twice the pace";

    PointAway();
    Step();
    Transform away = TransformOf(twin);
    away.position = {cameraX + 5000.0f, cameraY, -1.0f};
    entities->SetComponent(twin, away);
    Step();
    outs.seen.clear();
    Point(cards[0]);
    Step(150);
    EXPECT_TRUE(outs.seen.empty()) << "the second pass misses and resets the timer";
    EXPECT_EQ(tips->GetHoverTime(), 0.0f);
}

TEST_F(ToolTips, EveryLeftPressClicksWithNoCardAtAll)
{
    auto& sounds = Listen<Sound>();
    for (int i = 0; i < 3; ++i)
    {
        Press(1);
        Press(0);
    }
    Press(2);
    EXPECT_EQ(sounds.seen.size(), 3u) << "a right press clicks only on a card";
    EXPECT_EQ(tips->GetHoverTime(), 0.0f);
}

TEST(ToolTipTexts, NamesComeFromCategoryAndFirstTargetWithUnknownForTheRest)
{
    using Editor::Card::CardCategory;
    using Editor::Card::TargetRequirement;
    struct Case {
        std::int32_t category;
        std::vector<int> targets;
        const char* expected;
    };
    const std::vector<Case> cases = {
        {1, {0}, "Category : Buff\n\nTarget : Ally\n\nRight Click to Expand[+]"},
        {2, {1}, "Category : Control\n\nTarget : Enemy\n\nRight Click to Expand[+]"},
        {4, {8}, "Category : Manipulation\n\nTarget : Empty Tiles\n\nRight Click to Expand[+]"},
        {8, {1, 16}, "Category : Warrior Skill\n\nTarget : Enemy\n\nRight Click to Expand[+]"},
        {16, {32}, "Category : Ranger Skill\n\nTarget : Ranger\n\nRight Click to Expand[+]"},
        {1, {4}, "Category : Buff\n\nTarget : Undamaged Target\n\nRight Click to Expand[+]"},
        {8, {16}, "Category : Warrior Skill\n\nTarget : Warrior\n\nRight Click to Expand[+]"},
        {3, {2}, "Category : UNKNOWN\n\nTarget : UNKNOWN\n\nRight Click to Expand[+]"},
        {1, {}, "Category : Buff\n\nTarget : UNKNOWN\n\nRight Click to Expand[+]"},
        {0, {}, "Category : UNKNOWN\n\nTarget : UNKNOWN\n\nRight Click to Expand[+]"}, // the default card
    };
    for (const Case& c : cases)
    {
        Card card;
        card.info.category = static_cast<CardCategory>(c.category);
        for (const int t : c.targets)
            card.targetPredicate.requirements.push_back(static_cast<TargetRequirement>(t));
        EXPECT_EQ(ToolTipSystem::ToolTipText(card), c.expected);
    }
    Card described;
    described.info.category = Editor::Card::BUFF;
    described.info.description = "Line";
    EXPECT_EQ(ToolTipSystem::InfoBoxText(described),
              "Category : Buff\n\nTarget : UNKNOWN\n\nDescription : \n\nLine");
}

TEST_F(ToolTips, AnOverlongBoxTextIsCutToTheFontFieldWithItsTerminator)
{
    tips->OpenInfoBox("Resources\\Cards\\Mark.png", std::string(400, 'x'), 0.0f, 0.0f);
    const std::vector<Entity> box = Box();
    ASSERT_EQ(box.size(), 3u);
    const Font text = entities->GetComponent<Font>(box[2]);
    EXPECT_EQ(std::string(text.text), std::string(255, 'x'));
}

} // namespace
} // namespace cardui
