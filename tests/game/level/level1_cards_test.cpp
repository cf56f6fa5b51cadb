// Level1 from its entry to the boss's wave, in the real game, played by a
// scripted player through the mouse: heal an ally under 40 % health, else strike or
// snipe the enemy nearest the player's units, else throw a fire ball at it.
// The clock is stepped by hand; each pass of the main loop takes a second of
// game time, or one step while a card is being dragged.
#include "LevelEntry.h"

#include <algorithm>

#include "platform/EventKit.h"

#include "game/cards/CardManager.h"
#include "game/cards/CharacterController.h"
#include "game/cards/EnergySystem.h"
#include "game/cards/LabelComponent.h"
#include "game/level/SpawnerSystem.h"
#include "game/level/WaveSystem.h"

#include "kv/board/CharacterData.h"
#include "kv/board/Stats.h"
#include "kv/core/TimeSource.h"
#include "kv/ecs/ComponentType.h"
#include "kv/ecs/EntityQuery.h"
#include "kv/render/Renderer.h"
#include "kv/transform/WorldTransform.h"

#include "platform/Window.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

using namespace KV;
using namespace KV::COMPONENT;
using namespace Editor::Card;
using namespace leveltest;

namespace {

constexpr std::int64_t kStepNanoseconds = 16'666'667;
constexpr float kViewWidth = 1920.0f;
constexpr float kViewHeight = 1080.0f;

class DrivenLevelGame : public LevelGame {
public:
    bool Pass() { return RunPass(); }
};

class Level1WithCards : public ::testing::TestWithParam<std::uint32_t> {
protected:
    void SetUp() override
    {
        clock = std::make_unique<ManualTimeSource>(std::int64_t{1'000'000'000});
        SetTimeSource(clock.get());
        ResetFrameTimer();
        game = std::make_unique<DrivenLevelGame>();
        ASSERT_TRUE(game->HasContext());
        focus = std::make_unique<eventkit::ScriptedFocusOnly>(); // other tests' windows share the display
        game->Start(GetParam());
        world = &game->GetWorld();
        entities = world->GetSystem<EntityManager>();
        controller = world->GetSystem<CharacterController>();
        energy = world->GetSystem<EnergySystem>();
        cards = world->GetSystem<Engine::CardManager::CardManager>();
        waves = world->GetSystem<WaveSystem>();
    }

    void TearDown() override
    {
        game.reset();
        focus.reset();
        SetTimeSource(nullptr);
        ResetFrameTimer();
        SetTimeScale(1.0);
    }

    void Pass(int n = 1)
    {
        for (int i = 0; i < n; ++i) {
            clock->Advance(kStepNanoseconds);
            game->Pass();
        }
    }
    void Wait(double seconds)
    {
        clock->AdvanceSeconds(seconds);
        game->Pass();
    }

    std::pair<int, int> Pixel(float x, float y)
    {
        const float w = static_cast<float>(game->GetWindow().GetClientWidth());
        const float h = static_cast<float>(game->GetWindow().GetClientHeight());
        return {static_cast<int>(w / 2.0f + x * w / kViewWidth), static_cast<int>(h / 2.0f - y * h / kViewHeight)};
    }
    void Push(const SDL_Event& event) { eventkit::Push(event, platform::GetNativeWindowId(game->GetWindow().GetHandle())); }

    Entity HandCard(CardKind kind)
    {
        EntityQuery query{With<Engine::CARD_COMPONENT::LabelComponent>(), With<Renderer>()};
        entities->RefreshQuery(query);
        for (const Entity e : query.GetEntities())
            if (entities->GetComponent<Renderer>(e).enabled && cards->GetCardByEntity(e).kind == kind)
                return e;
        return InvalidEntity;
    }

    // Drags the hand card onto the world point and lets go.
    void Drag(Entity card, float x, float y)
    {
        const KMFLOAT3 at = entities->GetComponent<WorldTransform>(card).position;
        const auto [cx, cy] = Pixel(at.x, at.y);
        Push(eventkit::Motion(cx, cy));
        Push(eventkit::Button(true, SDL_BUTTON_LEFT, cx, cy));
        Pass(3);
        const auto [tx, ty] = Pixel(x, y);
        Push(eventkit::Motion(tx, ty));
        Pass(2);
        Push(eventkit::Button(false, SDL_BUTTON_LEFT, tx, ty));
        Pass(2);
    }

    struct Unit {
        Entity entity;
        KMFLOAT3 at;
        Stats stats;
    };
    std::vector<Unit> LivingUnits(std::uint8_t fraction)
    {
        std::vector<Unit> found;
        EntityQuery query{With<CharacterData>(), With<Stats>(), With<WorldTransform>()};
        entities->RefreshQuery(query);
        for (const Entity e : query.GetEntities()) {
            const Stats stats = entities->GetComponent<Stats>(e);
            if (entities->GetComponent<CharacterData>(e).FractionType == fraction && stats.CurrentHealth > 0.0f)
                found.push_back({e, entities->GetComponent<WorldTransform>(e).position, stats});
        }
        return found;
    }

    // One decision of the scripted player; true when a card was played.
    bool PlayOnce()
    {
        const std::vector<Unit> allies = LivingUnits(0);
        const std::vector<Unit> enemies = LivingUnits(1);
        const int points = energy->GetEnergy();
        for (const Unit& ally : allies) {
            const Entity heal = HandCard(HEAL_UP);
            if (ally.stats.CurrentHealth < 0.4f * ally.stats.BaseHealth && heal != InvalidEntity && points >= 4) {
                Drag(heal, ally.at.x, ally.at.y - 20.0f);
                return true;
            }
        }
        // The enemy nearest the player's units that the camera shows.
        const Unit* nearest = nullptr;
        float best = 1e30f;
        for (const Unit& enemy : enemies) {
            if (std::fabs(enemy.at.x) > 900.0f || std::fabs(enemy.at.y) > 400.0f)
                continue;
            for (const Unit& ally : allies) {
                const float d = std::hypot(enemy.at.x - ally.at.x, enemy.at.y - ally.at.y);
                if (d < best) {
                    best = d;
                    nearest = &enemy;
                }
            }
        }
        if (nearest == nullptr)
            return false;
        const struct {
            CardKind kind;
            int cost;
        } attacks[] = {{STRIKE, 2}, {SNIPE, 3}, {FIRE_BALL, 4}};
        for (const auto& attack : attacks) {
            const Entity card = HandCard(attack.kind);
            if (card != InvalidEntity && points >= attack.cost) {
                Drag(card, nearest->at.x, nearest->at.y - 20.0f);
                return true;
            }
        }
        // A hand without those cards is cycled: the other cards go, in turn,
        // buffs onto the weakest ally, everything else onto the enemy.
        std::vector<Entity> others;
        EntityQuery query{With<Engine::CARD_COMPONENT::LabelComponent>(), With<Renderer>()};
        entities->RefreshQuery(query);
        for (const Entity e : query.GetEntities()) {
            const Card card = cards->GetCardByEntity(e);
            if (entities->GetComponent<Renderer>(e).enabled && card.kind != HEAL_UP && card.kind != STRIKE &&
                card.kind != SNIPE && card.kind != FIRE_BALL && card.info.cost <= points)
                others.push_back(e);
        }
        if (others.empty() || allies.empty())
            return false;
        const Entity card = others[static_cast<std::size_t>(turn++) % others.size()];
        if (static_cast<int>(cards->GetCardByEntity(card).info.category) == 1) {
            const Unit* weakest = &allies.front();
            for (const Unit& ally : allies)
                if (ally.stats.CurrentHealth / ally.stats.BaseHealth < weakest->stats.CurrentHealth / weakest->stats.BaseHealth)
                    weakest = &ally;
            Drag(card, weakest->at.x, weakest->at.y - 20.0f);
        } else {
            Drag(card, nearest->at.x, nearest->at.y - 20.0f);
        }
        return true;
    }
    int turn = 0;

    std::unique_ptr<ManualTimeSource> clock;
    std::unique_ptr<DrivenLevelGame> game;
    std::unique_ptr<eventkit::ScriptedFocusOnly> focus;
    WorldCore* world = nullptr;
    EntityManager* entities = nullptr;
    CharacterController* controller = nullptr;
    EnergySystem* energy = nullptr;
    Engine::CardManager::CardManager* cards = nullptr;
    WaveSystem* waves = nullptr;
};

// Since the bosses fight (after their reveal), this player does not yet beat
// Level1's boss: the run is held to reaching the boss's wave and ending.
TEST_P(Level1WithCards, ReachesTheBossWave)
{
    EnterLevel(*world, kLevel1);
    Pass(2);
    // The chapter card waits three seconds, then a click puts it away.
    Wait(4.0);
    const auto [cx, cy] = Pixel(0.0f, 0.0f);
    Push(eventkit::Button(true, SDL_BUTTON_LEFT, cx, cy));
    Pass(2);
    Push(eventkit::Button(false, SDL_BUTTON_LEFT, cx, cy));
    Pass(2);
    auto* spawners = world->GetSystem<SpawnerSystem>();
    ASSERT_NE(spawners, nullptr);
    int plays = 0;
    int wave = 0;
    // One decision per second of game time: energy comes a point a second.
    for (int i = 0; i < 240 && waves->IsActive(); ++i) {
        if (PlayOnce())
            ++plays;
        Wait(1.0);
        wave = std::max(wave, spawners->GetWaveNumber());
    }
    EXPECT_GT(plays, 0);
    EXPECT_EQ(wave, 3) << "the boss's wave";
    ASSERT_FALSE(waves->IsActive());
    for (int i = 0; i < 10 && game->CurrentScene() != kGameWin && game->CurrentScene() != kGameLose; ++i)
        Wait(1.0);
    EXPECT_EQ(game->CurrentScene(), waves->HasWon() ? kGameWin : kGameLose);
}

INSTANTIATE_TEST_SUITE_P(Seeds, Level1WithCards, ::testing::Range(std::uint32_t{1}, std::uint32_t{11}));

} // namespace
