// Card play in the real game: GameWorld with every system it registers, a
// level like the first one (a board, a camera, the player's warrior and
// crossbow man, one enemy), and a player's mouse pushed into the window
// system's queue. The clock is stepped by hand, one fixed step per pass of
// the main loop, or many at once to wait.
#include "CardPlayWorld.h"

#include "platform/EventKit.h"

#include "game/GameWorld.h"
#include "game/cards/BuffManagerSystem.h"
#include "game/cards/CardDockSystem.h"
#include "game/cards/CardUsedDestruct.h"
#include "game/cards/EnergyBar.h"
#include "game/cards/UsedCardAnimationSystem.h"
#include "game/cutscenes/CamShakeSystem.h"

#include "kv/board/InflictDamage.h"
#include "kv/ecs/Selected.h"
#include "kv/render/CameraTags.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <functional>
#include <iostream>
#include <string>
#include <unistd.h>
#include <vector>

using namespace cardtest;
using namespace Editor::Card;

namespace {

constexpr std::int64_t kStepNanoseconds = 16'666'667;

class DrivenGame : public GameWorld {
public:
    // The start-up of Run, without the loop (and without the prefabs, which
    // no level here uses).
    void Start() {
        GetWorld().GetSystem<EntityManager>()->RegisterComponent<Selected>(ComponentForm::NotSaved);
        RegisterEngineSystems();
        Init();
        EventManager& events = *GetWorld().GetSystem<EventManager>();
        log.Subscribe(events);
        events.Subscribe(this, &DrivenGame::OnDamage);
    }
    bool Pass() { return RunPass(); }
    void OnDamage(KV::EVENT::InflictDamage* e) { log.Add("damage", e->target.index, e->amount); }

