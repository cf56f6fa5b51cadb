// Long seeded fights in a world with every system a level runs under the units
// (transforms, drawing, sprite sheets, physics, the board and its graph,
// projectiles, effects, floating texts): the player's warrior and ranger against
// each enemy class for two minutes of game time. After every update the board
// and the units must still agree: every living unit stands on a board tile held
// by its side, no two share a tile, a move never lands on a tile that another
// unit holds, nothing flies off to infinity, the action flags agree and nobody
// is healed past full health. No fixture spawns or summons, so every unit that
// enters a tile got there by walking. Last, melee aimed at a tile where a body
// lies and a living unit stands.
#include "kv/board/UnitScenes.h"
#include "kv/render/GLTestContext.h"

#include "kv/app/World.h"
#include "kv/board/ActionPresets.h"
#include "kv/board/BoardGraph.h"
#include "kv/board/BoardSystem.h"
#include "kv/board/InflictDamage.h"
#include "kv/board/InflictHeal.h"
#include "kv/board/PathfindingSystem.h"
#include "kv/combat/DamageUISystem.h"
#include "kv/combat/EffectsSystem.h"
#include "kv/combat/ProjectileSystem.h"
#include "kv/combat/Targeting.h"
#include "kv/combat/UnitActionTables.h"
#include "kv/core/GameClock.h"
#include "kv/core/Random.h"
#include "kv/core/SeedSource.h"
#include "kv/ecs/EntityManager.h"
#include "kv/ecs/EventManager.h"
#include "kv/physics/PhysicsSystem.h"
#include "kv/render/CameraMath.h"
#include "kv/render/CameraSystem.h"
#include "kv/render/CameraTags.h"
#include "kv/render/RenderSystem.h"
#include "kv/render/ResourceManager.h"
#include "kv/sprite/SpriteSheetSystem.h"
#include "kv/text/FontSystem.h"
#include "kv/transform/TransformSystem.h"

#include <GL/glew.h>
#include <glm/glm.hpp>
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <map>
#include <memory>
#include <sstream>
#include <string>
#include <tuple>
#include <vector>

namespace {

using namespace KV;
using namespace KV::COMPONENT;

constexpr int kStepsPerSecond = 60;
constexpr int kFightSeconds = 120;

struct Tally {
    int damage = 0;
    int heals = 0;
    std::vector<Entity> damaged; // the target of every hit, in order
    void OnDamage(EVENT::InflictDamage* e)
    {
        ++damage;
        damaged.push_back(e->target);
    }
    void OnHeal(EVENT::InflictHeal*) { ++heals; }
};

// One unit of a fixture: side, class, tile, its list and the numbers that
// differ from the shared unit maker's.
struct Placement {
    FractionType side;
    ClassType classType;
    std::int32_t column;
    std::int32_t row;
    ActionList actions;
    std::int32_t range = 1;
    float magAtt = 0.0f;
    std::int32_t attackFrames = 8; // an attack, a heal or a special lasts this many sheet frames
};

ActionList List(std::initializer_list<std::pair<ActionType, std::uint8_t>> entries)
{
    ActionList list;
    std::size_t i = 0;
    for (const auto& [action, filter] : entries)
        list.Actions[i++] = ActionListEntry(ToByte(action), filter, true, false, 0.0f);
    return list;
}

// A healer that only heals and walks: a summon would place units by itself.
ActionList HealerWithoutSummons()
{
    return List({{ActionType::Heal, 2}, {ActionType::MoveToTarget, 2}, {ActionType::Idle, 15}});
}

ActionList BossList()
{
    return List({{ActionType::TripleStab, 0},
                 {ActionType::RainOfSpears, 15},
                 {ActionType::FloorSpike, 15},
                 {ActionType::Attack, 0},
                 {ActionType::MoveToTarget, 13},
                 {ActionType::Idle, 15}});
}

struct Fixture {
    const char* name;
    std::vector<Placement> enemies;
};

std::vector<Fixture> Fixtures()
{
    return {
        {"warriors", {{FractionType::Enemy, ClassType::Warrior, 19, 3, EnemyWarriorPreset()},
                      {FractionType::Enemy, ClassType::Warrior, 20, 5, EnemyWarriorPreset()}}},
        // The heal lands on frame 20 of a clip of 1/15 s frames: its action must
        // outlast 1.33 s, so the healer gets 24 sheet frames (3 s).
        {"healer", {{FractionType::Enemy, ClassType::Warrior, 19, 3, EnemyWarriorPreset()},
                    {FractionType::Enemy, ClassType::Healer, 22, 4, HealerWithoutSummons(), 3, 12.0f, 24}}},
        {"crossbow men", {{FractionType::Enemy, ClassType::CrossbowMan, 20, 3, EnemyCrossbowManPreset(), 4},
                          {FractionType::Enemy, ClassType::CrossbowMan, 21, 6, EnemyCrossbowManPreset(), 4}}},
        {"cavalry", {{FractionType::Enemy, ClassType::Cavalry, 20, 3, EnemyCavalryPreset()},
                     {FractionType::Enemy, ClassType::Cavalry, 21, 5, EnemyCavalryPreset()}}},
        {"boss", {{FractionType::Enemy, ClassType::Impaler, 19, 4, BossList()}}},
    };
}

class Fight : public test::GLTest {
protected:
    static void SetUpTestSuite()
    {
        GLTest::SetUpTestSuite();
        ResourceManager::Instance().GetMeshRegistry().CreateSpriteQuad("Sprite", 0.5f, 0.5f);
    }

