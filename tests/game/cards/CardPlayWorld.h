// A level for card play: the systems the card controller works with, in the
// game's order, over a board of 12 x 6 tiles of 100 units centred on the
// origin, a camera of 1920 x 1080 world units seen through a viewport of the
// same pixel size, and a recorder of what the controller publishes. The mouse
// is set directly; the time source is a hand-stepped clock.
#pragma once

#include "kv/board/UnitScenes.h"
#include "kv/render/GLTestContext.h"

#include "game/cards/AddFeedBack.h"
#include "game/cards/AddHoverOver.h"
#include "game/cards/CardExecuted.h"
#include "game/cards/CardManager.h"
#include "game/cards/CardUsed.h"
#include "game/cards/CharacterController.h"
#include "game/cards/EnergySystem.h"
#include "game/cards/LabelComponent.h"
#include "game/cards/RemoveFeedBack.h"
#include "game/cards/RemoveHoverOver.h"
#include "game/events/CamShake.h"
#include "game/events/ChangeScene.h"
#include "game/events/GameScene.h"
#include "game/level/ShadowTerrainClear.h"
#include "game/level/ShadowTerrainCreate.h"
#include "game/level/ShadowTerrainSystem.h"
#include "game/menus/PauseMenuSystem.h"

#include "kv/app/Input.h"
#include "kv/app/World.h"
#include "kv/audio/AudioEvents.h"
#include "kv/board/ActivateSpecialAction.h"
#include "kv/board/BoardSystem.h"
#include "kv/board/CreateTerrain.h"
#include "kv/board/EffectsFollowEvent.h"
#include "kv/board/InflictStun.h"
#include "kv/board/PathfindingSystem.h"
#include "kv/combat/ShootFireball.h"
#include "kv/core/GameClock.h"
#include "kv/core/TimeSource.h"
#include "kv/ecs/EntityManager.h"
#include "kv/ecs/EventManager.h"
#include "kv/gui/PickingEvents.h"
#include "kv/physics/PhysicsSystem.h"
#include "kv/render/CameraSystem.h"
#include "kv/render/RenderSystem.h"
#include "kv/render/ResourceManager.h"
#include "kv/render/ScreenToWorld.h"
#include "kv/sprite/SpriteSheetSystem.h"
#include "kv/text/FontSystem.h"
#include "kv/transform/TransformSystem.h"

#include <memory>
#include <sstream>
#include <string>
#include <vector>

namespace cardtest {

using namespace KV;
using namespace KV::COMPONENT;
using Editor::Card::Card;
using Editor::Card::CharacterController;

// One line per event, in publication order, units named by their slot.
struct PlayLog {
    std::vector<std::string> lines;

    // Add streams every value followed by one space, then drops the final space, so Add("stun", 3,
    // 2.5) gives the line "stun 3 2.5" and Add("used") gives "used".
    template <class... Ts>
    void Add(const Ts&... values) {
        std::ostringstream line;
        ((line << values << ' '), ...);
        std::string text = line.str();
        text.pop_back();
        lines.push_back(text);
    }
    void OnSound(KV::EVENT::SFXPlayEvent* e) { Add("sound", e->name); }
    // The effect id is cast to int so the line holds it as a number; the target is recorded by its
    // slot index, not its full entity value.
    void OnFollow(KV::EVENT::EffectsFollowEvent* e) { Add("follow", int(e->EffectID), e->Target.index); }
    void OnFireball(KV::EVENT::ShootFireball* e) { Add("fireball", e->TargetEntity.index, e->Damage); }
    void OnStun(KV::EVENT::InflictStun* e) { Add("stun", e->target.index, e->duration); }
    void OnTerrain(KV::EVENT::CreateTerrain* e) { Add("terrain", e->kind, e->column, e->row, int(e->weight)); }
    // The event's argument carries a packed entity value; FromValue unpacks it so the line names
    // that entity's slot like every other line.
    void OnSpecial(KV::EVENT::ActivateSpecialAction* e) { Add("special", int(e->kind), Entity::FromValue(e->argument).index); }
    void OnShake(CamShake* e) { Add("shake", e->duration, e->magnitude); }
    void OnAddFeedBack(AddFeedBack* e) { Add("+icon", e->entity.index, e->icon); }
    void OnRemoveFeedBack(RemoveFeedBack* e) { Add("-icon", e->entity.index, e->icon); }
    void OnAddHover(AddHoverOver* e) { Add("+hover", e->entity.index); }
    void OnRemoveHover(RemoveHoverOver* e) { Add("-hover", e->entity.index); }
    // Records the card's kind by name and how many targets it was played on, e.g. "executed <name>
    // 2".
    void OnExecuted(CardExecuted* e) { Add("executed", Editor::Card::CardKindName(e->card.kind), e->card.targets.size()); }
    void OnUsed(CardUsed*) { Add("used"); }
    void OnShadowCreate(ShadowTerrainCreate* e) { Add("shadow", e->x, e->y, e->kind); }
    void OnShadowClear(ShadowTerrainClear*) { Add("shadow clear"); }

