// A level from its entry to its result scene, in the real game, played by a
// scripted player through the mouse, one decision a second: heal an ally under
// 40 % health (waiting for the energy if the heal is in hand), else strike
// (while the warrior lives) or snipe (while the ranger lives) the enemy nearest
// the player's units, else throw a fire ball at it; an attack card in hand
// waits for its energy, and a hand without one is cycled by playing its other
// cards (a wall goes behind the units, where its tile is free). Points of the world are aimed at through the game camera, which
// follows the units. The clock is stepped by hand; each pass of the main loop
// takes a second of game time, or one step while a card is being dragged.
//
//     class Level1WithCards : public CardPlayer {};
//     TEST_P(Level1WithCards, Wins) { const PlayResult r = PlayLevel(kLevel1); ... }
//     INSTANTIATE_TEST_SUITE_P(Seeds, Level1WithCards, ::testing::Range(1u, 11u));
//
// A failed run prints its journal: a line a second with the wave, the energy,
// every living unit's class, health and column, and the card played.
#pragma once

#include "LevelEntry.h"

#include "platform/EventKit.h"

#include "game/cards/CardManager.h"
#include "game/cards/CharacterController.h"
#include "game/cards/EnergySystem.h"
#include "game/cards/LabelComponent.h"
#include "game/level/SpawnerSystem.h"
#include "game/level/WaveSystem.h"

#include "kv/board/CharacterData.h"
#include "kv/board/GridData.h"
#include "kv/board/Stats.h"
#include "kv/core/TimeSource.h"
#include "kv/ecs/ComponentType.h"
#include "kv/ecs/EntityQuery.h"
#include "kv/render/Camera.h"
#include "kv/render/CameraTags.h"
#include "kv/render/Renderer.h"
#include "kv/transform/WorldTransform.h"

#include "platform/Window.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <iostream>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

namespace leveltest {

class CardPlayer : public ::testing::TestWithParam<std::uint32_t> {
protected:
    static constexpr std::int64_t kStepNanoseconds = 16'666'667;
    static constexpr float kViewWidth = 1920.0f;
    static constexpr float kViewHeight = 1080.0f;

    class DrivenLevelGame : public LevelGame {
    public:
        bool Pass() { return RunPass(); }
    };

    struct PlayResult {
        int plays = 0;     // cards played
        int wave = 0;      // the highest wave launched
        int seconds = 0;   // game seconds from the first decision to the end of the waves
        bool ended = false; // the waves ended within the limit
        bool won = false;
        std::string scene; // where the level led
    };