    void SetUp() override
    {
        GLTest::SetUp();
        SetTimeScale(1.0);
    }

    void TearDown() override
    {
        world.reset();
        SetTimeScale(1.0);
        GLTest::TearDown();
    }

    // The world of a level's fight on a 30 x 8 board, the player's warrior
    // and ranger on the left, the fixture's enemies on the right.
    void Build(const Fixture& fixture)
    {
        std::vector<Placement> all = {
            {FractionType::Player, ClassType::Warrior, 10, 3, EnemyWarriorPreset()},
            {FractionType::Player, ClassType::CrossbowMan, 8, 4, EnemyCrossbowManPreset(), 4},
        };
        all.insert(all.end(), fixture.enemies.begin(), fixture.enemies.end());
        BuildWith(all);
    }

    // The same world with the given units, in the order given (`placed`).
    void BuildWith(const std::vector<Placement>& all)
    {
        world = std::make_unique<World>();
        entities = world->GetSystem<EntityManager>();
        events = world->GetSystem<EventManager>();
        unittest::RegisterUnitComponents(*entities);
        world->AddSystem<TransformSystem>();
        world->AddSystem<CameraSystem>();
        world->AddSystem<RenderSystem>();
        world->AddSystem<FontSystem>();
        world->AddSystem<SpriteSheetSystem>();
        world->AddSystem<PhysicsSystem>();
        world->AddSystem<PathfindingSystem>();
        board = world->AddSystem<BoardSystem>();
        board->SetActionTables(UnitActionTables());
        world->AddSystem<DamageUISystem>();
        world->AddSystem<EffectsSystem>();
        world->AddSystem<ProjectileSystem>();
        tally = Tally{};
        moves = 0;
        events->Subscribe(&tally, &Tally::OnDamage);
        events->Subscribe(&tally, &Tally::OnHeal);

        unittest::AddBoardEntities(*entities);
        camera = unittest::AddCamera(*entities);
        world->UpdateStep(); // the graph is built from the tiles
        ASSERT_EQ(board->GetBoard().GetWidth(), 30);

        placed.clear();
        for (const Placement& p : all) {
            const Entity unit = unittest::AddUnit(*entities, board->GetBoard(), ToByte(p.side), ToByte(p.classType),
                                                  p.column, p.row, {.health = 300.0f, .actions = p.actions});
            Stats stats = entities->GetComponent<Stats>(unit);
            stats.Range = stats.BaseRange = p.range;
            stats.MagAtt = stats.BaseMagAtt = p.magAtt;
            entities->SetComponent(unit, stats);
            entities->SetComponent(unit, Movement(8, p.attackFrames));
            placed.push_back(unit);
        }
    }

