// A level-like world for the cutscene systems: the engine systems, the board
// with its combat systems and the game's cutscene, pause and camera systems
// in the game's order, a 30 x 8 board of 100 x 100 tiles centred on the
// origin and a 1920 x 1080 game camera with a panner and pan bounds. A
// stand-in takes the card-play system's place; a recorder hears the events
// the scripts publish. Units need the GL context of GLTest.
#pragma once

#include "kv/board/UnitScenes.h"
#include "kv/render/GLTestContext.h"

#include "game/cutscenes/BlackBarSystem.h"
#include "game/cutscenes/CamShakeSystem.h"
#include "game/cutscenes/CameraControlData.h"
#include "game/cutscenes/CameraControlSystem.h"
#include "game/cutscenes/CameraFollowSystem.h"
#include "game/cutscenes/CameraPanner.h"
#include "game/cutscenes/CutsceneData.h"
#include "game/cutscenes/CutsceneSystem.h"
#include "game/events/BlackBarEnd.h"
#include "game/events/BossIntroStart.h"
#include "game/events/CamShake.h"
#include "game/events/CutsceneEnd.h"
#include "game/events/CutsceneStart.h"
#include "game/events/OnBossEnd.h"
#include "game/events/OnBossStart.h"
#include "game/events/SceneEvent.h"
#include "game/events/SetPause.h"
#include "game/events/SetUnPause.h"
#include "game/menus/PauseMenuSystem.h"

#include "kv/app/Input.h"
#include "kv/app/World.h"
#include "kv/audio/AudioEvents.h"
#include "kv/board/BoardSystem.h"
#include "kv/board/EffectsEvent.h"
#include "kv/board/InflictDamage.h"
#include "kv/board/PathfindingSystem.h"
#include "kv/combat/DamageUISystem.h"
#include "kv/combat/EffectsSystem.h"
#include "kv/combat/ProjectileSystem.h"
#include "kv/combat/UnitActionTables.h"
#include "kv/core/GameClock.h"
#include "kv/ecs/EntityManager.h"
#include "kv/ecs/EventManager.h"
#include "kv/physics/PhysicsSystem.h"
#include "kv/render/CameraSystem.h"
#include "kv/render/FollowComponent.h"
#include "kv/render/RenderSystem.h"
#include "kv/render/ResourceManager.h"
#include "kv/sprite/SpriteSheetSystem.h"
#include "kv/text/FontSystem.h"
#include "kv/transform/TransformSystem.h"

#include <memory>
#include <sstream>
#include <string>
#include <vector>

namespace cutscenetest {

// Stands in for the card-play system: the runner switches it off and on.
class CardPlayStandIn : public KV::ComponentSystem {
public:
    // CutsceneWorld is a GLTest fixture that builds a new World for each test. The EventLog is
    // subscribed first, then the engine, board, combat, cutscene, pause, camera and card-play
    // systems are added, the board entities and a camera carrying a CameraPanner and
    // CameraControlData are created, and one Step runs before board is read. The empty
    // CardPlayStandIn is both the type handed to the cutscene runner and a system of the world,
    // kept in cardPlay. Helpers publish events, add scripts and units, list the entities holding a
    // component and step until a log line appears. SetUp and TearDown both reset the process-wide
    // time scale and mouse state, and TearDown destroys the world before GLTest tears down.
    void OnUpdate() override {}
};

// One line per event, in publication order.
struct EventLog {
    // Lines are plain text so tests can match whole lines or prefixes with Count and Has.
    std::vector<std::string> lines;

    void OnCutsceneStart(CutsceneStart*) { Add("CutsceneStart"); }
    void OnCutsceneEnd(CutsceneEnd*) { Add("CutsceneEnd"); }
    void OnBossIntro(BossIntroStart*) { Add("BossIntroStart"); }
    void OnBossStart(OnBossStart*) { Add("OnBossStart"); }
    void OnBossEnd(OnBossEnd*) { Add("OnBossEnd"); }
    void OnBlackBarEnd(BlackBarEnd*) { Add("BlackBarEnd"); }
    void OnSetPause(SetPause*) { Add("SetPause"); }
    void OnSetUnPause(SetUnPause*) { Add("SetUnPause"); }
    void OnSound(KV::EVENT::SFXPlayEvent* e) { Add("sound " + e->name); }
    void OnSong(KV::EVENT::SongPlayEvent* e) { Add("song " + e->name); }
    void OnShake(CamShake* e) {
        std::ostringstream s;
        s << "shake " << e->duration << ' ' << e->magnitude;
        Add(s.str());
    }
    // Only the effect's id is written, as a number, for example "effect 11".
    void OnEffect(KV::EVENT::EffectsEvent* e) { Add("effect " + std::to_string(e->EffectID)); }
    void OnDamage(KV::EVENT::InflictDamage* e) {
        Add("damage " + std::to_string(e->target.index) + " " + std::to_string(e->amount));
    }