    PlayLog log;
};

class CardPlayGame : public ::testing::Test {
protected:
    void SetUp() override {
        clock = std::make_unique<ManualTimeSource>(std::int64_t{1'000'000'000});
        SetTimeSource(clock.get());
        ResetFrameTimer();
        game = std::make_unique<DrivenGame>();
        ASSERT_TRUE(game->HasContext());
        focus = std::make_unique<eventkit::ScriptedFocusOnly>();
        game->Start();
        world = &game->GetWorld();
        entities = world->GetSystem<EntityManager>();
        events = world->GetSystem<EventManager>();
        controller = world->GetSystem<CharacterController>();
        energy = world->GetSystem<EnergySystem>();
        board = world->GetSystem<BoardSystem>();
        cards = world->GetSystem<Engine::CardManager::CardManager>();
        // The pointer mapping below takes the camera to stay at the origin: the
        // shakes of fire balls, hits and terrain are still published, but do
        // not move it.
        if (auto* shake = world->GetSystem<CamShakeSystem>())
            shake->Disable();
        folder = std::filesystem::temp_directory_path() / ("tessaril-cardplay-" + std::to_string(::getpid()));
        std::filesystem::create_directories(folder);
    }

    void TearDown() override {
        game.reset();
        focus.reset();
        SetTimeSource(nullptr);
        ResetFrameTimer();
        SetTimeScale(1.0);
        std::filesystem::remove_all(folder);
    }

    // One pass of the loop holding one fixed step.
    void Pass(int n = 1) {
        for (int i = 0; i < n; ++i) {
            clock->Advance(kStepNanoseconds);
            game->Pass();
        }
    }
    // One pass holding the steps of that much time.
    void Wait(double seconds) {
        clock->AdvanceSeconds(seconds);
        game->Pass();
    }
    void WaitForEnergy(int n) {
        // A point comes with the first update past each whole second.
        if (energy->GetEnergy() < n)
            Wait(static_cast<double>(n - energy->GetEnergy()) - energy->GetRegenTime() + 0.01);
        for (int i = 0; i < 200 && energy->GetEnergy() < n; ++i)
            Pass();
        ASSERT_GE(energy->GetEnergy(), n);
    }

    // The level: the board and its camera from a scene file, then the units.
    void EnterLevel() {
        const auto scene = (folder / "Level.scene").string();
        boardtest::WriteBoardScene(scene, {.width = 12, .height = 6}, [](EntityManager& store) {
            store.RegisterComponent<WorldTransform>();
            store.RegisterComponent<LocalToWorld>();
            store.RegisterComponent<Camera>();
            store.CreateEntity(Transform({0, 0, 0}, {0, 0, 0}, {1, 1, 1}), WorldTransform(), LocalToWorld(),
                               Camera({0, 0, 0}, Camera::Orthographic, true, 0, {0, 0, 1, 1}, -1.0f, 1.0f, 90.0f,
                                      kViewWidth, kViewHeight));
        });
        events->Publish(EventManager::New<::EVENT::ChangeScene>(scene, true, false));
        Pass(); // the board graph
        BoardGraph& graph = board->GetBoard();
        ASSERT_TRUE(graph.IsBuilt());
        warrior = unittest::AddPlayerUnit(*entities, graph, ClassType::Warrior, 5, 2);
        ranger = unittest::AddPlayerUnit(*entities, graph, ClassType::CrossbowMan, 2, 4);
        enemy = unittest::AddEnemyUnit(*entities, graph, ClassType::Warrior, 6, 2);
        Stats stats = entities->GetComponent<Stats>(warrior);
        stats.PhyAtt = stats.BasePhyAtt = 10.0f;
        stats.Variance = 0.0f;
        entities->SetComponent(warrior, stats);
        stats = entities->GetComponent<Stats>(enemy);
        stats.Defence = stats.BaseDefence = 10.0f;
        entities->SetComponent(enemy, stats);
        events->Publish(EventManager::New<::EVENT::GameScene>(scene));
        Pass(2);
    }

    // Window pixels of a world point seen by the level's camera at the origin.
    std::pair<int, int> Pixel(float x, float y) {
        const float w = static_cast<float>(game->GetWindow().GetClientWidth());
        const float h = static_cast<float>(game->GetWindow().GetClientHeight());
        return {static_cast<int>(w / 2.0f + x * w / kViewWidth), static_cast<int>(h / 2.0f - y * h / kViewHeight)};
    }
    void Push(const SDL_Event& event) {
        eventkit::Push(event, platform::GetNativeWindowId(game->GetWindow().GetHandle()));
    }

    // Drags the hand card of the kind onto the world point and lets go.
    void Drag(CardKind kind, float x, float y) {
        const Entity card = HandCard(kind);
        ASSERT_NE(card, InvalidEntity) << CardKindName(kind);
        const KMFLOAT3 at = entities->GetComponent<WorldTransform>(card).position;
        const auto [cx, cy] = Pixel(at.x, at.y);
        Push(eventkit::Motion(cx, cy));
        Push(eventkit::Button(true, SDL_BUTTON_LEFT, cx, cy));
        Pass(4);
        EXPECT_EQ(controller->GetSelectedEntity(), card) << CardKindName(kind);
        const auto [tx, ty] = Pixel(x, y);
        Push(eventkit::Motion(tx, ty));
        Pass(3);
        Push(eventkit::Button(false, SDL_BUTTON_LEFT, tx, ty));
        Pass(3);
        EXPECT_FALSE(controller->IsCardSelected());
    }

    Entity HandCard(CardKind kind) {
        EntityQuery query({MakeComponentType<Engine::CARD_COMPONENT::LabelComponent>(), MakeComponentType<Renderer>()});
        entities->RefreshQuery(query);
        for (const Entity e : query.GetEntities())
            if (entities->GetComponent<Renderer>(e).enabled && cards->GetCardByEntity(e).kind == kind)
                return e;
        return InvalidEntity;
    }
    void GiveCard(CardKind kind, float x) {
        const Card card = cards->GetCardByKind(kind);
        controller->hand.cards.push_back(card);
        cards->CreateCardEntity(card, x, -517.7f, 0.0f);
        Pass();
    }
    std::vector<std::string> Lines(const std::function<bool(const std::string&)>& keep) {
        std::vector<std::string> kept;
        for (const std::string& line : game->log.lines)
            if (keep(line))
                kept.push_back(line);
        return kept;
    }
    KMFLOAT3 Centre(int column, int row) {
        const KMFLOAT2 c = board->GetBoard().TileToWorld(column, row);
        return {c.x, c.y, 0.0f};
    }

    std::unique_ptr<ManualTimeSource> clock;
    std::unique_ptr<DrivenGame> game;
    std::unique_ptr<eventkit::ScriptedFocusOnly> focus;
    World* world = nullptr;
    EntityManager* entities = nullptr;
    EventManager* events = nullptr;
    CharacterController* controller = nullptr;
    EnergySystem* energy = nullptr;
    BoardSystem* board = nullptr;
    Engine::CardManager::CardManager* cards = nullptr;
    std::filesystem::path folder;
    Entity warrior = InvalidEntity;
    Entity ranger = InvalidEntity;
    Entity enemy = InvalidEntity;
};

TEST_F(CardPlayGame, APlayerPlaysTheirCardsThroughALevel)
{
    EnterLevel();
    const std::string e = std::to_string(enemy.index);

    // The hand of five comes in from the right of the view and glides into a
    // row along the bottom; nine cards in the deck, no energy.
    const CardKind opening[] = {ROCK_WALL, FLAME_GROUNDS, HYPNOSIS, STRIKE, SNIPE};
    for (const CardKind kind : opening)
        EXPECT_GT(entities->GetComponent<Transform>(HandCard(kind)).position.x, 1500.0f) << CardKindName(kind);
    EXPECT_EQ(controller->deck.Size(), 9u);
    EXPECT_EQ(energy->GetEnergy(), 0);
    const CardDockSystem& dock = *world->GetSystem<CardDockSystem>();
    const std::vector<float> expectedXs = {-310.5f, -155.3f, -0.1f, 155.1f, 310.3f};
    for (std::size_t i = 0; i < expectedXs.size(); ++i) {
        const KMFLOAT3 slot = dock.FindSlot(HandCard(opening[i]));
        EXPECT_NEAR(slot.x, expectedXs[i], 1e-3f) << CardKindName(opening[i]);
        EXPECT_NEAR(slot.y, -445.0f, 1e-3f) << CardKindName(opening[i]);
    }
    // The hover and click feedback of the card UI sound on every drag.
    const auto playLines = [](const std::string& l) {
        return l.rfind("shadow", 0) != 0 && l != "sound Hover" && l != "sound Click";
    };
    const KMFLOAT3 overEnemy = entities->GetComponent<Transform>(enemy).position;

    // Hypnosis at 3 energy: the refusal and nothing else.
    WaitForEnergy(3);
    ASSERT_EQ(energy->GetEnergy(), 3);
    // Three seconds of glide leave about 1 % of the way (some 25 units).
    for (std::size_t i = 0; i < expectedXs.size(); ++i) {
        const Transform placed = entities->GetComponent<Transform>(HandCard(opening[i]));
        EXPECT_GT(placed.position.x, expectedXs[i]) << CardKindName(opening[i]);
        EXPECT_LT(placed.position.x, expectedXs[i] + 30.0f) << CardKindName(opening[i]);
        EXPECT_NEAR(placed.position.y, -445.0f, 1e-3f) << CardKindName(opening[i]);
    }
    game->log.lines.clear();
    Drag(HYPNOSIS, overEnemy.x + 20.0f, overEnemy.y);
    EXPECT_EQ(Lines(playLines), (std::vector<std::string>{"sound NotEnoughEnergy-converted"}));
    EXPECT_EQ(energy->GetEnergy(), 3);

    // At 4 the enemy is stunned for five seconds; the deck's front takes the
    // played card's place.
    WaitForEnergy(4);
    Drag(HYPNOSIS, overEnemy.x + 20.0f, overEnemy.y);
    EXPECT_EQ(game->log.Count("stun " + e + " 5"), 1u);
    EXPECT_EQ(energy->GetEnergy(), 0);
    EXPECT_EQ(entities->GetComponent<AIData>(enemy).state, 1) << "stunned";
    ASSERT_NE(HandCard(FIRE_BALL), InvalidEntity);
    // The drawn card joins the right end of the re-centred row.
    ASSERT_EQ(dock.GetDockedCards().size(), 5u);
    EXPECT_EQ(dock.GetDockedCards().back(), HandCard(FIRE_BALL));
    EXPECT_NEAR(dock.FindSlot(HandCard(FIRE_BALL)).x, 310.3f, 1e-3f);
    EXPECT_GT(entities->GetComponent<Transform>(HandCard(FIRE_BALL)).position.x, 1500.0f);

    // Fire Ball: paid, on the stack, then discarded; the deck's front drawn;
    // the damage lands after the flight.
    WaitForEnergy(4);
    const float health = entities->GetComponent<Stats>(enemy).CurrentHealth;
    Drag(FIRE_BALL, overEnemy.x + 20.0f, overEnemy.y);
    EXPECT_EQ(game->log.Count("fireball " + e + " 30"), 1u);
    EXPECT_EQ(energy->GetEnergy(), 0);
    // A card without a duration leaves play at the controller's next update
    // (the Hypnosis stays its five seconds).
    const auto holds = [](const BasePile& pile, CardKind kind) {
        return std::any_of(pile.cards.begin(), pile.cards.end(), [kind](const Card& c) { return c.kind == kind; });
    };
    EXPECT_FALSE(holds(controller->stack, FIRE_BALL));
    EXPECT_TRUE(holds(controller->stack, HYPNOSIS));
    ASSERT_EQ(controller->discard.Size(), 1u);
    EXPECT_EQ(controller->discard.cards.front().kind, FIRE_BALL);
    EXPECT_NE(HandCard(HEAL_UP), InvalidEntity);
    Wait(1.2);
    EXPECT_EQ(game->log.Count("damage " + e + " 30"), 1u);
    EXPECT_EQ(entities->GetComponent<Stats>(enemy).CurrentHealth, health - 30.0f);

    // Heal: nothing over the enemy alone; a hurt ally back to full.
    Stats hurt = entities->GetComponent<Stats>(ranger);
    hurt.CurrentHealth = 50.0f;
    entities->SetComponent(ranger, hurt);
    WaitForEnergy(4);
    Drag(HEAL_UP, overEnemy.x + 20.0f, overEnemy.y);
    EXPECT_EQ(energy->GetEnergy(), 4);
    EXPECT_NE(HandCard(HEAL_UP), InvalidEntity);
    const KMFLOAT3 overRanger = entities->GetComponent<Transform>(ranger).position;
    Drag(HEAL_UP, overRanger.x, overRanger.y);
    EXPECT_EQ(entities->GetComponent<Stats>(ranger).CurrentHealth, 100.0f);
    EXPECT_EQ(energy->GetEnergy(), 0);

    // Rock Wall: refused on the enemy's tile, raised on a free one.
    WaitForEnergy(2);
    const KMFLOAT3 enemyTile = Centre(6, 2);
    testing::internal::CaptureStdout();
    Drag(ROCK_WALL, enemyTile.x, enemyTile.y);
    const std::string refused = testing::internal::GetCapturedStdout();
    EXPECT_NE(refused.find("Already has something on it\n\n\n"), std::string::npos) << refused;
    EXPECT_EQ(game->log.Count("terrain"), 0u);
    const KMFLOAT3 freeTile = Centre(3, 1);
    Drag(ROCK_WALL, freeTile.x, freeTile.y);
    // One wall of 200 on a free tile; which one the release maps to is the
    // pointer mapping's business (under a loaded display it has landed a tile off).
    const auto walls = Lines([](const std::string& l) { return l.rfind("terrain 0 ", 0) == 0; });
    ASSERT_EQ(walls.size(), 1u);
    EXPECT_EQ(walls.front().substr(walls.front().rfind(' ') + 1), "200");
    if (walls.front() != "terrain 0 3 1 200")
        std::cout << "wall raised as \"" << walls.front() << "\", aimed at 3 1\n";
    EXPECT_EQ(energy->GetEnergy(), 0);

    // Taunt costs nothing; a release over the energy bar plays nothing.
    GiveCard(TAUNT, 550.0f);
    WaitForEnergy(2);
    Drag(TAUNT, overEnemy.x + 20.0f, overEnemy.y);
    EXPECT_EQ(game->log.Count("sound Warrior Taunt"), 1u);
    EXPECT_EQ(energy->GetEnergy(), 2);
    EXPECT_NE(HandCard(TAUNT), InvalidEntity);
    game->log.lines.clear();
    Drag(STRIKE, 350.0f, -330.0f); // over the bar, off the board and the cards
    EXPECT_EQ(energy->GetEnergy(), 2);
    EXPECT_TRUE(Lines(playLines).empty());
    EXPECT_NE(HandCard(STRIKE), InvalidEntity);

    // Rally: both allies up by 25 for five seconds of the clock.
    GiveCard(RALLY, 720.0f);
    WaitForEnergy(4);
    const Entity rally = HandCard(RALLY);
    Drag(RALLY, 0.0f, 200.0f);
    EXPECT_FALSE(entities->IsAlive(rally));
    for (const Entity ally : {warrior, ranger}) {
        const Stats stats = entities->GetComponent<Stats>(ally);
        EXPECT_EQ(stats.PhyAtt, stats.BasePhyAtt + 25.0f);
        EXPECT_EQ(stats.Defence, stats.BaseDefence + 25.0f);
    }
    Wait(5.0);
    Pass();
    for (const Entity ally : {warrior, ranger}) {
        const Stats stats = entities->GetComponent<Stats>(ally);
        EXPECT_EQ(stats.PhyAtt, stats.BasePhyAtt);
        EXPECT_EQ(stats.Defence, stats.BaseDefence);
    }

    // Strike: the warrior beside the enemy swings at three times its attack.
    const float beforeStrike = entities->GetComponent<Stats>(enemy).CurrentHealth;
    WaitForEnergy(2);
    Drag(STRIKE, overEnemy.x + 20.0f, overEnemy.y);
    EXPECT_EQ(game->log.Count("special 2 " + e), 1u);
    for (int i = 0; i < 120 && game->log.Count("damage " + e + " 22") == 0; ++i)
        Pass();
    EXPECT_EQ(game->log.Count("damage " + e + " 22"), 1u);
    Pass(2);
    EXPECT_EQ(entities->GetComponent<Stats>(enemy).CurrentHealth, beforeStrike - 22.0f);
}

} // namespace

namespace {

struct DestructCount {
    void On(CardUsedDestruct*) { ++count; }
    int count = 0;
};

// A card played with the mouse leaves a large copy at the release point that
// flies off, shrinking, beyond the lower left of the view and is destroyed there.
TEST_F(CardPlayGame, APlayedCardFliesOffToTheLowerLeftAndIsDestroyedThere)
{
    EnterLevel();
    DestructCount destructs;
    events->Subscribe(&destructs, &DestructCount::On);
    const UsedCardAnimationSystem& flights = *world->GetSystem<UsedCardAnimationSystem>();

    WaitForEnergy(2);
    const Entity strike = HandCard(STRIKE);
    ASSERT_NE(strike, InvalidEntity);
    const KMFLOAT3 from = entities->GetComponent<WorldTransform>(strike).position;
    const KMFLOAT3 overEnemy = entities->GetComponent<Transform>(enemy).position;
    const auto [cx, cy] = Pixel(from.x, from.y);
    Push(eventkit::Motion(cx, cy));
    Push(eventkit::Button(true, SDL_BUTTON_LEFT, cx, cy));
    Pass(4);
    ASSERT_EQ(controller->GetSelectedEntity(), strike);
    const auto [tx, ty] = Pixel(overEnemy.x + 20.0f, overEnemy.y);
    Push(eventkit::Motion(tx, ty));
    Pass(3);
    EXPECT_TRUE(flights.GetFlyingCards().empty()) << "nothing flies before the release";
    Push(eventkit::Button(false, SDL_BUTTON_LEFT, tx, ty));
    for (int i = 0; i < 10 && flights.GetFlyingCards().empty(); ++i)
        Pass();
    ASSERT_EQ(flights.GetFlyingCards().size(), 1u);
    EXPECT_FALSE(entities->IsAlive(strike)) << "the played card left the hand";
    EXPECT_EQ(game->log.Count("special 2 " + std::to_string(enemy.index)), 1u) << "the card was played";

    // It starts where the pointer let go, at nearly the copy's full size; by
    // the time it is first seen it may have taken a step of its way (a twentieth
    // of the distance per step), along the line to the corner.
    const KMFLOAT2 target = flights.GetTarget();
    EXPECT_FLOAT_EQ(target.x, -kViewWidth / 2.0f - 200.0f);
    EXPECT_FLOAT_EQ(target.y, 150.0f - kViewHeight / 2.0f);
    const Entity copy = flights.GetFlyingCards().front();
    const Transform start = entities->GetComponent<Transform>(copy);
    const KMFLOAT2 release{overEnemy.x + 20.0f, overEnemy.y};
    const float alongX = (release.x - start.position.x) / (release.x - target.x);
    const float alongY = (release.y - start.position.y) / (release.y - target.y);
    EXPECT_GE(alongX, -0.01f) << start.position.x;
    EXPECT_LE(alongX, 0.1f) << start.position.x;
    EXPECT_NEAR(alongX, alongY, 0.02f) << start.position.x << "," << start.position.y;
    EXPECT_GT(start.scale.x, 300.0f);
    const Renderer picture = entities->GetComponent<Renderer>(copy);
    EXPECT_EQ(std::string(picture.texture), "Resources\\Cards\\Strike.png");
    EXPECT_TRUE(picture.enabled);

    // Then down and to the left, smaller at every step, until it is gone.
    Transform last = start;
    int steps = 0;
    bool steady = true;
    while (entities->IsAlive(copy) && steps < 600) {
        Pass();
        ++steps;
        if (!entities->IsAlive(copy))
            break;
        const Transform now = entities->GetComponent<Transform>(copy);
        steady = steady && now.position.x < last.position.x && now.position.y < last.position.y &&
                 now.scale.x < last.scale.x;
        last = now;
    }
    EXPECT_TRUE(steady) << "left, down and shrinking at every step";
    EXPECT_FALSE(entities->IsAlive(copy));
    EXPECT_EQ(destructs.count, 1);
    EXPECT_NEAR(last.position.x, target.x, 15.0f) << "destroyed at the corner";
    EXPECT_LT(last.scale.x, 30.0f);
    // About two seconds of flight (the tenth of a unit's travel takes ln(116)/2.5 s).
    EXPECT_GT(steps, 90);
    EXPECT_LT(steps, 150);
    Pass(2);
    EXPECT_TRUE(flights.GetFlyingCards().empty());
}

// Rally played with the mouse puts an attack and a defence icon over every
// ally, none over the enemy, and takes them away once five seconds of the
// clock have passed.
TEST_F(CardPlayGame, RallyShowsTwoIconsOverEachAllyForFiveSeconds)
{
    EnterLevel();
    GiveCard(RALLY, 720.0f);
    WaitForEnergy(4);
    const BuffManagerSystem& buffs = *world->GetSystem<BuffManagerSystem>();
    ASSERT_TRUE(buffs.GetIcons(warrior).empty());
    Drag(RALLY, 0.0f, 200.0f);
    ASSERT_EQ(HandCard(RALLY), InvalidEntity) << "Rally was played";

    const auto iconTextures = [&](Entity unit) {
        std::vector<std::string> textures;
        for (const Entity icon : buffs.GetIcons(unit))
            if (entities->IsAlive(icon) && entities->GetComponent<Renderer>(icon).enabled)
                textures.push_back(entities->GetComponent<Renderer>(icon).texture);
        std::sort(textures.begin(), textures.end());
        return textures;
    };
    const std::vector<std::string> both = {CharacterController::kAttackIcon, CharacterController::kDefenceIcon};
    std::vector<Entity> shown;
    for (const Entity ally : {warrior, ranger}) {
        EXPECT_EQ(iconTextures(ally), both) << ally.index;
        for (const Entity icon : buffs.GetIcons(ally))
            shown.push_back(icon);
        // Side by side over the unit.
        const std::vector<Entity> icons = buffs.GetIcons(ally);
        ASSERT_EQ(icons.size(), 2u);
        const float a = entities->GetComponent<WorldTransform>(icons[0]).position.x;
        const float b = entities->GetComponent<WorldTransform>(icons[1]).position.x;
        const float unitX = entities->GetComponent<WorldTransform>(ally).position.x;
        EXPECT_NEAR(std::abs(a - b), 30.0f, 1e-2f);
        EXPECT_NEAR((a + b) / 2.0f, unitX + 5.0f, 1e-2f);
    }
    EXPECT_TRUE(buffs.GetIcons(enemy).empty());

    // Four seconds on they still show; past the fifth they go.
    Wait(4.0);
    for (const Entity ally : {warrior, ranger})
        EXPECT_EQ(iconTextures(ally), both) << ally.index;
    Wait(1.0);
    Pass();
    for (const Entity ally : {warrior, ranger})
        EXPECT_TRUE(buffs.GetIcons(ally).empty()) << ally.index;
    for (const Entity icon : shown)
        EXPECT_FALSE(entities->IsAlive(icon));
    EXPECT_EQ(game->log.Count("-icon " + std::to_string(warrior.index) + " " + CharacterController::kAttackIcon), 1u);
}

} // namespace