    // Registers every handler above with the event manager, keyed on this object; TearDown resets
    // the world before the fixture goes, so the log is never called after it is destroyed.
    void Subscribe(EventManager& events) {
        events.Subscribe(this, &PlayLog::OnSound);
        events.Subscribe(this, &PlayLog::OnFollow);
        events.Subscribe(this, &PlayLog::OnFireball);
        events.Subscribe(this, &PlayLog::OnStun);
        events.Subscribe(this, &PlayLog::OnTerrain);
        events.Subscribe(this, &PlayLog::OnSpecial);
        events.Subscribe(this, &PlayLog::OnShake);
        events.Subscribe(this, &PlayLog::OnAddFeedBack);
        events.Subscribe(this, &PlayLog::OnRemoveFeedBack);
        events.Subscribe(this, &PlayLog::OnAddHover);
        events.Subscribe(this, &PlayLog::OnRemoveHover);
        events.Subscribe(this, &PlayLog::OnExecuted);
        events.Subscribe(this, &PlayLog::OnUsed);
        events.Subscribe(this, &PlayLog::OnShadowCreate);
        events.Subscribe(this, &PlayLog::OnShadowClear);
    }
    // rfind(prefix, 0) == 0 is a starts-with test, so Count("shadow") counts both "shadow 3 2 ..."
    // lines and "shadow clear" lines, while Count("shadow clear") counts only the latter.
    std::size_t Count(const std::string& prefix) const {
        std::size_t n = 0;
        for (const std::string& line : lines)
            n += line.rfind(prefix, 0) == 0 ? 1 : 0;
        return n;
    }
};

inline constexpr float kViewWidth = 1920.0f;
inline constexpr float kViewHeight = 1080.0f;
// The level path the scene events carry; its backslashes are kept as the game writes them.
inline constexpr const char* kLevel = "Resources\\Scenes\\Level1.scene";

class CardPlayWorld : public test::GLTest {
protected:
    // The "Sprite" quad mesh lives in the resource manager singleton, so it is made once for the
    // whole suite rather than per test.
    static void SetUpTestSuite() {
        GLTest::SetUpTestSuite();
        ResourceManager::Instance().GetMeshRegistry().CreateSpriteQuad("Sprite", 0.5f, 0.5f);
    }