    void SetUp() override
    {
        clock = std::make_unique<KV::ManualTimeSource>(std::int64_t{1'000'000'000});
        KV::SetTimeSource(clock.get());
        KV::ResetFrameTimer();
        game = std::make_unique<DrivenLevelGame>();
        ASSERT_TRUE(game->HasContext());
        focus = std::make_unique<eventkit::ScriptedFocusOnly>(); // other tests' windows share the display
        game->Start(GetParam());
        world = &game->GetWorld();
        entities = world->GetSystem<KV::EntityManager>();
        energy = world->GetSystem<EnergySystem>();
        cards = world->GetSystem<Engine::CardManager::CardManager>();
        waves = world->GetSystem<WaveSystem>();
        spawners = world->GetSystem<SpawnerSystem>();
        ASSERT_NE(energy, nullptr);
        ASSERT_NE(cards, nullptr);
        ASSERT_NE(waves, nullptr);
        ASSERT_NE(spawners, nullptr);
    }

    void TearDown() override
    {
        if (HasFailure()) {
            std::cout << "journal of the run (seed " << GetParam() << "):\n";
            for (const std::string& line : journal)
                std::cout << "  " << line << "\n";
        }
        game.reset();
        focus.reset();
        KV::SetTimeSource(nullptr);
        KV::ResetFrameTimer();
        KV::SetTimeScale(1.0);
    }

    // Enters the level, puts its chapter card away and plays, one decision a
    // second of game time (energy comes a point a second), until the waves end
    // or `limit` seconds pass; then waits for the result scene.
    PlayResult PlayLevel(const char* level, int limit = 300)
    {
        PlayResult result;
        EnterLevel(*world, level);
        Pass(2);
        // The chapter card waits three seconds, then a click puts it away.
        Wait(4.0);
        const auto [cx, cy] = Pixel(CameraAt().x, CameraAt().y);
        Push(eventkit::Button(true, SDL_BUTTON_LEFT, cx, cy));
        Pass(2);
        Push(eventkit::Button(false, SDL_BUTTON_LEFT, cx, cy));
        Pass(2);
        for (; result.seconds < limit && waves->IsActive(); ++result.seconds) {
            std::string played;
            if (PlayOnce(played))
                ++result.plays;
            Note(result.seconds, played);
            Wait(1.0);
            result.wave = std::max(result.wave, spawners->GetWaveNumber());
        }
        result.ended = !waves->IsActive();
        result.won = waves->HasWon();
        for (int i = 0; i < 10 && game->CurrentScene() == level; ++i)
            Wait(1.0);
        result.scene = game->CurrentScene();
        return result;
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

    // Where the game camera looks: it follows the player's units once they
    // leave its dead zone, and the cards ride along with it.
    KV::KMFLOAT3 CameraAt()
    {
        KV::EntityQuery query{KV::With<KV::COMPONENT::Camera>(), KV::With<KV::COMPONENT::TAG::GameCamera>(),
                              KV::With<KV::COMPONENT::WorldTransform>()};
        entities->RefreshQuery(query);
        if (query.GetEntities().empty())
            return {0.0f, 0.0f, 0.0f};
        return entities->GetComponent<KV::COMPONENT::WorldTransform>(query.GetEntities().front()).position;
    }

    // The window pixel showing the world point.
    std::pair<int, int> Pixel(float x, float y)
    {
        const KV::KMFLOAT3 camera = CameraAt();
        const float w = static_cast<float>(game->GetWindow().GetClientWidth());
        const float h = static_cast<float>(game->GetWindow().GetClientHeight());
        return {static_cast<int>(w / 2.0f + (x - camera.x) * w / kViewWidth),
                static_cast<int>(h / 2.0f - (y - camera.y) * h / kViewHeight)};
    }
    void Push(const SDL_Event& event) { eventkit::Push(event, platform::GetNativeWindowId(game->GetWindow().GetHandle())); }

    std::vector<KV::Entity> HandCards()
    {
        std::vector<KV::Entity> hand;
        KV::EntityQuery query{KV::With<Engine::CARD_COMPONENT::LabelComponent>(), KV::With<KV::COMPONENT::Renderer>()};
        entities->RefreshQuery(query);
        for (const KV::Entity e : query.GetEntities())
            if (entities->GetComponent<KV::COMPONENT::Renderer>(e).enabled)
                hand.push_back(e);
        return hand;
    }

    KV::Entity HandCard(Editor::Card::CardKind kind)
    {
        for (const KV::Entity e : HandCards())
            if (cards->GetCardByEntity(e).kind == kind)
                return e;
        return KV::InvalidEntity;
    }

    // Drags the hand card onto the world point and lets go; a press that
    // picked up another card is counted.
    void Drag(KV::Entity card, float x, float y)
    {
        const KV::KMFLOAT3 at = entities->GetComponent<KV::COMPONENT::WorldTransform>(card).position;
        const Editor::Card::CardKind kind = cards->GetCardByEntity(card).kind;
        const auto [cx, cy] = Pixel(at.x, at.y);
        Push(eventkit::Motion(cx, cy));
        Push(eventkit::Button(true, SDL_BUTTON_LEFT, cx, cy));
        Pass(3);
        if (auto* controller = world->GetSystem<Editor::Card::CharacterController>();
            controller == nullptr || controller->GetSelectedCard().kind != kind)
            ++misses;
        const auto [tx, ty] = Pixel(x, y);
        Push(eventkit::Motion(tx, ty));
        Pass(2);
        Push(eventkit::Button(false, SDL_BUTTON_LEFT, tx, ty));
        Pass(2);
    }

    struct Unit {
        KV::Entity entity;
        KV::KMFLOAT3 at;
        KV::COMPONENT::Stats stats;
        std::uint8_t classType;
        std::int32_t column;
    };
    std::vector<Unit> LivingUnits(std::uint8_t fraction)
    {
        using namespace KV::COMPONENT;
        std::vector<Unit> found;
        KV::EntityQuery query{KV::With<CharacterData>(), KV::With<Stats>(), KV::With<KV::COMPONENT::WorldTransform>(),
                              KV::With<GridData>()};
        entities->RefreshQuery(query);
        for (const KV::Entity e : query.GetEntities()) {
            const Stats stats = entities->GetComponent<Stats>(e);
            const CharacterData character = entities->GetComponent<CharacterData>(e);
            if (character.FractionType == fraction && stats.CurrentHealth > 0.0f)
                found.push_back({e, entities->GetComponent<KV::COMPONENT::WorldTransform>(e).position, stats,
                                 character.ClassType, entities->GetComponent<GridData>(e).XPos});
        }
        return found;
    }

    // One decision of the scripted player; true when a card was played, whose
    // name and target go to `played`.
    bool PlayOnce(std::string& played)
    {
        using namespace Editor::Card;
        const std::vector<Unit> allies = LivingUnits(0);
        const std::vector<Unit> enemies = LivingUnits(1);
        const int points = energy->GetEnergy();
        // A heal in hand for an ally under 40 % waits for its energy.
        const KV::Entity heal = HandCard(HEAL_UP);
        for (const Unit& ally : allies) {
            if (ally.stats.CurrentHealth < 0.4f * ally.stats.BaseHealth && heal != KV::InvalidEntity) {
                if (points < 4)
                    return false;
                Drag(heal, ally.at.x, ally.at.y - 20.0f);
                played = std::string("HEAL_UP>") + ClassLetter(ally.classType);
                return true;
            }
        }
        // The enemy nearest the player's units that the camera shows.
        const KV::KMFLOAT3 camera = CameraAt();
        const Unit* nearest = nullptr;
        float best = 1e30f;
        for (const Unit& enemy : enemies) {
            if (std::fabs(enemy.at.x - camera.x) > 900.0f || std::fabs(enemy.at.y - camera.y) > 400.0f)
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
        // Strike needs the warrior, Snipe the ranger.
        const auto alive = [&](std::uint8_t classType) {
            return std::any_of(allies.begin(), allies.end(), [&](const Unit& u) { return u.classType == classType; });
        };
        const struct {
            CardKind kind;
            int cost;
            bool usable;
        } attacks[] = {{STRIKE, 2, alive(0)}, {SNIPE, 3, alive(2)}, {FIRE_BALL, 4, true}};
        bool holdsAttack = false;
        for (const auto& attack : attacks) {
            const KV::Entity card = HandCard(attack.kind);
            if (card == KV::InvalidEntity || !attack.usable)
                continue;
            holdsAttack = true;
            if (points >= attack.cost) {
                Drag(card, nearest->at.x, nearest->at.y - 20.0f);
                played = std::string(CardKindName(attack.kind)) + ">" + ClassLetter(nearest->classType);
                return true;
            }
        }
        // An attack card waits for its energy. A hand without one is cycled:
        // the other cards go, in turn, buffs onto the weakest ally, everything
        // else onto the enemy.
        if (holdsAttack)
            return false;
        std::vector<KV::Entity> others;
        for (const KV::Entity e : HandCards()) {
            const Card card = cards->GetCardByEntity(e);
            if (card.kind != HEAL_UP && card.kind != STRIKE && card.kind != SNIPE && card.kind != FIRE_BALL &&
                card.info.cost <= points)
                others.push_back(e);
        }
        if (others.empty() || allies.empty())
            return false;
        const KV::Entity card = others[static_cast<std::size_t>(turn++) % others.size()];
        const Card chosen = cards->GetCardByEntity(card);
        if (static_cast<int>(chosen.info.category) == 1) {
            const Unit* weakest = &allies.front();
            for (const Unit& ally : allies)
                if (ally.stats.CurrentHealth / ally.stats.BaseHealth < weakest->stats.CurrentHealth / weakest->stats.BaseHealth)
                    weakest = &ally;
            Drag(card, weakest->at.x, weakest->at.y - 20.0f);
            played = std::string(CardKindName(chosen.kind)) + ">" + ClassLetter(weakest->classType);
        } else if (chosen.kind == ROCK_WALL) {
            // A wall needs a free tile: three columns behind the rearmost ally.
            const Unit* rearmost = &allies.front();
            for (const Unit& ally : allies)
                if (ally.at.x < rearmost->at.x)
                    rearmost = &ally;
            Drag(card, rearmost->at.x - 3.0f * 128.0f, rearmost->at.y - 90.0f);
            played = "ROCK_WALL>behind";
        } else {
            Drag(card, nearest->at.x, nearest->at.y - 20.0f);
            played = std::string(CardKindName(chosen.kind)) + ">" + ClassLetter(nearest->classType);
        }
        return true;
    }

    static char ClassLetter(std::uint8_t classType)
    {
        static constexpr char letters[] = "WHRCB"; // warrior, healer, crossbow man / ranger, cavalry, boss
        return classType < 5 ? letters[classType] : '?';
    }

    // The journal's line for second `t`.
    void Note(int t, const std::string& played)
    {
        std::ostringstream line;
        line << "t" << t << " w" << spawners->GetWaveNumber() << " e" << energy->GetEnergy() << " cam"
             << static_cast<int>(CameraAt().x) << " |";
        for (const std::uint8_t fraction : {std::uint8_t{0}, std::uint8_t{1}}) {
            for (const Unit& unit : LivingUnits(fraction))
                line << " " << ClassLetter(unit.classType) << static_cast<int>(unit.stats.CurrentHealth) << "@"
                     << unit.column;
            line << " |";
        }
        if (!played.empty())
            line << " " << played;
        if (misses > 0)
            line << " misses " << misses;
        journal.push_back(line.str());
    }

    int turn = 0;
    int misses = 0; // presses that did not pick up the card aimed at
    std::vector<std::string> journal;
    std::unique_ptr<KV::ManualTimeSource> clock;
    std::unique_ptr<DrivenLevelGame> game;
    std::unique_ptr<eventkit::ScriptedFocusOnly> focus;
    KV::WorldCore* world = nullptr;
    KV::EntityManager* entities = nullptr;
    EnergySystem* energy = nullptr;
    Engine::CardManager::CardManager* cards = nullptr;
    WaveSystem* waves = nullptr;
    SpawnerSystem* spawners = nullptr;
};

} // namespace leveltest