    struct UnitState {
        Entity entity;
        std::uint8_t side;
        std::int32_t x, y;
        bool living;
    };

    std::vector<UnitState> Units()
    {
        EntityQuery query({MakeComponentType<AIData>(), MakeComponentType<CharacterData>(),
                           MakeComponentType<GridData>(), MakeComponentType<Stats>()});
        entities->RefreshQuery(query);
        std::vector<UnitState> units;
        for (const Entity e : query.GetEntities()) {
            const AIData& ai = entities->GetComponent<AIData>(e);
            const GridData& grid = entities->GetComponent<GridData>(e);
            const bool living = !ai.IsDead && ai.state != ToByte(AIState::Dead) &&
                                entities->GetComponent<Stats>(e).CurrentHealth > 0.0f;
            units.push_back({e, entities->GetComponent<CharacterData>(e).FractionType, grid.XPos, grid.YPos, living});
        }
        return units;
    }

    // Every rule that must hold between two updates; the first broken one is
    // reported with the step and the unit, and the fight stops there.
    ::testing::AssertionResult Check(int step, const std::vector<UnitState>& before, std::vector<UnitState>& now)
    {
        BoardGraph& graph = board->GetBoard();
        std::map<TileIndex, Entity> heldBefore;
        for (const UnitState& u : before)
            if (u.living)
                heldBefore[{u.x, u.y}] = u.entity;

        now = Units();
        std::map<TileIndex, Entity> heldNow;
        auto where = [&](const UnitState& u) {
            std::ostringstream s;
            s << "step " << step << ", unit " << u.entity.index << " (side " << int(u.side) << ") at (" << u.x
              << ", " << u.y << ")";
            return s.str();
        };
        for (const UnitState& u : now) {
            const AIData& ai = entities->GetComponent<AIData>(u.entity);
            const Stats& stats = entities->GetComponent<Stats>(u.entity);
            const KMFLOAT3 at = entities->GetComponent<Transform>(u.entity).position;
            if (!std::isfinite(at.x) || !std::isfinite(at.y) || !std::isfinite(at.z))
                return ::testing::AssertionFailure() << where(u) << ": position is not finite";
            if (ai.IsInAction != (ai.CurrAction != ToByte(ActionType::Invalid)))
                return ::testing::AssertionFailure() << where(u) << ": IsInAction " << ai.IsInAction
                                                     << " with CurrAction " << int(ai.CurrAction);
            if (stats.CurrentHealth > stats.BaseHealth)
                return ::testing::AssertionFailure()
                       << where(u) << ": health " << stats.CurrentHealth << " above " << stats.BaseHealth;
            if (!u.living)
                continue;
            const BoardNode* tile = graph.FindTile(u.x, u.y);
            if (tile == nullptr)
                return ::testing::AssertionFailure() << where(u) << ": off the board";
            if (tile->FractionType != u.side || tile->PathfindingType == 0)
                return ::testing::AssertionFailure() << where(u) << ": its tile is not held by its side (fraction "
                                                     << int(tile->FractionType) << ", type "
                                                     << int(tile->PathfindingType) << ")";
            if (!heldNow.emplace(TileIndex{u.x, u.y}, u.entity).second)
                return ::testing::AssertionFailure()
                       << where(u) << ": shares its tile with unit " << heldNow[{u.x, u.y}].index;
        }
        // And the other way round: no tile stays held by a side after its unit left or died.
        for (std::int32_t x = 0; x < graph.GetWidth(); ++x)
            for (std::int32_t y = 0; y < graph.GetHeight(); ++y) {
                const BoardNode* tile = graph.FindTile(x, y);
                if (tile->FractionType == ToByte(FractionType::NoFraction))
                    continue;
                const auto holder = heldNow.find({x, y});
                if (holder == heldNow.end())
                    return ::testing::AssertionFailure() << "step " << step << ": tile (" << x << ", " << y
                                                         << ") is held by side " << int(tile->FractionType)
                                                         << " with no living unit on it";
            }
        for (const UnitState& u : now) {
            if (!u.living)
                continue;
            const auto was = std::find_if(before.begin(), before.end(),
                                          [&](const UnitState& b) { return b.entity == u.entity; });
            if (was == before.end() || (was->x == u.x && was->y == u.y))
                continue;
            ++moves;
            if (std::abs(was->x - u.x) + std::abs(was->y - u.y) != 1)
                return ::testing::AssertionFailure()
                       << where(u) << ": jumped from (" << was->x << ", " << was->y << ")";
            // The tile it entered was free, or its holder left it in the same update.
            const auto holder = heldBefore.find({u.x, u.y});
            if (holder != heldBefore.end()) {
                const auto after = std::find_if(now.begin(), now.end(),
                                                [&](const UnitState& n) { return n.entity == holder->second; });
                if (after != now.end() && after->living && after->x == u.x && after->y == u.y)
                    return ::testing::AssertionFailure()
                           << where(u) << ": entered the tile held by unit " << holder->second.index;
            }
        }
        return ::testing::AssertionSuccess();
    }