    void SetUp() override {
        GLTest::SetUp();
        // The hand-stepped clock starts at the same count as SteppedGame's; it is installed before
        // the world exists, so every system reads this clock from its first update.
        clock = std::make_unique<ManualTimeSource>(std::int64_t{1'000'000'000});
        SetTimeSource(clock.get());
        SetTimeScale(1.0);
        // The viewport matches the camera's 1920 x 1080 world size, so one window pixel is one
        // world unit.
        SetViewportReader([] { return KMFLOAT4{0.0f, 0.0f, kViewWidth, kViewHeight}; });
        SetMousePosition(0, 0);
        SetMouseButtons(0);

        world = std::make_unique<World>();
        entities = world->GetSystem<EntityManager>();
        events = world->GetSystem<EventManager>();
        // The log subscribes before the scene is loaded, so it records from the first step on.
        log.Subscribe(*events);
        world->AddSystem<TransformSystem>();
        world->AddSystem<CameraSystem>();
        world->AddSystem<RenderSystem>();
        world->AddSystem<FontSystem>();
        world->AddSystem<SpriteSheetSystem>();
        world->AddSystem<PhysicsSystem>();
        world->AddSystem<PathfindingSystem>();
        board = world->AddSystem<BoardSystem>();
        energy = world->AddSystem<EnergySystem>();
        shadows = world->AddSystem<ShadowTerrainSystem>();
        pause = world->AddSystem<PauseMenuSystem>();
        cards = world->AddSystem<Engine::CardManager::CardManager>();
        // The controller is added last, after the card manager and the other systems it works
        // with.
        controller = world->AddSystem<CharacterController>();

        const auto scene = folder / "Board.scene";
        // A 12 x 6 board is written to the test folder and then loaded, so each test starts on the
        // same fresh board.
        boardtest::WriteBoardScene(scene, {.width = 12, .height = 6});
        world->LoadScene(scene.string());
        // An orthographic camera at the origin with the view's size; PointAt relies on it sitting
        // there.
        camera = entities->CreateEntity(
            Transform({0, 0, 0}, {0, 0, 0}, {1, 1, 1}), WorldTransform(), LocalToWorld(),
            Camera({0, 0, 0}, Camera::Orthographic, true, 0, {0, 0, 1, 1}, -1.0f, 1.0f, 90.0f, kViewWidth,
                   kViewHeight));
        Step(); // the board graph and the camera's matrices
    }

    // The world goes first, while the viewport reader and time source are still installed; then
    // the global hooks are cleared, so the clock is no longer installed when the fixture later
    // destroys it, and the next test starts from the defaults.
    void TearDown() override {
        world.reset();
        SetViewportReader({});
        SetTimeSource(nullptr);
        SetMouseButtons(0);
        SetTimeScale(1.0);
        GLTest::TearDown();
    }

    // ChangeScene is published before GameScene.
    void EnterLevel(const char* path = kLevel) {
        events->Publish(EventManager::New<::EVENT::ChangeScene>(path, true, false));
        events->Publish(EventManager::New<::EVENT::GameScene>(path));
        Step(); // the bar, and the cards' world placement
    }

    // Each pass is one world update; Step itself never moves the clock.
    void Step(int n = 1) {
        for (int i = 0; i < n; ++i)
            world->UpdateStep();
    }

    // Steps game time until the energy reaches n (at most 6).
    void FillEnergy(int n) {
        // The 480-step cap ends the loop even if the energy never reaches n, as it cannot when n
        // is above the maximum.
        for (int i = 0; i < 60 * 8 && energy->GetEnergy() < n; ++i)
            Step();
    }

    // Units are placed on the loaded board by column and row; every enemy is a Warrior.
    Entity AddAlly(ClassType type, int column, int row) {
        return unittest::AddPlayerUnit(*entities, board->GetBoard(), type, column, row);
    }
    Entity AddEnemy(int column, int row) {
        return unittest::AddEnemyUnit(*entities, board->GetBoard(), ClassType::Warrior, column, row);
    }

    // The pointer over a world point (the camera sits at the origin).
    void PointAt(float x, float y) {
        // World y grows upward and window y downward, so the y axis is flipped about the centre:
        // PointAt(100, 200) sets the mouse to (1060, 340).
        SetMousePosition(static_cast<int>(x + kViewWidth / 2.0f), static_cast<int>(kViewHeight / 2.0f - y));
    }

    // The hand card entity of the kind, or the null entity.
    Entity CardEntity(Editor::Card::CardKind kind) {
        // Only entities with both a card label and a renderer are searched; the query is refreshed
        // first so cards made since the last search are included.
        EntityQuery query({MakeComponentType<Engine::CARD_COMPONENT::LabelComponent>(),
                           MakeComponentType<Renderer>()});
        entities->RefreshQuery(query);
        // Cards whose renderer is disabled are skipped; the first visible match wins.
        for (const Entity e : query.GetEntities())
            if (entities->GetComponent<Renderer>(e).enabled && cards->GetCardByEntity(e).kind == kind)
                return e;
        return InvalidEntity;
    }

    // Press a card (selecting it), aim while held for one more press event,
    // then release over the entities listed.
    void Press(Entity card) {
        // The button is set to held before the press event goes out, so handlers see it down.
        SetMouseButtons(1);
        events->Publish(EventManager::New<KV::EVENT::OnEntitiesPressEvent>(std::vector<Entity>{card}, camera));
    }
    void Aim(Entity card, float x, float y) {
        PointAt(x, y);
        // A second press event with the pointer moved lets the controller aim at the new world
        // point while the card is held.
        events->Publish(EventManager::New<KV::EVENT::OnEntitiesPressEvent>(std::vector<Entity>{card}, camera));
    }
    void Release(std::vector<Entity> under, float x, float y) {
        PointAt(x, y);
        // The button is cleared before the release event is published, and the pointer is moved
        // first so the release lands at the aimed point.
        SetMouseButtons(0);
        events->Publish(EventManager::New<KV::EVENT::OnEntitiesPressReleaseEvent>(std::move(under), camera));
    }
    void Play(Editor::Card::CardKind kind, std::vector<Entity> under, float x, float y) {
        const Entity card = CardEntity(kind);
        Press(card);
        Aim(card, x, y);
        Release(std::move(under), x, y);
    }

    // Puts a card of the kind into the hand with its entity.
    Entity GiveCard(Editor::Card::CardKind kind) {
        // The card goes straight into the controller's hand, bypassing any draw, and its entity is
        // made at a fixed hand position; one step places it in the world.
        const Card card = cards->GetCardByKind(kind);
        controller->hand.cards.push_back(card);
        const Entity entity = cards->CreateCardEntity(card, 600.0f, -517.7f, 0.0f);
        Step();
        return entity;
    }

    KMFLOAT3 UnitPosition(Entity unit) { return entities->GetComponent<Transform>(unit).position; }

    // The fixture owns the clock; SetTimeSource only gets a raw pointer to it.
    std::unique_ptr<ManualTimeSource> clock;
    std::unique_ptr<World> world;
    // These system pointers belong to the world: they are set in SetUp and hold only until
    // TearDown resets the world.
    EntityManager* entities = nullptr;
    EventManager* events = nullptr;
    BoardSystem* board = nullptr;
    EnergySystem* energy = nullptr;
    ShadowTerrainSystem* shadows = nullptr;
    PauseMenuSystem* pause = nullptr;
    Engine::CardManager::CardManager* cards = nullptr;
    CharacterController* controller = nullptr;
    Entity camera = InvalidEntity;
    PlayLog log;
};

} // namespace cardtest
