#include "game/menus/LoadingScreen.h"

#include "game/menus/CursorSystem.h"
#include "game/menus/OverworldSystem.h"

#include "kv/app/World.h"
#include "kv/core/GameClock.h"
#include "kv/ecs/EntityManager.h"
#include "kv/ecs/WorldCore.h"
#include "kv/render/Camera.h"
#include "kv/render/Renderer.h"
#include "kv/transform/LocalToWorld.h"
#include "kv/transform/Transform.h"
#include "kv/transform/WorldTransform.h"

#include <vector>

using namespace KV;
using namespace KV::COMPONENT;

namespace LoadingScreen {

namespace {

Renderer Sprite(const char* texture)
{
    return Renderer(texture, 1.0f, "Resources\\Shaders\\PositionTexColorVertexShader.vs",
                    "Resources\\Shaders\\TexColorFragmentShader.fs", "Sprite", 4, true);
}

} // namespace

void ShowWhile(WorldCore& world, const std::function<void()>& work)
{
    world.Clear();

    EntityManager& entities = *world.GetSystem<EntityManager>();
    const Entity camera = entities.CreateEntity<Transform, WorldTransform, LocalToWorld, Camera>(
        Transform({0.0f, 0.0f, -1.0f}, {0.0f, 0.0f, 0.0f}, {1.0f, 1.0f, 1.0f}), WorldTransform(), LocalToWorld(),
        Camera({1.0f, 0.0f, 0.0f}, Camera::Orthographic, false, 0, {0.0f, 0.0f, 1.0f, 1.0f}, -1.0f, 1.0f, 90.0f,
               1920.0f, 1080.0f));
    const Entity background = entities.CreateEntity<Transform, WorldTransform, LocalToWorld, Renderer>(
        Transform({0.0f, 0.0f, 0.0f}, {0.0f, 0.0f, 0.0f}, {1920.0f, 1080.0f, 0.01f}), WorldTransform(),
        LocalToWorld(), Sprite(kBackground));
    const Entity picture = entities.CreateEntity<Transform, WorldTransform, LocalToWorld, Renderer>(
        Transform({kPictureX, kPictureY, 0.0f}, {0.0f, 0.0f, 0.0f}, {563.0f, 109.0f, 0.01f}), WorldTransform(),
        LocalToWorld(), Sprite(kPicture));

    // The frame shows the loading screen alone. While the cursor is off its
    // update makes no cursor entity in the emptied world; while the overworld
    // is off its update builds no chapter pictures and nodes there (asked for
    // by the request now being loaded), which the GUI would draw over the
    // loading screen and leave on the display for the whole load: the map is
    // built in the first update after the overworld scene is in.
    std::vector<ComponentSystemBase*> heldBack;
    for (ComponentSystemBase* system :
         {static_cast<ComponentSystemBase*>(world.GetSystem<CursorSystem>()),
          static_cast<ComponentSystemBase*>(world.GetSystem<OverworldSystem>())})
        if (system && system->IsEnabled()) {
            system->Disable();
            heldBack.push_back(system);
        }
    // The loading picture is placed by an update step (its transforms are composed
    // there); the pass that delivered this request may have counted no whole step.
    if (GetStepCount() > 0)
        world.Update();
    else
        world.UpdateStep();
    // Only the full world draws; a bare world core (tools, tests) has no frame to present.
    if (auto* drawing = dynamic_cast<World*>(&world))
        drawing->Draw();
    for (ComponentSystemBase* system : heldBack)
        system->Enable();

    SetTimeScale(1.0);
    work();

    entities.RemoveEntity(background);
    entities.RemoveEntity(picture);
    entities.RemoveEntity(camera);
}

} // namespace LoadingScreen
