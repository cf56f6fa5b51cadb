// A world with the engine systems the hand's feedback needs (transforms,
// cameras, drawing, text, sprite sheets, bodies), the card database, the pause
// stand-in and the six card-feedback systems in the game's order. Input is the
// engine's own mouse state, set by hand; the viewport is the 1920 x 1080 view,
// so a window pixel is a world unit away from the camera's centre.
#pragma once

#include "kv/render/GLTestContext.h"

#include "game/cards/BuffManagerSystem.h"
#include "game/cards/CardDockSystem.h"
#include "game/cards/CardFeedbackSystem.h"
#include "game/cards/CardManager.h"
#include "game/cards/CardPulseSystem.h"
#include "game/cards/ToolTipSystem.h"
#include "game/cards/UsedCardAnimationSystem.h"
#include "game/events/ChangeScene.h"
#include "game/events/GameScene.h"
#include "game/menus/PauseMenuSystem.h"

#include "kv/app/Input.h"
#include "kv/app/World.h"
#include "kv/core/GameClock.h"
#include "kv/ecs/EntityManager.h"
#include "kv/ecs/EventManager.h"
#include "kv/physics/PhysicsSystem.h"
#include "kv/render/Camera.h"
#include "kv/render/CameraSystem.h"
#include "kv/render/RenderSystem.h"
#include "kv/render/ResourceManager.h"
#include "kv/render/ScreenToWorld.h"
#include "kv/sprite/SpriteSheetSystem.h"
#include "kv/text/FontSystem.h"
#include "kv/transform/LocalToWorld.h"
#include "kv/transform/Transform.h"
#include "kv/transform/TransformSystem.h"
#include "kv/transform/WorldTransform.h"

#include <memory>
#include <string>
#include <vector>

namespace cardui {

using namespace KV;
using namespace KV::COMPONENT;

// Collects what an event type carried, in order.
template <class E>
struct Log {
    void On(E* event) { seen.push_back(*event); }
    std::vector<E> seen;
};

class CardUiTest : public test::GLTest {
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
        SetMouseButtons(0);
        SetMousePosition(0, 0);
        SetViewportReader([] { return KMFLOAT4{0.0f, 0.0f, 1920.0f, 1080.0f}; });
        world = std::make_unique<World>(context.get());
        entities = world->GetSystem<EntityManager>();
        events = world->GetSystem<EventManager>();
        world->AddSystem<TransformSystem>();
        world->AddSystem<CameraSystem>();
        world->AddSystem<RenderSystem>();
        world->AddSystem<FontSystem>();
        world->AddSystem<SpriteSheetSystem>();
        world->AddSystem<PhysicsSystem>();
        buffs = world->AddSystem<BuffManagerSystem>();
        dock = world->AddSystem<CardDockSystem>();
        tips = world->AddSystem<ToolTipSystem>();
        feedback = world->AddSystem<CardFeedbackSystem>();
        used = world->AddSystem<UsedCardAnimationSystem>();
        pause = world->AddSystem<PauseMenuSystem>();
        pulse = world->AddSystem<CardPulseSystem>();
        database = world->AddSystem<Engine::CardManager::CardManager>();
        database->LoadCards();
        // The prototypes placed where they rest (at the origin until composed,
        // where the first pointer mapping of a new camera would find them).
        Step();
    }

    void TearDown() override
    {
        world.reset();
        SetViewportReader({});
        SetMouseButtons(0);
        SetTimeScale(1.0);
        GLTest::TearDown();
    }

    Entity AddCamera(float x = 0.0f, float y = 0.0f)
    {
        return entities->CreateEntity(Transform({x, y, -1.0f}, {0, 0, 0}, {1, 1, 1}), WorldTransform(),
                                      LocalToWorld(),
                                      Camera({0, 0, 0}, Camera::Orthographic, true, 0, {0, 0, 1, 1}, -1.0f, 1.0f,
                                             90.0f, 1920.0f, 1080.0f));
    }

    // A level starts: the scene events in the order the overworld sends them.
    void EnterLevel()
    {
        events->Publish(EventManager::New<::EVENT::ChangeScene>("Resources\\Scenes\\Level1.scene", true, false));
        events->Publish(EventManager::New<::EVENT::GameScene>("Resources\\Scenes\\Level1.scene"));
    }

    Entity MakeCard(Editor::Card::CardKind kind, float x = 0.0f, float y = 0.0f)
    {
        return database->CreateCardEntity(database->GetCardByKind(kind), x, y, 0.0f);
    }

    void Step(int n = 1)
    {
        for (int i = 0; i < n; ++i)
            world->UpdateStep();
    }

    // Game time held or released as the tactical pause does it: the pause
    // stand-in sets the time scale from its flags in every update.
    void Pause(bool on)
    {
        pause->tacticalPause = on;
        SetTimeScale(on ? 0.0 : 1.0);
    }

    // The window pixel over a world point of the camera at (cx, cy).
    static void PointAt(float x, float y, float cx = 0.0f, float cy = 0.0f)
    {
        SetMousePosition(static_cast<std::int32_t>(x - cx + 960.0f), static_cast<std::int32_t>(540.0f - (y - cy)));
    }

    template <class E>
    Log<E>& Listen()
    {
        auto log = std::make_shared<Log<E>>();
        events->Subscribe(log.get(), &Log<E>::On);
        keep.push_back(log);
        return *log;
    }

    Transform TransformOf(Entity e) const { return entities->GetComponent<Transform>(e); }
    WorldTransform PlacementOf(Entity e) const { return entities->GetComponent<WorldTransform>(e); }

    std::unique_ptr<World> world;
    EntityManager* entities = nullptr;
    EventManager* events = nullptr;
    BuffManagerSystem* buffs = nullptr;
    CardDockSystem* dock = nullptr;
    ToolTipSystem* tips = nullptr;
    CardFeedbackSystem* feedback = nullptr;
    UsedCardAnimationSystem* used = nullptr;
    PauseMenuSystem* pause = nullptr;
    CardPulseSystem* pulse = nullptr;
    Engine::CardManager::CardManager* database = nullptr;
    std::vector<std::shared_ptr<void>> keep;
};

} // namespace cardui