    void Add(std::string line) { lines.push_back(std::move(line)); }
    // Counts the lines that begin with prefix; rfind from position 0 cannot match anywhere else.
    std::size_t Count(const std::string& prefix) const {
        std::size_t n = 0;
        for (const std::string& line : lines)
            n += line.rfind(prefix, 0) == 0 ? 1 : 0;
        return n;
    }
    // Matches by prefix, so Has("damage 3") is true for the line "damage 3 50".
    bool Has(const std::string& line) const { return Count(line) > 0; }
};

class CutsceneWorld : public KV::test::GLTest {
protected:
    static void SetUpTestSuite() {
        GLTest::SetUpTestSuite();
        KV::ResourceManager::Instance().GetMeshRegistry().CreateSpriteQuad("Sprite", 0.5f, 0.5f);
    }

    void SetUp() override {
        using namespace KV;
        using namespace KV::COMPONENT;
        GLTest::SetUp();
        // Time scale, mouse buttons and mouse position are global, so they are reset before the
        // world is built in case an earlier test changed them.
        SetTimeScale(1.0);
        SetMouseButtons(0);
        SetMousePosition(0, 0);
        // A fresh World for each test; entities and events are systems of it and live only as long
        // as it does.
        world = std::make_unique<World>();
        entities = world->GetSystem<EntityManager>();
        events = world->GetSystem<EventManager>();
        // The recorder hears every event before the systems do.
        events->Subscribe(&log, &EventLog::OnCutsceneStart);
        events->Subscribe(&log, &EventLog::OnCutsceneEnd);
        events->Subscribe(&log, &EventLog::OnBossIntro);
        events->Subscribe(&log, &EventLog::OnBossStart);
        events->Subscribe(&log, &EventLog::OnBossEnd);
        events->Subscribe(&log, &EventLog::OnBlackBarEnd);
        events->Subscribe(&log, &EventLog::OnSetPause);
        events->Subscribe(&log, &EventLog::OnSetUnPause);
        events->Subscribe(&log, &EventLog::OnSound);
        events->Subscribe(&log, &EventLog::OnSong);
        events->Subscribe(&log, &EventLog::OnShake);
        events->Subscribe(&log, &EventLog::OnEffect);
        events->Subscribe(&log, &EventLog::OnDamage);

        world->AddSystem<TransformSystem>();
        world->AddSystem<CameraSystem>();
        world->AddSystem<RenderSystem>();
        world->AddSystem<FontSystem>();
        world->AddSystem<SpriteSheetSystem>();
        world->AddSystem<PhysicsSystem>();
        // Unit components are registered on the entity manager before the pathfinding and board
        // systems are added.
        unittest::RegisterUnitComponents(*entities);
        world->AddSystem<PathfindingSystem>();
        boardSystem = world->AddSystem<BoardSystem>();
        boardSystem->SetActionTables(UnitActionTables());
        world->AddSystem<DamageUISystem>();
        world->AddSystem<EffectsSystem>();
        world->AddSystem<ProjectileSystem>();
        runner = world->AddSystem<CutsceneSystem>();
        // The runner is given CardPlayStandIn as its card-play system type, and a system of that
        // type is added last, as cardPlay.
        runner->SetCardPlaySystem<CardPlayStandIn>();
        shake = world->AddSystem<CamShakeSystem>();
        pause = world->AddSystem<PauseMenuSystem>();
        follow = world->AddSystem<CameraFollowSystem>();
        bars = world->AddSystem<BlackBarSystem>();
        control = world->AddSystem<CameraControlSystem>();
        cardPlay = world->AddSystem<CardPlayStandIn>();

        // Board entities are added after all systems, and the first Step below builds the graph
        // over them.
        unittest::AddBoardEntities(*entities, {.width = 30, .height = 8});
        CameraPanner panner;
        // Minimum and Maximum are the same point, (400, 300, 0).
        panner.Minimum = {400.0f, 300.0f, 0.0f};
        panner.Maximum = {400.0f, 300.0f, 0.0f};
        CameraControlData bounds;
        // The CameraControlData bounds run from -1500 to 1500 in x and from -1000 to 1000 in y,
        // with Speed 1.
        bounds.Min = {-1500.0f, -1000.0f, 0.0f};
        bounds.Max = {1500.0f, 1000.0f, 0.0f};
        bounds.Speed = 1.0f;
        camera = entities->CreateEntity(
            Transform({0.0f, 0.0f, 0.0f}, {0.0f, 0.0f, 0.0f}, {1.0f, 1.0f, 1.0f}), WorldTransform(), LocalToWorld(),
            KV::COMPONENT::Camera({0.2f, 0.4f, 0.6f}, KV::COMPONENT::Camera::Orthographic, true, 0,
                                  {0.0f, 0.0f, 1.0f, 1.0f}, -1.0f, 1.0f, 90.0f, 1920.0f, 1080.0f),
            panner, bounds);
        Step(); // the graph is built
        // board points into the graph of boardSystem, which the world owns, and is taken only
        // after the Step that builds it.
        board = &boardSystem->GetBoard();
    }

