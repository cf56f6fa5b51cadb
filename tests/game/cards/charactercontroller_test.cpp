// The card controller in a small level: dealing, selection and aiming, the
// arrow, the play of every card (its requirements, its events in order and
// whether it was paid for), cards in play running out on the clock, the deck
// refilled from the discard pile, hover highlights, and the refusals.
#include "CardPlayWorld.h"

#include "game/cards/EnergyBar.h"
#include "game/events/CutsceneEnd.h"
#include "game/events/CutsceneStart.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <sstream>
#include <string>
#include <vector>

using namespace cardtest;
using namespace Editor::Card;

namespace {

// Tile (c, r) of the 12 x 6 board has its centre at (100 c - 550, 100 r - 250).
KMFLOAT2 TileCentre(int column, int row)
{
    // For example, tile (5, 3) gives 500 - 550 = -50 and 300 - 250 = 50, and tile (7, 2) gives
    // (150, -50).
    return {100.0f * static_cast<float>(column) - 550.0f, 100.0f * static_cast<float>(row) - 250.0f};
}

// The card world plus four units and two helpers. HandRow reads where the hand's visible cards
// stand now. Without filters the play log by line prefix.
class Controller : public CardPlayWorld {
protected:
    // The player's warrior and crossbow man, two enemies: the tiles are free
    // elsewhere.
    void AddUnits() {
        warrior = AddAlly(ClassType::Warrior, 2, 2);
        ranger = AddAlly(ClassType::CrossbowMan, 2, 4);
        enemy = AddEnemy(7, 2);
        secondEnemy = AddEnemy(8, 4);
        // One update after the units are added, before the tests go on.
        Step();
    }

