// One update of card play while a card is aimed: the picking system's press
// event makes the card controller rebuild its target arrow (here 30 sprites,
// each removed and made anew with its creation events) and clear the terrain
// preview, then the controller's own update walks the cards in play.
#include "game/cards/CardManager.h"
#include "game/cards/CharacterController.h"
#include "game/cards/EnergySystem.h"
#include "game/events/ChangeScene.h"
#include "game/events/GameScene.h"
#include "game/level/ShadowTerrainSystem.h"
#include "game/menus/PauseMenuSystem.h"

#include "kv/app/GLContext.h"
#include "kv/app/Input.h"
#include "kv/app/Window.h"
#include "kv/app/World.h"
#include "kv/board/BoardSystem.h"
#include "kv/board/PathfindingSystem.h"
#include "kv/core/GameClock.h"
#include "kv/ecs/EntityManager.h"
#include "kv/ecs/EventManager.h"
#include "kv/gui/PickingEvents.h"
#include "kv/physics/PhysicsSystem.h"
#include "kv/render/Camera.h"
#include "kv/render/CameraSystem.h"
#include "kv/render/RenderSystem.h"
#include "kv/render/Renderer.h"
#include "kv/render/ResourceManager.h"
#include "kv/render/ScreenToWorld.h"
#include "kv/sprite/SpriteSheetSystem.h"
#include "kv/text/FontSystem.h"
#include "kv/transform/LocalToWorld.h"
#include "kv/transform/Transform.h"
#include "kv/transform/TransformSystem.h"
#include "kv/transform/WorldTransform.h"

#include <benchmark/benchmark.h>

#include <vector>

namespace {

using namespace KV;
using namespace KV::COMPONENT;

// Builds a world with the card game's systems, loads Level1 through a scene event, finds the
// hypnosis card, moves it into place and presses it to build its arrow, and only then times one
// press event and one controller update per iteration.
void AimingUpdate(benchmark::State& state)
{
    Window window;
    GLContext context;
    context.SetHandle(window.GetHandle());
    // Without a context the run is skipped before the inner scope, so no world or scene is ever
    // built.
    if (!context.Create()) {
        state.SkipWithError("no OpenGL 3.3 context");
        return;
    }
    // The quad lives in the resource manager singleton, which outlives the world and is shut down
    // only after the world's scope closes.
    ResourceManager::Instance().CreateSpriteQuad("Sprite", 0.5f, 0.5f);
    SetTimeScale(1.0);
    // The reported 1920 x 1080 viewport matches the camera's size, so the pointer at x = 960 + 820
    // is 820 pixels right of the screen centre; the reader is reset once the world is gone.
    SetViewportReader([] { return KMFLOAT4{0.0f, 0.0f, 1920.0f, 1080.0f}; });
    {
        // The world lives in this inner scope so it is destroyed before the viewport reader is
        // reset and the resources shut down.
        World world(&context);
        EntityManager& entities = *world.GetSystem<EntityManager>();
        EventManager& events = *world.GetSystem<EventManager>();
        world.AddSystem<TransformSystem>();
        world.AddSystem<CameraSystem>();
        world.AddSystem<RenderSystem>();
        world.AddSystem<FontSystem>();
        world.AddSystem<SpriteSheetSystem>();
        world.AddSystem<PhysicsSystem>();
        world.AddSystem<PathfindingSystem>();
        world.AddSystem<BoardSystem>();
        world.AddSystem<EnergySystem>();
        world.AddSystem<ShadowTerrainSystem>();
        world.AddSystem<PauseMenuSystem>();
        // Both pointers are kept: the card manager to tell which entity is the hypnosis card, the
        // controller to update it directly and to read its arrow.
        auto* cards = world.AddSystem<Engine::CardManager::CardManager>();
        auto* controller = world.AddSystem<Editor::Card::CharacterController>();

        // This camera is passed in every press event as the one that did the picking.
        const Entity camera = entities.CreateEntity(
            Transform({0, 0, 0}, {0, 0, 0}, {1, 1, 1}), WorldTransform(), LocalToWorld(),
            Camera({0, 0, 0}, Camera::Orthographic, true, 0, {0, 0, 1, 1}, -1.0f, 1.0f, 90.0f, 1920.0f, 1080.0f));
        // The scene is loaded when this event is handled, so the step below must run before any
        // card can be found.
        events.Publish(EventManager::New<::EVENT::GameScene>("Resources\\Scenes\\Level1.scene"));
        world.UpdateStep();

        // Stays InvalidEntity if no enabled entity is the hypnosis card; with several, the last
        // one found is used.
        Entity card = InvalidEntity;
        EntityQuery query({MakeComponentType<Renderer>(), MakeComponentType<Transform>()});
        entities.RefreshQuery(query);
        for (const Entity e : query.GetEntities())
            if (entities.GetComponent<Renderer>(e).enabled &&
                cards->GetCardByEntity(e).kind == Editor::Card::HYPNOSIS)
                card = e;
        // The transform is copied, moved and written back; the step after it runs the systems with
        // the card at its new place.
        Transform placed = entities.GetComponent<Transform>(card);
        placed.position = {0.0f, -445.0f, 0.0f};
        entities.SetComponent(card, placed);
        world.UpdateStep();

        // The pointer at the world point (820, 0): about 29 dots and the head.
        SetMousePosition(960 + 820, 540);
        // The button stays held for the whole run and is released only after the timed loop.
        SetMouseButtons(1);
        const std::vector<Entity> pressed{card};
        events.Publish(EventManager::New<KV::EVENT::OnEntitiesPressEvent>(pressed, camera));
        events.Publish(EventManager::New<KV::EVENT::OnEntitiesPressEvent>(pressed, camera));
        // Two presses come before this check, which needs exactly one arrow line of 30 sprites; a
        // skipped run does no timed iterations.
        if (controller->GetArrowLines().size() != 1 || controller->GetArrowLines().front().GetSprites().size() != 30)
            state.SkipWithError("the arrow was not built with 30 sprites");

        // Every iteration publishes the same press with the pointer unmoved, so each one rebuilds
        // an arrow of the same size.
        for (auto _ : state) {
            events.Publish(EventManager::New<KV::EVENT::OnEntitiesPressEvent>(pressed, camera));
            controller->Update();
        }
        // Reported after the run to show the arrow still held its sprite count at the end.
        state.counters["sprites"] = static_cast<double>(controller->GetArrowLines().front().GetSprites().size());
        // The input state is global, so the button is released before the next benchmark in the
        // program.
        SetMouseButtons(0);
        world.Clear();
    }
    SetViewportReader({});
    ResourceManager::Instance().Shutdown();
}

} // namespace

// No fixed iteration count: the library picks it.
BENCHMARK(AimingUpdate)->Unit(benchmark::kMicrosecond);