    void TearDown() override {
        // The world and its systems go first, while the GL context of GLTest still exists; the
        // global clock and mouse state are restored afterwards.
        world.reset();
        KV::SetTimeScale(1.0);
        KV::SetMouseButtons(0);
        KV::SetMousePosition(0, 0);
        GLTest::TearDown();
    }

    void Step(int n = 1) {
        for (int i = 0; i < n; ++i)
            world->UpdateStep();
    }

    template <class E, class... Args>
    void Publish(Args&&... args) {
        // The arguments are forwarded to EventManager::New<E>, so a call such as
        // Publish<CamShake>(1.0f, 11.0f) needs only the event's constructor arguments.
        events->Publish(KV::EventManager::New<E>(std::forward<Args>(args)...));
    }

    KV::Entity AddScript(std::int32_t level) {
        // A script entity holds only CutsceneData, made with false and the given level.
        return entities->CreateEntity(KV::COMPONENT::CutsceneData(false, level));
    }

    KV::Entity Player(KV::ClassType classType, std::int32_t column, std::int32_t row) {
        const KV::Entity unit = unittest::AddPlayerUnit(*entities, *board, classType, column, row);
        // Player units also get a FollowComponent; Enemy adds none.
        entities->AddComponent(unit, FollowComponent{});
        return unit;
    }
    KV::Entity Enemy(KV::ClassType classType, std::int32_t column, std::int32_t row,
                     const unittest::UnitOptions& options = {}) {
        return unittest::AddEnemyUnit(*entities, *board, classType, column, row, options);
    }

    // Every entity holding T, in query order.
    template <class T>
    std::vector<KV::Entity> With() {
        KV::EntityQuery query({KV::MakeComponentType<T>()});
        entities->RefreshQuery(query);
        // Returned by value, so later changes to entities do not alter the list a test holds.
        return query.GetEntities();
    }

    template <class T>
    T Get(KV::Entity e) const {
        // Returns a copy of the component, so changes made to it are not written back.
        return entities->GetComponent<T>(e);
    }

    // Steps until the log holds the line (at most `limit` steps); the count taken.
    int StepUntil(const std::string& line, int limit) {
        // Returns 0 when the line is already logged and limit when it never appears; a test checks
        // log.Has to tell never from arrival on the last step.
        int n = 0;
        while (!log.Has(line) && n < limit) {
            Step();
            ++n;
        }
        return n;
    }

    // Declared before world, so on destruction the world goes first and never outlives the log it
    // publishes to.
    EventLog log;
    std::unique_ptr<KV::World> world;
    KV::EntityManager* entities = nullptr;
    KV::EventManager* events = nullptr;
    KV::BoardSystem* boardSystem = nullptr;
    KV::BoardGraph* board = nullptr;
    KV::CutsceneSystem* runner = nullptr;
    CamShakeSystem* shake = nullptr;
    PauseMenuSystem* pause = nullptr;
    CameraFollowSystem* follow = nullptr;
    BlackBarSystem* bars = nullptr;
    CameraControlSystem* control = nullptr;
    CardPlayStandIn* cardPlay = nullptr;
    KV::Entity camera;
};

} // namespace cutscenetest