    // The hand card entities, left to right.
    std::vector<std::pair<float, CardKind>> HandRow() {
        // Takes every entity with a card label and a renderer, keeps those whose renderer is
        // enabled, and pairs each one's current Transform x with its kind. The pairs are sorted by
        // x, so index 0 is the leftmost card and the x values can be compared with the dealt
        // slots.
        std::vector<std::pair<float, CardKind>> row;
        EntityQuery query({MakeComponentType<Engine::CARD_COMPONENT::LabelComponent>(), MakeComponentType<Renderer>()});
        entities->RefreshQuery(query);
        for (const Entity e : query.GetEntities())
            if (entities->GetComponent<Renderer>(e).enabled)
                row.emplace_back(entities->GetComponent<Transform>(e).position.x, cards->GetCardByEntity(e).kind);
        std::sort(row.begin(), row.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
        return row;
    }

    // rfind(prefix, 0) can only match at position 0, so this keeps the lines that do not start
    // with the prefix.
    std::vector<std::string> Without(const std::string& prefix) {
        std::vector<std::string> kept;
        for (const std::string& line : log.lines)
            if (line.rfind(prefix, 0) != 0)
                kept.push_back(line);
        return kept;
    }

    Entity warrior = InvalidEntity;
    Entity ranger = InvalidEntity;
    Entity enemy = InvalidEntity;
    Entity secondEnemy = InvalidEntity;
};

// The dealt row starts at -388 and steps 155.2 per card (-388, -232.8, -77.6, 77.6, 232.8). The
// deck holds the other nine cards, with Fire Ball at the front.
TEST_F(Controller, ALevelStartsWithTheStarterHandInARowAndNineCardsInTheDeck)
{
    // Made at start-up without entities, and emptied by the scene change.
    EXPECT_EQ(controller->hand.Size(), 5u);
    EnterLevel();
    const std::vector<std::pair<float, CardKind>> expected = {
        {-388.0f, ROCK_WALL}, {-232.8f, FLAME_GROUNDS}, {-77.6f, HYPNOSIS}, {77.6f, STRIKE}, {232.8f, SNIPE}};
    const auto row = HandRow();
    ASSERT_EQ(row.size(), expected.size());
    for (std::size_t i = 0; i < row.size(); ++i) {
        EXPECT_NEAR(row[i].first, expected[i].first, 1e-3f) << i;
        EXPECT_EQ(row[i].second, expected[i].second) << i;
    }
    EXPECT_EQ(controller->deck.Size(), 9u);
    EXPECT_EQ(controller->deck.cards.front().kind, FIRE_BALL);
    EXPECT_TRUE(controller->stack.Empty());
    EXPECT_TRUE(controller->discard.Empty());
    EXPECT_EQ(energy->GetEnergy(), 0);

    // The tutorial scene deals nothing and the earlier hand's cards are gone.
    EnterLevel(CharacterController::kTutorialScene);
    EXPECT_TRUE(HandRow().empty());
    EXPECT_TRUE(controller->hand.Empty());
    EXPECT_TRUE(controller->deck.Empty());
}

// Of the entities listed under the press, Rock Wall and Strike are both hand cards and the camera
// is not. Strike is listed later and becomes the selection. A release over nothing clears it.
TEST_F(Controller, PressSelectsTheLastHandCardListedAndTheReleaseEndsTheSelection)
{
    EnterLevel();
    Press(camera);
    EXPECT_FALSE(controller->IsCardSelected()) << "no card";
    SetMouseButtons(1);
    events->Publish(EventManager::New<KV::EVENT::OnEntitiesPressEvent>(
        std::vector<Entity>{CardEntity(ROCK_WALL), CardEntity(STRIKE), camera}, camera));
    EXPECT_EQ(controller->GetSelectedCard().kind, STRIKE);
    EXPECT_EQ(controller->GetSelectedEntity(), CardEntity(STRIKE));
    Release({}, 0.0f, 0.0f);
    EXPECT_FALSE(controller->IsCardSelected());
    EXPECT_EQ(controller->GetSelectedEntity(), InvalidEntity);

    // A card of a kind the hand lacks is no selection either.
    const Entity notHeld = cards->CreateCardEntity(cards->GetCardByKind(RALLY), 0.0f, 0.0f, 0.0f);
    Press(notHeld);
    EXPECT_FALSE(controller->IsCardSelected());
}

// The aimed card takes the aimed size, and one arrow of more than two sprites is drawn. The
// terrain preview is cleared and then asked for tile (4, 3), which shows nine preview entities.
TEST_F(Controller, AnAimedCardGrowsDrawsTheArrowAndPreviewsItsTerrain)
{
    EnterLevel();
    const Entity card = CardEntity(FLAME_GROUNDS);
    Press(card);
    const KMFLOAT2 tile = TileCentre(4, 3);
    Aim(card, tile.x, tile.y);
    Transform transform = entities->GetComponent<Transform>(card);
    EXPECT_FLOAT_EQ(transform.scale.x, CharacterController::kAimedWidth);
    EXPECT_FLOAT_EQ(transform.scale.y, CharacterController::kAimedHeight);
    ASSERT_EQ(controller->GetArrowLines().size(), 1u);
    const std::vector<Entity> sprites = controller->GetArrowLines().front().GetSprites();
    EXPECT_GT(sprites.size(), 2u);
    EXPECT_EQ(Without("sound"), (std::vector<std::string>{"shadow clear", "shadow 4 3 1"}));
    EXPECT_EQ(shadows->GetPreviewEntities().size(), 9u);

    // Aiming again rebuilds: one arrow, one set of previews.
    Aim(card, tile.x, tile.y);
    EXPECT_EQ(controller->GetArrowLines().size(), 1u);
    EXPECT_EQ(shadows->GetPreviewEntities().size(), 9u);
    for (const Entity old : sprites)
        EXPECT_FALSE(entities->IsAlive(old));

    // Off the board the preview is asked for (-1, -1), which shows nothing.
    Aim(card, 800.0f, 0.0f);
    EXPECT_EQ(log.lines.back(), "shadow -1 -1 1");
    EXPECT_TRUE(shadows->GetPreviewEntities().empty());

    const std::vector<Entity> last = controller->GetArrowLines().front().GetSprites();
    // The release puts back the card's normal size, destroys the last arrow's sprites and sets the
    // target tile back to (-1, -1).
    Release({}, 800.0f, 0.0f);
    transform = entities->GetComponent<Transform>(card);
    EXPECT_FLOAT_EQ(transform.scale.x, CharacterController::kCardWidth);
    EXPECT_FLOAT_EQ(transform.scale.y, CharacterController::kCardHeight);
    EXPECT_TRUE(controller->GetArrowLines().empty());
    for (const Entity sprite : last)
        EXPECT_FALSE(entities->IsAlive(sprite));
    EXPECT_EQ(controller->GetTargetTile(), (TileIndex{-1, -1}));
}

// With the card at (0, -445) and the pointer at x 320, the arrow ends 48 short of the pointer, at
// 272. The second control point sits 48 to the other side of x 0, at the pointer's height. The
// first is twice as far out, at a quarter of the start's height (-445 / 4 = -111.25). Steps of
// 17.128 give 18 sprites.
TEST_F(Controller, TheArrowBowsAwayFromThePointerAndEndsShortOfIt)
{
    EnterLevel();
    const Entity card = CardEntity(HYPNOSIS);
    Press(card);
    Transform transform = entities->GetComponent<Transform>(card);
    transform.position = {0.0f, -445.0f, 0.0f};
    entities->SetComponent(card, transform);
    Step(); // its world placement

    Aim(card, 320.0f, 0.0f);
    ASSERT_EQ(controller->GetArrowLines().size(), 1u);
    const CurveSpriteLine& right = controller->GetArrowLines().front();
    ASSERT_EQ(right.curve.controlPoints.size(), 2u);
    EXPECT_NEAR(right.curve.start.y, -445.0f, 1e-3f);
    EXPECT_NEAR(right.curve.controlPoints[0].x, -96.0f, 1e-3f);
    EXPECT_NEAR(right.curve.controlPoints[0].y, -111.25f, 1e-3f);
    EXPECT_NEAR(right.curve.controlPoints[1].x, -48.0f, 1e-3f);
    EXPECT_NEAR(right.curve.controlPoints[1].y, 0.0f, 1e-3f);
    EXPECT_NEAR(right.curve.end.x, 272.0f, 1e-3f);
    EXPECT_NEAR(right.curve.end.y, 0.0f, 1e-3f);
    EXPECT_EQ(right.headAngle, 90.0f);
    EXPECT_NEAR(right.steps, 17.128f, 1e-2f);
    EXPECT_EQ(right.GetSprites().size(), 18u);
    EXPECT_EQ(right.dotTexture, "Resources\\Textures\\CardSelector.png");
    EXPECT_EQ(right.headTexture, "Resources\\Textures\\CardSelectorArrow.png");
    EXPECT_EQ(right.spriteSize.x, 32.0f);

    // Aiming to the left mirrors every x value and turns the head angle from 90 to -90.
    Aim(card, -320.0f, 0.0f);
    const CurveSpriteLine& left = controller->GetArrowLines().front();
    EXPECT_NEAR(left.curve.controlPoints[0].x, 96.0f, 1e-3f);
    EXPECT_NEAR(left.curve.controlPoints[1].x, 48.0f, 1e-3f);
    EXPECT_NEAR(left.curve.end.x, -272.0f, 1e-3f);
    EXPECT_EQ(left.headAngle, -90.0f);
}

// While aimed, Rally moves with the pointer to within a unit and draws no arrow. With no energy
// the release does not play it, and the card is put back at (600, -517.7).
TEST_F(Controller, ARallyCardFollowsThePointerAndGoesBackWhenNotPlayed)
{
    EnterLevel();
    const Entity rally = GiveCard(RALLY);
    Press(rally);
    Aim(rally, 100.0f, 120.0f);
    Transform transform = entities->GetComponent<Transform>(rally);
    EXPECT_NEAR(transform.position.x, 100.0f, 1.0f);
    EXPECT_NEAR(transform.position.y, 120.0f, 1.0f);
    EXPECT_TRUE(controller->GetArrowLines().empty());
    Release({}, 100.0f, 120.0f); // no energy: not played
    transform = entities->GetComponent<Transform>(rally);
    EXPECT_FLOAT_EQ(transform.position.x, 600.0f);
    EXPECT_FLOAT_EQ(transform.position.y, -517.7f);
}

// Once the camera entity is gone, the controller's camera list is empty after one update. Aiming
// then draws no arrow and asks for no preview. The release prints Out of Bound, raises no terrain
// and spends none of the 6 energy.
TEST_F(Controller, WithoutACameraTheCardIsAimedAndReleasedWithoutThePointer)
{
    AddUnits();
    EnterLevel();
    FillEnergy(6);
    entities->RemoveEntity(camera);
    Step();
    EXPECT_TRUE(controller->GetCameraList().empty());
    const Entity card = CardEntity(ROCK_WALL);
    Press(card);
    log.lines.clear();
    Aim(card, -50.0f, 50.0f);
    EXPECT_TRUE(controller->GetArrowLines().empty());
    EXPECT_TRUE(log.lines.empty()) << "no tile, so no preview asked for";
    testing::internal::CaptureStdout();
    Release({}, -50.0f, 50.0f);
    const std::string out = testing::internal::GetCapturedStdout();
    EXPECT_NE(out.find("Out of Bound\n\n\n"), std::string::npos) << out;
    EXPECT_EQ(log.Count("terrain"), 0u);
    EXPECT_EQ(energy->GetEnergy(), 6);
    EXPECT_FLOAT_EQ(entities->GetComponent<Transform>(card).scale.x, CharacterController::kCardWidth);
}

// Even with the enemy among the entities under the release, the energy bar among them means only
// the preview is cleared. The energy stays at 6, Hypnosis stays in the hand, and the card loses
// its selection and aimed size.
TEST_F(Controller, AReleaseOverTheEnergyBarPlaysNothing)
{
    AddUnits();
    EnterLevel();
    FillEnergy(6);
    const Entity card = CardEntity(HYPNOSIS);
    Press(card);
    Aim(card, 150.0f, 40.0f);
    log.lines.clear();
    Release({enemy, energy->GetBarEntity()}, 150.0f, 40.0f);
    EXPECT_EQ(log.lines, (std::vector<std::string>{"shadow clear"}));
    EXPECT_EQ(energy->GetEnergy(), 6);
    EXPECT_TRUE(controller->hand.ContainsKind(cards->GetCardByKind(HYPNOSIS)));
    EXPECT_FALSE(controller->IsCardSelected());
    EXPECT_FLOAT_EQ(entities->GetComponent<Transform>(card).scale.x, CharacterController::kCardWidth);
}

// An open pause menu, or a cutscene between its start and end events, stops the play while still
// ending the selection and the arrow. After CutsceneEnd the same play stuns once. The tactical
// pause lets Strike's special go out.
TEST_F(Controller, AnOpenPauseMenuOrACutsceneBlocksOnlyThePlay)
{
    AddUnits();
    EnterLevel();
    FillEnergy(6);
    pause->menuOpen = true;
    Play(HYPNOSIS, {enemy}, 150.0f, 40.0f);
    EXPECT_EQ(log.Count("stun"), 0u);
    EXPECT_FALSE(controller->IsCardSelected());
    EXPECT_TRUE(controller->GetArrowLines().empty());
    pause->menuOpen = false;

    events->Publish(EventManager::New<CutsceneStart>());
    Play(HYPNOSIS, {enemy}, 150.0f, 40.0f);
    EXPECT_EQ(log.Count("stun"), 0u);
    events->Publish(EventManager::New<CutsceneEnd>());
    Play(HYPNOSIS, {enemy}, 150.0f, 40.0f);
    EXPECT_EQ(log.Count("stun"), 1u);

    // The tactical pause blocks nothing.
    pause->tacticalPause = true;
    Step();
    Play(STRIKE, {enemy}, 150.0f, 40.0f);
    EXPECT_EQ(log.Count("special 2"), 1u);
    pause->tacticalPause = false;
}

// Hovering Hypnosis highlights both enemies once. A second hover of the same kind logs nothing
// more.
TEST_F(Controller, HoverHighlightsTheUnitsACardCouldReach)
{
    AddUnits();
    EnterLevel();
    const Entity hypnosis = CardEntity(HYPNOSIS);
    events->Publish(EventManager::New<KV::EVENT::OnEntityHoveredEvent>(hypnosis, InvalidEntity));
    events->Publish(EventManager::New<KV::EVENT::OnEntityHoveredEvent>(hypnosis, InvalidEntity));
    const std::string e1 = std::to_string(enemy.index);
    const std::string e2 = std::to_string(secondEnemy.index);
    EXPECT_EQ(log.lines, (std::vector<std::string>{"+hover " + e1, "+hover " + e2})) << "the same kind adds nothing";
    EXPECT_EQ(controller->GetHoverCard().kind, HYPNOSIS);

    // Leaving another card's kind ends nothing; leaving this kind ends it for
    // the units there are then.
    events->Publish(EventManager::New<KV::EVENT::OnEntityHoverExitEvent>(CardEntity(STRIKE), InvalidEntity));
    EXPECT_TRUE(controller->IsHoverActive());
    entities->RemoveEntity(secondEnemy);
    log.lines.clear();
    events->Publish(EventManager::New<KV::EVENT::OnEntityHoverExitEvent>(hypnosis, InvalidEntity));
    EXPECT_EQ(log.lines, (std::vector<std::string>{"-hover " + e1}));
    EXPECT_FALSE(controller->IsHoverActive());

    // A terrain card reaches no unit; a card's release ends any highlight.
    log.lines.clear();
    // Rock Wall highlights no unit. Strike highlights only the first enemy, as the second has been
    // removed. Playing Snipe ends that highlight with one -hover line.
    events->Publish(EventManager::New<KV::EVENT::OnEntityHoveredEvent>(CardEntity(ROCK_WALL), InvalidEntity));
    EXPECT_TRUE(log.lines.empty());
    events->Publish(EventManager::New<KV::EVENT::OnEntityHoveredEvent>(CardEntity(STRIKE), InvalidEntity));
    ASSERT_EQ(log.lines, (std::vector<std::string>{"+hover " + e1}));
    Play(SNIPE, {}, 0.0f, 0.0f);
    EXPECT_EQ(log.Count("-hover"), 1u);
    EXPECT_FALSE(controller->IsHoverActive());
    // Not a card at all.
    events->Publish(EventManager::New<KV::EVENT::OnEntityHoveredEvent>(camera, InvalidEntity));
    EXPECT_FALSE(controller->IsHoverActive());
}

// A third ally makes Rally's executed line report 3, with three sounds and six icons, two per
// ally. Each ally gains 25 attack and 25 defence, and the card sits on the stack.
TEST_F(Controller, BuffsRunOutOnTheClockAndSetTheBaseValues)
{
    AddUnits();
    const Entity third = AddAlly(ClassType::Warrior, 4, 1);
    EnterLevel();
    FillEnergy(4);
    GiveCard(RALLY);
    Play(RALLY, {}, 0.0f, 0.0f);
    ASSERT_EQ(log.Count("executed RALLY 3"), 1u);
    EXPECT_EQ(log.Count("sound Rally"), 3u);
    EXPECT_EQ(log.Count("+icon"), 6u);
    for (const Entity ally : {warrior, ranger, third}) {
        const Stats stats = entities->GetComponent<Stats>(ally);
        EXPECT_EQ(stats.PhyAtt, stats.BasePhyAtt + 25.0f);
        EXPECT_EQ(stats.Defence, stats.BaseDefence + 25.0f);
    }
    ASSERT_EQ(controller->stack.Size(), 1u);

    // At 4.9 s of the five-second duration the card is still in play, and no icon has been taken
    // away.
    clock->AdvanceSeconds(4.9);
    Step();
    EXPECT_EQ(controller->stack.Size(), 1u) << "still in play";
    EXPECT_EQ(log.Count("-icon"), 0u);

    // Real time runs on while the pause menu is open; the card leaves play in
    // the first step after it closes.
    pause->menuOpen = true;
    clock->AdvanceSeconds(0.2);
    Step();
    EXPECT_EQ(controller->stack.Size(), 1u);
    pause->menuOpen = false;
    Step();
    EXPECT_TRUE(controller->stack.Empty());
    ASSERT_EQ(controller->discard.Size(), 1u);
    EXPECT_EQ(controller->discard.cards.front().kind, RALLY);
    for (const Entity ally : {warrior, ranger, third}) {
        const Stats stats = entities->GetComponent<Stats>(ally);
        EXPECT_EQ(stats.PhyAtt, stats.BasePhyAtt);
        EXPECT_EQ(stats.Defence, stats.BaseDefence);
    }
    const std::string w = std::to_string(warrior.index);
    std::vector<std::string> removed;
    for (const std::string& line : log.lines)
        if (line.rfind("-icon", 0) == 0)
            removed.push_back(line);
    // The six icons go defence first, then attack, for each ally, with the warrior's two first.
    ASSERT_EQ(removed.size(), 6u);
    EXPECT_EQ(removed[0], "-icon " + w + " " + CharacterController::kDefenceIcon);
    EXPECT_EQ(removed[1], "-icon " + w + " " + CharacterController::kAttackIcon);
}

// Defense Up is played one second before Rally. After 4.5 s more, Defense Up has had 5.5 s and
// leaves play, while Rally has had 4.5 s and stays. The expiry puts defence back at its base
// value, which also takes away Rally's defence bonus, while Rally's attack bonus stays.
TEST_F(Controller, AnExpiringBuffEndsOtherBonusesOnTheSameFieldToo)
{
    AddUnits();
    EnterLevel();
    FillEnergy(6);
    GiveCard(RALLY);
    GiveCard(DEFENSE_UP);
    Play(DEFENSE_UP, {}, 0.0f, 0.0f);
    clock->AdvanceSeconds(1.0);
    Play(RALLY, {}, 0.0f, 0.0f);
    ASSERT_EQ(controller->stack.Size(), 2u);
    clock->AdvanceSeconds(4.5); // the Defense Up has run out, the Rally has 0.5 s left
    Step();
    ASSERT_EQ(controller->stack.Size(), 1u);
    EXPECT_EQ(controller->stack.cards.front().kind, RALLY);
    const Stats stats = entities->GetComponent<Stats>(warrior);
    EXPECT_EQ(stats.Defence, stats.BaseDefence) << "the Rally's defence went with the Defense Up";
    EXPECT_EQ(stats.PhyAtt, stats.BasePhyAtt + 25.0f);
}

// With the deck cleared, Strike is played and nothing is drawn, so the hand falls to four. One
// update moves Strike from the stack to the discard pile and on into the empty deck. The next play
// draws it back, so the hand stays at four.
TEST_F(Controller, AnEmptyDeckTakesTheDiscardPileAndTheHandStaysAtFour)
{
    AddUnits();
    EnterLevel();
    FillEnergy(6);
    controller->deck.Clear();
    Play(STRIKE, {enemy}, 150.0f, 40.0f);
    EXPECT_EQ(controller->hand.Size(), 4u);
    ASSERT_EQ(controller->stack.Size(), 1u);
    Step(); // out of play, discarded, and into the empty deck in one step
    EXPECT_TRUE(controller->stack.Empty());
    EXPECT_TRUE(controller->discard.Empty());
    ASSERT_EQ(controller->deck.Size(), 1u);
    EXPECT_EQ(controller->deck.cards.front().kind, STRIKE);

    Play(SNIPE, {enemy}, 150.0f, 40.0f);
    EXPECT_EQ(controller->hand.Size(), 4u) << "one card drawn per play";
    EXPECT_TRUE(controller->hand.ContainsKind(cards->GetCardByKind(STRIKE)));
    EXPECT_EQ(HandRow().size(), 4u);
}

// The printout names the selected card and its slot (-77.6, -517.7). The played entity is
// destroyed, and Fire Ball from the deck's front fills the third position at -77.6, leaving eight
// in the deck.
TEST_F(Controller, AFinishedPlayDrawsTheDecksFrontWhereThePlayedCardWas)
{
    AddUnits();
    EnterLevel();
    FillEnergy(4);
    const Entity played = CardEntity(HYPNOSIS);
    testing::internal::CaptureStdout();
    Play(HYPNOSIS, {enemy}, 150.0f, 40.0f);
    const std::string out = testing::internal::GetCapturedStdout();
    EXPECT_NE(out.find("CardSelected :HYPNOSIS"), std::string::npos) << out;
    EXPECT_NE(out.find("-77.6\n-517.7\n"), std::string::npos) << out;
    EXPECT_FALSE(entities->IsAlive(played));
    const auto row = HandRow();
    ASSERT_EQ(row.size(), 5u);
    EXPECT_NEAR(row[2].first, -77.6f, 1e-3f);
    EXPECT_EQ(row[2].second, FIRE_BALL);
    EXPECT_EQ(controller->deck.Size(), 8u);
}

// --- one play of each card --------------------------------------------------

struct PlayCase {
    // The name doubles as the test's name through the instantiation's name function and PrintTo.
    const char* name;
    CardKind kind;
    // Energy filled in before the play; the card's cost is taken from it when the play is
    // committed.
    int energy;
    // Units under the pointer, by name: W, R (allies), E, F (enemies).
    std::string under;
    // World point where the card is released.
    KMFLOAT2 pointer;
    // Expected lines, shadow lines left out; W, R, E, F name the units' slots
    // and A, D, S the three icons.
    std::vector<std::string> lines;
    // When true, the log must end with an executed line for the kind and then "used", the energy
    // must drop by the card's cost, and the card must be on the stack. When false, energy, stack
    // and hand stay as they were.
    bool committed;
    // Text expected somewhere in standard output; when left empty, the output is not checked.
    std::string output = {};
    // Units removed before the play.
    std::string removed = {};
};

// Lets googletest print a case by its name alone.
void PrintTo(const PlayCase& c, std::ostream* out) { *out << c.name; }

class PlayEachCard : public Controller, public testing::WithParamInterface<PlayCase> {};

TEST_P(PlayEachCard, PublishesItsEventsInOrderAndPaysOnlyWhenItTookPlace)
{
    const PlayCase& c = GetParam();
    AddUnits();
    EnterLevel();
    FillEnergy(c.energy);
    ASSERT_EQ(energy->GetEnergy(), c.energy);
    // A card is given only when the hand lacks its kind, so the five dealt cards are played as
    // dealt.
    if (!controller->hand.ContainsKind(cards->GetCardByKind(c.kind)))
        GiveCard(c.kind);
    std::map<char, Entity> units = {{'W', warrior}, {'R', ranger}, {'E', enemy}, {'F', secondEnemy}};
    // Units named in removed are destroyed before the play. A name listed in both fields would put
    // that dead entity under the pointer.
    for (const char name : c.removed)
        entities->RemoveEntity(units[name]);
    std::vector<Entity> under;
    for (const char name : c.under)
        under.push_back(units[name]);

    const Card card = cards->GetCardByKind(c.kind);
    const std::size_t handBefore = controller->hand.Size();
    log.lines.clear();
    testing::internal::CaptureStdout();
    Play(c.kind, under, c.pointer.x, c.pointer.y);
    const std::string out = testing::internal::GetCapturedStdout();

    // Single-letter words are swapped for unit indices or icon names. For example, "fireball E 30"
    // becomes "fireball" followed by the enemy's index and "30". Digits such as the 1 in "shake 1
    // 2" are not keys and stay as written.
    const std::map<char, std::string> names = {
        {'W', std::to_string(warrior.index)}, {'R', std::to_string(ranger.index)},
        {'E', std::to_string(enemy.index)},   {'F', std::to_string(secondEnemy.index)},
        {'A', CharacterController::kAttackIcon}, {'D', CharacterController::kDefenceIcon},
        {'S', CharacterController::kSpeedIcon}};
    std::vector<std::string> expected;
    for (const std::string& line : c.lines) {
        std::istringstream words(line);
        std::string word;
        std::string text;
        while (words >> word) {
            if (word.size() == 1 && names.count(word[0]))
                word = names.at(word[0]);
            text += (text.empty() ? "" : " ") + word;
        }
        expected.push_back(text);
    }
    std::vector<std::string> seen = Without("shadow");
    // The last two lines are checked and then removed, because the executed line ends in a count
    // that varies by card (for example, the number of allies Rally reaches).
    if (c.committed) {
        ASSERT_GE(seen.size(), 2u);
        EXPECT_EQ(seen.back(), "used");
        seen.pop_back();
        // rfind at position 0 returns 0 only when the line starts with "executed" and the kind's
        // name.
        EXPECT_EQ(seen.back().rfind("executed " + std::string(CardKindName(c.kind)) + " ", 0), 0u) << seen.back();
        seen.pop_back();
    }
    EXPECT_EQ(seen, expected);
    if (!c.output.empty()) {
        EXPECT_NE(out.find(c.output), std::string::npos) << out;
    }

    if (c.committed) {
        EXPECT_EQ(energy->GetEnergy(), c.energy - card.info.cost);
        ASSERT_EQ(controller->stack.Size(), 1u);
        EXPECT_EQ(controller->stack.cards.front().kind, c.kind);
        // From a dealt hand of five the play leaves five. When GiveCard made it six, five are left
        // as well.
        EXPECT_EQ(controller->hand.Size(), std::min<std::size_t>(handBefore, 5));
        Step();
        // Cards without a duration leave play at the next update.
        EXPECT_EQ(controller->stack.Size(), card.effect.durationMs == 0.0f ? 0u : 1u);
    } else {
        EXPECT_EQ(energy->GetEnergy(), c.energy);
        EXPECT_TRUE(controller->stack.Empty());
        EXPECT_EQ(controller->hand.Size(), handBefore);
        EXPECT_TRUE(controller->hand.ContainsKind(card));
    }
}

const KMFLOAT2 kOverEnemy{150.0f, 40.0f};
const KMFLOAT2 kFreeTile{-50.0f, 50.0f};   // tile (5, 3)
const KMFLOAT2 kEnemyTile{150.0f, -50.0f}; // tile (7, 2)
// x 800 lies past the centre of the last column, 11, which is at 550.
const KMFLOAT2 kOffBoard{800.0f, 0.0f};

// Each case names its expected lines with W, R, E and F and the icons A, D and S. Taunt logs its
// sound but is not committed. Mark logs the same "special 3" as Snipe. Fire Ball over F and E
// still strikes E, the enemy on row 2 rather than row 4.
INSTANTIATE_TEST_SUITE_P(
    Cards, PlayEachCard,
    testing::Values(
        PlayCase{"FireBallOverAnAllyAndAnEnemy", FIRE_BALL, 4, "WE", kOverEnemy,
                 {"sound FireBall-converted", "sound FB_down", "fireball E 30", "shake 0.8 10"}, true},
        PlayCase{"FireBallOverTwoEnemiesTakesTheLowerOne", FIRE_BALL, 4, "FE", kOverEnemy,
                 {"sound FireBall-converted", "sound FB_down", "fireball E 30", "shake 0.8 10"}, true},
        PlayCase{"FireBallOverEmptyGround", FIRE_BALL, 4, "", kFreeTile, {}, false},
        PlayCase{"FireBallWithoutEnoughEnergy", FIRE_BALL, 3, "E", kOverEnemy, {"sound NotEnoughEnergy-converted"},
                 false},
        PlayCase{"FireBallWithNoEnemyOnTheBoardIsSilent", FIRE_BALL, 4, "W", kOverEnemy, {}, false, "", "EF"},
        PlayCase{"Hypnosis", HYPNOSIS, 4, "E", kOverEnemy, {"sound Hypnosis", "stun E 5", "follow 12 E"}, true},
        PlayCase{"HealOverTwoAllies", HEAL_UP, 4, "RW", kOverEnemy,
                 {"sound HealBuff", "follow 5 W", "sound HealBuff", "follow 5 R"}, true},
        PlayCase{"HealOverAnEnemyOnly", HEAL_UP, 4, "E", kOverEnemy, {}, false},
        PlayCase{"Strike", STRIKE, 2, "E", kOverEnemy, {"special 2 E"}, true},
        PlayCase{"StrikeWithoutTheWarriorIsSilent", STRIKE, 2, "E", kOverEnemy, {}, false, "", "W"},
        PlayCase{"Snipe", SNIPE, 3, "E", kOverEnemy, {"special 3 E"}, true},
        PlayCase{"MarkActsAsSnipe", MARK, 2, "E", kOverEnemy, {"special 3 E"}, true},
        PlayCase{"TauntOnlyPlaysItsSound", TAUNT, 2, "E", kOverEnemy, {"sound Warrior Taunt"}, false},
        PlayCase{"EntrapDoesNothing", ENTRAP, 2, "", kFreeTile, {}, false},
        PlayCase{"RockWallOnAFreeTile", ROCK_WALL, 2, "", kFreeTile,
                 {"sound StoneWall Sound", "terrain 0 5 3 200", "shake 1 2"}, true},
        PlayCase{"RockWallOnAnOccupiedTile", ROCK_WALL, 2, "", kEnemyTile, {}, false,
                 "Already has something on it\n\n\n"},
        PlayCase{"RockWallOffTheBoard", ROCK_WALL, 2, "", kOffBoard, {}, false, "Out of Bound\n\n\n"},
        PlayCase{"FlameGroundsIgnoresUnits", FLAME_GROUNDS, 3, "E", kEnemyTile,
                 {"sound FlameGrounds", "terrain 1 7 2 255", "shake 1 2"}, true},
        PlayCase{"FlameGroundsOffTheBoard", FLAME_GROUNDS, 3, "", kOffBoard, {}, false, "Out of Bound\n\n\n"},
        PlayCase{"AttackUpIconsEveryAlly", ATTACK_UP, 2, "", kFreeTile,
                 {"+icon W A", "follow 0 W", "+icon R A", "follow 0 R"}, true},
        PlayCase{"DefenseUp", DEFENSE_UP, 2, "", kFreeTile, {"+icon W D", "follow 0 W", "+icon R D", "follow 0 R"},
                 true},
        PlayCase{"SpeedUp", SPEED_UP, 2, "", kFreeTile, {"+icon W S", "follow 0 W", "+icon R S", "follow 0 R"},
                 true},
        PlayCase{"Rally", RALLY, 4, "", kFreeTile,
                 {"sound Rally", "+icon W D", "+icon W A", "follow 0 W", "sound Rally", "+icon R D", "+icon R A",
                  "follow 0 R"},
                 true}),
    [](const testing::TestParamInfo<PlayCase>& info) { return std::string(info.param.name); });

// Attack Up, Defense Up and Speed Up go onto the stack but leave the warrior's attack, defence and
// movement speed unchanged.
TEST_F(Controller, BuffCardsChangeOnlyWhatTheyAreMadeToChange)
{
    AddUnits();
    EnterLevel();
    FillEnergy(6);
    for (const CardKind kind : {ATTACK_UP, DEFENSE_UP, SPEED_UP})
        GiveCard(kind);
    const Stats before = entities->GetComponent<Stats>(warrior);
    const Movement moving = entities->GetComponent<Movement>(warrior);
    Play(ATTACK_UP, {}, 0.0f, 0.0f);
    Play(DEFENSE_UP, {}, 0.0f, 0.0f);
    Play(SPEED_UP, {}, 0.0f, 0.0f);
    EXPECT_EQ(controller->stack.Size(), 3u);
    const Stats after = entities->GetComponent<Stats>(warrior);
    EXPECT_EQ(after.PhyAtt, before.PhyAtt);
    EXPECT_EQ(after.Defence, before.Defence);
    EXPECT_EQ(entities->GetComponent<Movement>(warrior).Speed, moving.Speed);

    // Healing fills up to the base health and no further.
    Stats hurt = entities->GetComponent<Stats>(ranger);
    hurt.CurrentHealth = 50.0f;
    entities->SetComponent(ranger, hurt);
    FillEnergy(4);
    GiveCard(HEAL_UP);
    Play(HEAL_UP, {ranger}, 0.0f, 0.0f);
    // A ranger at 50 health is raised to exactly its base health.
    EXPECT_EQ(entities->GetComponent<Stats>(ranger).CurrentHealth, hurt.BaseHealth);
}

} // namespace
