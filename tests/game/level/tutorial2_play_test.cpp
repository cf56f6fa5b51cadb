// The first level's scripted tutorial in the real game, played through the
// mouse: entered as the overworld enters it, the chapter title clicked away,
// each page clicked away, the card right-clicked and hovered, then the fire
// ball, the heal, the wall, the flame ground and the snipe played where the
// pages ask, and the level won with the full hand. The clock is stepped by
// hand. Pictures of three pages are written beside the test program.
#include "LevelEntry.h"

#include "platform/EventKit.h"

#include "game/cards/CardDockSystem.h"
#include "game/cards/CardManager.h"
#include "game/cards/CharacterController.h"
#include "game/cards/EnergySystem.h"
#include "game/cards/LabelComponent.h"
#include "game/level/TutorialSystem.h"
#include "game/level/WaveSystem.h"

#include "kv/board/AIData.h"
#include "kv/board/CharacterData.h"
#include "kv/board/Stats.h"
#include "kv/core/TimeSource.h"
#include "kv/ecs/ComponentType.h"
#include "kv/ecs/ComponentSystem.h"
#include "kv/ecs/EntityQuery.h"
#include "kv/render/Camera.h"
#include "kv/render/Renderer.h"
#include "kv/transform/Transform.h"
#include "kv/transform/WorldTransform.h"

#include "platform/Window.h"

#include <GL/glew.h>
#include <gtest/gtest.h>
#include <stb/stb_image_write.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <iostream>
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

// Keeps the next drawn frame when asked to.
class FrameGrab : public DrawableComponentSystem {
public:
    void OnUpdate() override {}
    void OnRender() override {}
    void OnPostRender() override
    {
        if (file.empty())
            return;
        GLint viewport[4] = {};
        glGetIntegerv(GL_VIEWPORT, viewport);
        const int w = viewport[2];
        const int h = viewport[3];
        std::vector<unsigned char> rgba(static_cast<std::size_t>(w) * static_cast<std::size_t>(h) * 4u);
        glPixelStorei(GL_PACK_ALIGNMENT, 1);
        glReadPixels(0, 0, w, h, GL_RGBA, GL_UNSIGNED_BYTE, rgba.data());
        stbi_flip_vertically_on_write(1);
        written = stbi_write_png(file.c_str(), w, h, 4, rgba.data(), w * 4) != 0;
        file.clear();
    }
    std::string file;
    bool written = false;
};