    // Two minutes of fight, checked after every update.
    ::testing::AssertionResult RunFight()
    {
        std::vector<UnitState> before = Units();
        std::vector<UnitState> now;
        for (int step = 0; step < kFightSeconds * kStepsPerSecond; ++step) {
            world->UpdateStep();
            const ::testing::AssertionResult checked = Check(step, before, now);
            if (!checked)
                return checked;
            before.swap(now);
        }
        return ::testing::AssertionSuccess();
    }

    void DrawFrame()
    {
        entities->AddComponent(camera, KV::COMPONENT::TAG::CurrentCamera{});
        glViewport(0, 0, context->GetClientWidth(), context->GetClientHeight());
        glClearColor(0, 0, 0, 1);
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
        glEnable(GL_BLEND);
        glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
        for (DrawableComponentSystem* system : world->GetDrawables())
            system->Render();
        for (DrawableComponentSystem* system : world->GetDrawables())
            system->PostRender();
        entities->RemoveComponent<KV::COMPONENT::TAG::CurrentCamera>(camera);
        glFinish();
    }

    // Lit pixels in a window-pixel square of the given half size around the
    // point that shows a world position (the world's matrices mirror x).
    int LitAround(const KMFLOAT3& position, int half)
    {
        const Camera c = entities->GetComponent<Camera>(camera);
        const glm::mat4 projection = CameraOrthographicProjection(c.Width, c.Height, glm::vec3(1.0f), c.ZNear, c.ZFar);
        const glm::mat4 view = CameraViewMatrix(glm::vec3(0.0f), glm::vec3(0.0f));
        const glm::vec4 clip = projection * view * glm::vec4(-position.x, position.y, 0.0f, 1.0f);
        const int width = context->GetClientWidth();
        const int height = context->GetClientHeight();
        const int cx = static_cast<int>((clip.x / clip.w + 1.0f) * 0.5f * static_cast<float>(width));
        const int cy = static_cast<int>((clip.y / clip.w + 1.0f) * 0.5f * static_cast<float>(height));
        const int x0 = std::max(0, cx - half), y0 = std::max(0, cy - half);
        const int x1 = std::min(width, cx + half), y1 = std::min(height, cy + half);
        if (x1 <= x0 || y1 <= y0)
            return 0;
        std::vector<std::uint8_t> rgba(static_cast<std::size_t>(x1 - x0) * static_cast<std::size_t>(y1 - y0) * 4);
        glPixelStorei(GL_PACK_ALIGNMENT, 1);
        glReadPixels(x0, y0, x1 - x0, y1 - y0, GL_RGBA, GL_UNSIGNED_BYTE, rgba.data());
        int lit = 0;
        for (std::size_t i = 0; i < rgba.size(); i += 4)
            lit += rgba[i] + rgba[i + 1] + rgba[i + 2] > 60 ? 1 : 0;
        return lit;
    }