class Tutorial2Play : public ::testing::Test {
protected:
    void SetUp() override
    {
        clock = std::make_unique<ManualTimeSource>(std::int64_t{1'000'000'000});
        SetTimeSource(clock.get());
        ResetFrameTimer();
        game = std::make_unique<DrivenLevelGame>();
        ASSERT_TRUE(game->HasContext());
        focus = std::make_unique<eventkit::ScriptedFocusOnly>();
        game->Start(3);
        world = &game->GetWorld();
        grab = world->AddSystem<FrameGrab>();
        entities = world->GetSystem<EntityManager>();
        energy = world->GetSystem<EnergySystem>();
        cards = world->GetSystem<Engine::CardManager::CardManager>();
        tutorial = world->GetSystem<TutorialSystem>();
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

    KMFLOAT3 CameraAt()
    {
        EntityQuery query{With<Camera>(), With<Transform>()};
        entities->RefreshQuery(query);
        return query.GetEntities().empty() ? KMFLOAT3{0, 0, 0}
                                           : entities->GetComponent<Transform>(query.GetEntities().front()).position;
    }
    std::pair<int, int> Pixel(float x, float y)
    {
        const KMFLOAT3 camera = CameraAt();
        const float w = static_cast<float>(game->GetWindow().GetClientWidth());
        const float h = static_cast<float>(game->GetWindow().GetClientHeight());
        return {static_cast<int>(w / 2.0f + (x - camera.x) * w / kViewWidth),
                static_cast<int>(h / 2.0f - (y - camera.y) * h / kViewHeight)};
    }
    void Push(const SDL_Event& event) { eventkit::Push(event, platform::GetNativeWindowId(game->GetWindow().GetHandle())); }

    void MoveTo(float x, float y)
    {
        const auto [px, py] = Pixel(x, y);
        Push(eventkit::Motion(px, py));
        Pass();
    }
    void Click(float x, float y, Uint8 button = SDL_BUTTON_LEFT)
    {
        MoveTo(x, y);
        const auto [px, py] = Pixel(x, y);
        Push(eventkit::Button(true, button, px, py));
        Pass();
        Push(eventkit::Button(false, button, px, py));
        Pass();
    }
    // Clicks a page away where nothing else takes the click (above the box).
    void NextPage()
    {
        ASSERT_TRUE(tutorial->IsShown()) << "step " << tutorial->GetStep();
        Wait(0.52); // the page's half second of real time
        const KMFLOAT3 camera = CameraAt();
        Click(camera.x, camera.y + 380.0f);
    }

    Entity HandCard(CardKind kind)
    {
        EntityQuery query{With<Engine::CARD_COMPONENT::LabelComponent>(), With<Renderer>()};
        entities->RefreshQuery(query);
        for (const Entity e : query.GetEntities())
            if (entities->GetComponent<Renderer>(e).enabled && cards->GetCardByEntity(e).kind == kind)
                return e;
        return InvalidEntity;
    }
    KMFLOAT3 At(Entity e) { return entities->GetComponent<WorldTransform>(e).position; }

    // Waits for a dealt card to glide in near its place in the hand: close
    // enough that it moves less than its half width while it is taken.
    void Settle(CardKind kind)
    {
        const Entity card = HandCard(kind);
        ASSERT_NE(card, InvalidEntity);
        auto* dock = world->GetSystem<CardDockSystem>();
        for (int i = 0; i < 40 && std::fabs(entities->GetComponent<Transform>(card).position.x - dock->FindSlot(card).x) > 300.0f; ++i)
            Wait(0.1);
    }

    // Drags the hand card onto the world point and lets go.
    void Drag(Entity card, float x, float y)
    {
        ASSERT_NE(card, InvalidEntity);
        const KMFLOAT3 at = At(card);
        const auto [cx, cy] = Pixel(at.x, at.y);
        Push(eventkit::Motion(cx, cy));
        Pass();
        Push(eventkit::Button(true, SDL_BUTTON_LEFT, cx, cy));
        Pass(2);
        const auto [tx, ty] = Pixel(x, y);
        Push(eventkit::Motion(tx, ty));
        Pass(2);
        Push(eventkit::Button(false, SDL_BUTTON_LEFT, tx, ty));
        Pass();
    }

    // Game time in passes of half a second until the condition holds.
    template <class F>
    bool WaitFor(F condition, double seconds)
    {
        for (int i = 0; i < static_cast<int>(seconds * 2.0) && !condition(); ++i)
            Wait(0.5);
        return condition();
    }

    struct Unit {
        Entity entity;
        KMFLOAT3 at;
        Stats stats;
        CharacterData data;
    };
    std::vector<Unit> LivingUnits(std::uint8_t fraction)
    {
        std::vector<Unit> found;
        EntityQuery query{With<CharacterData>(), With<Stats>(), With<WorldTransform>(), With<AIData>()};
        entities->RefreshQuery(query);
        for (const Entity e : query.GetEntities()) {
            const Stats stats = entities->GetComponent<Stats>(e);
            const CharacterData data = entities->GetComponent<CharacterData>(e);
            if (data.FractionType == fraction && stats.CurrentHealth > 0.0f)
                found.push_back({e, entities->GetComponent<WorldTransform>(e).position, stats, data});
        }
        return found;
    }
    // The enemy nearest the player's units among those the camera shows.
    bool NearestEnemy(Unit& out)
    {
        float best = 1e30f;
        bool any = false;
        const KMFLOAT3 camera = CameraAt();
        for (const Unit& enemy : LivingUnits(1))
            for (const Unit& ally : LivingUnits(0)) {
                if (std::fabs(enemy.at.x - camera.x) > 800.0f || std::fabs(enemy.at.y - camera.y) > 350.0f)
                    continue;
                const float d = std::hypot(enemy.at.x - ally.at.x, enemy.at.y - ally.at.y);
                if (d < best) {
                    best = d;
                    out = enemy;
                    any = true;
                }
            }
        return any;
    }

    // The visible enemy standing farthest from the player's units.
    bool FarthestEnemy(Unit& out)
    {
        float best = -1.0f;
        const KMFLOAT3 camera = CameraAt();
        for (const Unit& enemy : LivingUnits(1)) {
            if (std::fabs(enemy.at.x - camera.x) > 800.0f || std::fabs(enemy.at.y - camera.y) > 350.0f)
                continue;
            float nearest = 1e30f;
            for (const Unit& ally : LivingUnits(0))
                nearest = std::min(nearest, std::hypot(enemy.at.x - ally.at.x, enemy.at.y - ally.at.y));
            if (nearest > best) {
                best = nearest;
                out = enemy;
            }
        }
        return best >= 0.0f;
    }
    bool WarriorStands()
    {
        for (const Unit& ally : LivingUnits(0))
            if (ally.data.ClassType == 0)
                return true;
        return false;
    }

    void Picture(const char* name)
    {
        grab->file = name;
        grab->written = false;
        Pass();
        EXPECT_TRUE(grab->written) << name;
        std::cout << "picture of the page: " << std::filesystem::current_path() / name << "\n";
    }

    std::unique_ptr<ManualTimeSource> clock;
    std::unique_ptr<DrivenLevelGame> game;
    std::unique_ptr<eventkit::ScriptedFocusOnly> focus;
    WorldCore* world = nullptr;
    FrameGrab* grab = nullptr;
    EntityManager* entities = nullptr;
    EnergySystem* energy = nullptr;
    Engine::CardManager::CardManager* cards = nullptr;
    TutorialSystem* tutorial = nullptr;
};

TEST_F(Tutorial2Play, FromTheChapterTitleToTheWin)
{
    ASSERT_NE(tutorial, nullptr);
    EnterLevel(*world, kTutorial2);
    Pass(2);
    ASSERT_EQ(tutorial->GetStep(), 2);

    // The chapter title: a click after its three seconds puts it away.
    Wait(3.5);
    Click(CameraAt().x, CameraAt().y);
    ASSERT_EQ(tutorial->GetStep(), 6);
    ASSERT_NE(HandCard(FIRE_BALL), InvalidEntity);

    // T1 after three seconds; T2 asks for the right click.
    ASSERT_TRUE(WaitFor([&] { return tutorial->IsShown(); }, 4.0));
    Pass(30);
    Picture("tutorial_T1.png");
    NextPage();
    ASSERT_EQ(tutorial->GetStep(), 7);
    NextPage();
    ASSERT_FALSE(tutorial->IsShown());
    const Entity fireBall = HandCard(FIRE_BALL);
    const KMFLOAT3 card = At(fireBall);
    Click(card.x, card.y, SDL_BUTTON_RIGHT);
    // The information box closes on a left press anywhere.
    Click(CameraAt().x, CameraAt().y + 450.0f);
    ASSERT_EQ(tutorial->GetStep(), 8);

    // T3: hover the card until its tool tip shows.
    NextPage();
    MoveTo(card.x, card.y);
    ASSERT_TRUE(WaitFor([&] { return tutorial->GetStep() == 9; }, 3.0));
    NextPage();
    ASSERT_EQ(tutorial->GetStep(), 10);

    // T5 once the energy pays for a fire ball, then drag it onto the enemy.
    ASSERT_TRUE(WaitFor([&] { return tutorial->IsShown(); }, 10.0));
    Pass(30);
    Picture("tutorial_T5.png");
    NextPage();
    ASSERT_EQ(tutorial->GetStep(), 11);
    const KMFLOAT3 target = tutorial->GetDragTarget();
    Drag(HandCard(FIRE_BALL), target.x, target.y - 20.0f);
    ASSERT_TRUE(WaitFor([&] { return tutorial->GetStep() == 12; }, 4.0));

    // T6: the board runs until the enemy falls; T7 asks for the heal.
    NextPage();
    ASSERT_TRUE(WaitFor([&] { return tutorial->GetStep() == 13; }, 60.0));
    NextPage();
    ASSERT_EQ(tutorial->GetStep(), 14);
    ASSERT_TRUE(WaitFor([&] { return energy->GetEnergy() >= cards->GetCardByKind(HEAL_UP).info.cost; }, 10.0));
    Settle(HEAL_UP);
    Unit warrior{};
    for (const Unit& ally : LivingUnits(0))
        if (ally.data.ClassType == 0)
            warrior = ally;
    Drag(HandCard(HEAL_UP), warrior.at.x, warrior.at.y - 20.0f);
    ASSERT_TRUE(WaitFor([&] { return tutorial->GetStep() == 15; }, 4.0));

    // T8 wakes the ranger, T9 and T10 after two seconds; then the wall.
    NextPage();
    ASSERT_TRUE(WaitFor([&] { return tutorial->IsShown(); }, 4.0));
    ASSERT_EQ(tutorial->GetStep(), 16);
    NextPage();
    ASSERT_EQ(tutorial->GetStep(), 17);
    NextPage();
    ASSERT_NE(HandCard(ROCK_WALL), InvalidEntity);
    ASSERT_TRUE(WaitFor([&] { return energy->GetEnergy() >= cards->GetCardByKind(ROCK_WALL).info.cost; }, 10.0));
    Settle(ROCK_WALL);
    Unit enemy{};
    ASSERT_TRUE(WaitFor([&] { return NearestEnemy(enemy); }, 30.0));
    // The wall goes on a free tile a few steps in front of that enemy.
    for (int k = 2; k <= 6 && tutorial->GetStep() == 17; ++k) {
        const float x = enemy.at.x - 128.0f * static_cast<float>(k);
        const float y = enemy.at.y - 90.0f;
        bool taken = false;
        for (const std::uint8_t side : {std::uint8_t{0}, std::uint8_t{1}})
            for (const Unit& unit : LivingUnits(side))
                taken = taken || (std::fabs(unit.at.x - x) < 96.0f && std::fabs(unit.at.y - 90.0f - y) < 60.0f);
        if (taken)
            continue;
        Drag(HandCard(ROCK_WALL), x, y);
        WaitFor([&] { return tutorial->GetStep() == 18; }, 4.0);
    }
    ASSERT_EQ(tutorial->GetStep(), 18);

    NextPage();
    ASSERT_TRUE(WaitFor([&] { return energy->GetEnergy() >= cards->GetCardByKind(FLAME_GROUNDS).info.cost; }, 10.0));
    Settle(FLAME_GROUNDS);
    // The flames burn whoever stands in them: away from the player's units.
    ASSERT_TRUE(WaitFor([&] { return FarthestEnemy(enemy); }, 30.0));
    Drag(HandCard(FLAME_GROUNDS), enemy.at.x, enemy.at.y - 90.0f);
    ASSERT_TRUE(WaitFor([&] { return tutorial->GetStep() == 19; }, 4.0));

    NextPage();
    ASSERT_TRUE(WaitFor([&] { return energy->GetEnergy() >= cards->GetCardByKind(SNIPE).info.cost; }, 10.0));
    Settle(SNIPE);
    ASSERT_TRUE(WaitFor([&] { return NearestEnemy(enemy); }, 30.0));
    Drag(HandCard(SNIPE), enemy.at.x, enemy.at.y - 20.0f);
    ASSERT_TRUE(WaitFor([&] { return tutorial->GetStep() == 20; }, 4.0));
    Pass(30);
    Picture("tutorial_T13.png");
    NextPage();
    EXPECT_EQ(world->GetSystem<CharacterController>()->hand.Size(), 5u);

    // An ordinary level from here: heal a weak ally, else hit the nearest enemy.
    auto* waves = world->GetSystem<WaveSystem>();
    for (int i = 0; i < 120 && waves->IsActive(); ++i) {
        const int points = energy->GetEnergy();
        bool played = false;
        for (const Unit& ally : LivingUnits(0))
            if (!played && ally.stats.CurrentHealth < 0.6f * ally.stats.BaseHealth && HandCard(HEAL_UP) != InvalidEntity &&
                points >= cards->GetCardByKind(HEAL_UP).info.cost) {
                Drag(HandCard(HEAL_UP), ally.at.x, ally.at.y - 20.0f);
                played = true;
            }
        if (!played && NearestEnemy(enemy))
            for (const CardKind kind : {SNIPE, FIRE_BALL, STRIKE})
                if (!played && HandCard(kind) != InvalidEntity && points >= cards->GetCardByKind(kind).info.cost &&
                    (kind != STRIKE || WarriorStands())) {
                    Drag(HandCard(kind), enemy.at.x, enemy.at.y - 20.0f);
                    played = true;
                }
        if (!played && FarthestEnemy(enemy) && HandCard(FLAME_GROUNDS) != InvalidEntity &&
            points >= cards->GetCardByKind(FLAME_GROUNDS).info.cost) {
            Drag(HandCard(FLAME_GROUNDS), enemy.at.x, enemy.at.y - 90.0f);
            played = true;
        }
        Wait(1.0);
    }
    ASSERT_FALSE(waves->IsActive());
    EXPECT_TRUE(waves->HasWon());
    EXPECT_TRUE(WaitFor([&] { return game->CurrentScene() == kGameWin; }, 10.0)) << game->CurrentScene();
}

} // namespace