    std::unique_ptr<World> world;
    EntityManager* entities = nullptr;
    EventManager* events = nullptr;
    BoardSystem* board = nullptr;
    Entity camera;
    std::vector<Entity> placed;
    Tally tally;
    int moves = 0;
};

// One enemy class and one seed per case, so each case stays short under the
// sanitizers.
class FightAgainst : public Fight, public ::testing::WithParamInterface<std::tuple<std::size_t, std::uint32_t>> {};

TEST_P(FightAgainst, TwoMinutesWithBoardAndUnitsInAgreement)
{
    const Fixture fixture = Fixtures()[std::get<0>(GetParam())];
    const std::uint32_t seed = std::get<1>(GetParam());
    FixedSeedSource source(seed);
    ScopedSeedSource scoped(source);
    ReseedTargetRandom();
    SRand(seed);
    Build(fixture);
    ASSERT_FALSE(HasFatalFailure());
    EXPECT_TRUE(RunFight());
    EXPECT_GT(tally.damage, 0) << "nobody came to blows";
    EXPECT_GT(moves, 0) << "nobody walked";
    if (fixture.enemies.back().classType == ClassType::Healer) {
        EXPECT_GT(tally.heals, 0) << "the healer never healed";
    }
}

std::string CaseName(const ::testing::TestParamInfo<std::tuple<std::size_t, std::uint32_t>>& info)
{
    const char* names[] = {"Warriors", "HealerAndWarrior", "CrossbowMen", "Cavalry", "Boss"};
    return std::string(names[std::get<0>(info.param)]) + "Seed" + std::to_string(std::get<1>(info.param));
}

INSTANTIATE_TEST_SUITE_P(EachEnemyClass, FightAgainst,
                         ::testing::Combine(::testing::Range<std::size_t>(0, 5),
                                            ::testing::Values(std::uint32_t{1}, std::uint32_t{20261213})),
                         CaseName);

TEST_F(Fight, TheUnitsOfARunningFightAreDrawnWhereTheyStand)
{
    FixedSeedSource source(7);
    ScopedSeedSource scoped(source);
    ReseedTargetRandom();
    SRand(7);
    Build(Fixtures().front());
    ASSERT_FALSE(HasFatalFailure());
    for (int step = 0; step < 3 * kStepsPerSecond; ++step)
        world->UpdateStep();

    // An empty board draws nothing: the frame is black but for the units.
    DrawFrame();
    int shown = 0;
    for (const UnitState& u : Units()) {
        const KMFLOAT3 at = entities->GetComponent<Transform>(u.entity).position;
        const int lit = LitAround(at, 40);
        EXPECT_GT(lit, 40) << "unit " << u.entity.index << " at (" << at.x << ", " << at.y << ")";
        shown += lit > 40 ? 1 : 0;
    }
    EXPECT_EQ(shown, 4);
    EXPECT_EQ(LitAround({-800.0f, -350.0f, 0.0f}, 40), 0) << "a tile near the left edge where nobody stands";
}

// A dying unit frees its tile at once but lies on it until its Death ends. Its
// body then comes first in the unit query: the death took its Metrics and AABB,
// which moved it to an archetype newer than the living units'. An opponent
// that steps onto the freed tile is the one every melee start aims at, and the
// one its blow lands on; a Strike marked on it finds its mark there.
struct BodyCase {
    const char* name;
    FractionType side;
    ClassType classType;
    ActionList list; // the attacker's list once the tile is taken again
    ActionType action;
    bool marked = false; // the Strike's mark is the opponent that stepped in
};

TEST_F(Fight, MeleeStartsAimAtTheLivingOpponentOnATileWhereABodyLies)
{
    const BodyCase cases[] = {
        {"warrior Attack", FractionType::Player, ClassType::Warrior, EnemyWarriorPreset(), ActionType::Attack},
        {"warrior Strike", FractionType::Player, ClassType::Warrior, StrikePreset(), ActionType::Strike, true},
        {"cavalry Attack", FractionType::Enemy, ClassType::Cavalry,
         List({{ActionType::Attack, 13}, {ActionType::Idle, 15}}), ActionType::Attack},
        {"cavalry Charge Attack", FractionType::Enemy, ClassType::Cavalry,
         List({{ActionType::ChargeAttack, 13}, {ActionType::Idle, 15}}), ActionType::ChargeAttack},
        {"boss Attack", FractionType::Enemy, ClassType::Impaler,
         List({{ActionType::Attack, 0}, {ActionType::Idle, 15}}), ActionType::Attack},
        {"boss Triple Stab", FractionType::Enemy, ClassType::Impaler,
         List({{ActionType::TripleStab, 0}, {ActionType::Idle, 15}}), ActionType::TripleStab},
    };
    const auto stepUntil = [&](const auto& done, int seconds) {
        for (int step = 0; step < seconds * kStepsPerSecond; ++step) {
            if (done())
                return true;
            world->UpdateStep();
        }
        return done();
    };
    const auto indexOf = [&](Entity unit) {
        const std::vector<UnitState> units = Units();
        return std::find_if(units.begin(), units.end(), [&](const UnitState& u) { return u.entity == unit; }) -
               units.begin();
    };
    for (const BodyCase& c : cases) {
        SCOPED_TRACE(c.name);
        FixedSeedSource source(3);
        ScopedSeedSource scoped(source);
        ReseedTargetRandom();
        SRand(3);
        const FractionType other = c.side == FractionType::Player ? FractionType::Enemy : FractionType::Player;
        BuildWith({{c.side, c.classType, 10, 3, IdlePreset()},
                   {other, ClassType::Warrior, 11, 3, IdlePreset()},
                   {other, ClassType::Warrior, 12, 3, IdlePreset()}});
        ASSERT_FALSE(HasFatalFailure());
        const Entity attacker = placed[0];
        const Entity body = placed[1];
        const Entity living = placed[2];
        // A slow death: the body lies there through the whole case.
        Movement slow = entities->GetComponent<Movement>(body);
        slow.Speed = slow.Base_speed = 8.0f;
        entities->SetComponent(body, slow);

        events->Publish(EventManager::New<EVENT::InflictDamage>(body, 1000));
        ASSERT_TRUE(stepUntil(
            [&] { return entities->GetComponent<AIData>(body).CurrAction == ToByte(ActionType::Death); }, 1));
        entities->SetComponent(living, List({{ActionType::MoveToTarget, 13}, {ActionType::Idle, 15}}));
        ASSERT_TRUE(stepUntil(
            [&] {
                const GridData& at = entities->GetComponent<GridData>(living);
                return at.XPos == 11 && at.YPos == 3 && !entities->HasComponent<ConstForce>(living);
            },
            5))
            << "the opponent never stepped onto the freed tile";
        const GridData& lying = entities->GetComponent<GridData>(body);
        ASSERT_TRUE(entities->GetComponent<AIData>(body).IsDead);
        ASSERT_EQ(TileIndex(lying.XPos, lying.YPos), TileIndex(11, 3)) << "the body still lies on the tile";
        ASSERT_LT(indexOf(body), indexOf(living)) << "the body comes first in the unit query";

        const Stats before = entities->GetComponent<Stats>(living);
        tally.damaged.clear();
        entities->SetComponent(attacker, c.list);
        if (c.marked) {
            AIData ai = entities->GetComponent<AIData>(attacker);
            ai.SpecialTarget = living;
            entities->SetComponent(attacker, ai);
        }
        const auto acting = [&] { return entities->GetComponent<AIData>(attacker).CurrAction == ToByte(c.action); };
        ASSERT_TRUE(stepUntil(acting, 2)) << "the attacker never started its action";
        const Entity aimed = entities->GetComponent<AIData>(attacker).Target;
        EXPECT_TRUE(aimed == living) << "aimed at unit " << aimed.index << "; the body is unit " << body.index
                                     << ", the living opponent unit " << living.index;
        ASSERT_TRUE(stepUntil([&] { return !acting(); }, 5));
        EXPECT_EQ(std::count(tally.damaged.begin(), tally.damaged.end(), body), 0) << "a blow went to the body";
        EXPECT_GE(std::count(tally.damaged.begin(), tally.damaged.end(), living), 1);
        EXPECT_LT(entities->GetComponent<Stats>(living).CurrentHealth, before.CurrentHealth);
        world.reset();
    }
}

} // namespace
