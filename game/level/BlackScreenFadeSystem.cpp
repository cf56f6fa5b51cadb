#include "game/level/BlackScreenFadeSystem.h"

#include "game/events/fadeDone.h"
#include "game/level/BlackFadeComponent.h"

#include "kv/core/GameClock.h"
#include "kv/ecs/ComponentType.h"
#include "kv/ecs/EntityManager.h"
#include "kv/ecs/EventManager.h"
#include "kv/gui/GuiButton.h"
#include "kv/gui/GuiWidget.h"
#include "kv/render/Camera.h"
#include "kv/render/Renderer.h"
#include "kv/transform/LocalToWorld.h"
#include "kv/transform/MathConversions.h"
#include "kv/transform/Transform.h"
#include "kv/transform/TransformMath.h"
#include "kv/transform/WorldTransform.h"

#include <cmath>
#include <iostream>

using namespace KV;
using namespace KV::COMPONENT;

namespace {

constexpr float kPanelSize = 2560.0f;
constexpr float kPanelDepth = 1.0f;
constexpr float kEndTolerance = 1e-9f;

} // namespace

void BlackScreenFadeSystem::OnCreate(std::uint32_t /*capacity*/)
{
    RegisterBlackFadeComponent(*entityManager);
    queries.clear();
    queries.push_back(EntityQuery{With<GuiWidget>(), With<Renderer>(), With<BlackFadeComponent>()});
    queries.push_back(EntityQuery{With<Camera>()});
}

void BlackScreenFadeSystem::FadeToBlack()
{
    toBlackPanels.push_back(StartFade(0.0f));
}

void BlackScreenFadeSystem::FadeFromBlack()
{
    fromBlackPanels.push_back(StartFade(1.0f));
}

Entity BlackScreenFadeSystem::StartFade(float startAlpha)
{
    RefreshQueries();
    float x = 0.0f;
    float y = 0.0f;
    const std::vector<Entity>& cameras = queries[CameraQuery].GetEntities();
    if (!cameras.empty()) {
        const Transform camera = entityManager->GetComponent<Transform>(cameras.front());
        x = camera.position.x;
        y = camera.position.y;
    }
    return CreatePanel(x, y, startAlpha);
}

void BlackScreenFadeSystem::KeepOnCamera(Entity panel)
{
    // The panel's margin round a 1920 x 1080 view is 320 units across: a
    // level's first cutscene pans the camera farther than that while the fade
    // that opens the level is still up. Centred again on the camera every
    // step, the panel covers the view wherever the camera goes.
    const std::vector<Entity>& cameras = queries[CameraQuery].GetEntities();
    if (cameras.empty() || !entityManager->HasComponent<Transform>(cameras.front()) ||
        !entityManager->HasComponent<Transform>(panel))
        return;
    const Transform camera = entityManager->GetComponent<Transform>(cameras.front());
    Transform transform = entityManager->GetComponent<Transform>(panel);
    if (transform.position.x == camera.position.x && transform.position.y == camera.position.y)
        return;
    transform.position.x = camera.position.x;
    transform.position.y = camera.position.y;
    entityManager->SetComponent<Transform>(panel, transform);
}

Entity BlackScreenFadeSystem::CreatePanel(float cameraX, float cameraY, float startAlpha)
{
    const Transform transform({cameraX, cameraY, kPanelDepth}, {0.0f, 0.0f, 0.0f}, {kPanelSize, kPanelSize, 0.0f});
    const GuiButton button;
    const GuiWidget widget(PanelName, PanelTexture, PanelTexture, PanelTexture, startAlpha);
    // The widget's alpha is the fade; the sprite itself stays invisible.
    const Renderer renderer(PanelTexture, 0.0f, "Resources\\Shaders\\PositionTexColorVertexShader.vs",
                            "Resources\\Shaders\\TexColorFragmentShader.fs", "Sprite", 4, true);
    // Placed as the transform system would place it, so the panel covers the
    // very next frame: left to that system it would be drawn only two steps
    // on, and a scene loaded within a step would show one frame unfaded.
    const WorldTransform placement(transform.position, transform.rotation, transform.scale);
    const LocalToWorld matrix(ToKm(ComposeLocalToWorld(ToGlm(transform.position), ToGlm(transform.rotation),
                                                       ToGlm(transform.scale))));
    return entityManager
        ->CreateEntity<Transform, WorldTransform, LocalToWorld, GuiButton, GuiWidget, Renderer, BlackFadeComponent>(
            transform, placement, matrix, button, widget, renderer, BlackFadeComponent{});
}

bool BlackScreenFadeSystem::IsPanel(Entity entity) const
{
    return entityManager->IsAlive(entity) && entityManager->HasComponent<BlackFadeComponent>(entity);
}

void BlackScreenFadeSystem::OnUpdate()
{
    // By index: a fadeDone handler may start fades (appending to either list)
    // and clear the world (killing every panel) inside a step.
    for (std::size_t i = 0; i < toBlackPanels.size();) {
        if (!IsPanel(toBlackPanels[i])) {
            toBlackPanels.erase(toBlackPanels.begin() + static_cast<std::ptrdiff_t>(i));
            continue;
        }
        KeepOnCamera(toBlackPanels[i]);
        StepToBlack(toBlackPanels[i]);
        ++i;
    }
    for (std::size_t i = 0; i < fromBlackPanels.size();) {
        if (!IsPanel(fromBlackPanels[i])) {
            fromBlackPanels.erase(fromBlackPanels.begin() + static_cast<std::ptrdiff_t>(i));
            continue;
        }
        KeepOnCamera(fromBlackPanels[i]);
        StepFromBlack(fromBlackPanels[i]);
        ++i;
    }
}

void BlackScreenFadeSystem::StepToBlack(Entity panel)
{
    GuiWidget widget = entityManager->GetComponent<GuiWidget>(panel);
    if (std::fabs(widget.alpha - 1.0f) < kEndTolerance || widget.alpha > 1.0f) {
        commands.RemoveEntity(panel);
        eventManager->Publish(EventManager::New<fadeDone>());
        return;
    }
    const float step = static_cast<float>(GetFixedTimeStep());
    widget.alpha = widget.alpha + 0.5f * step;
    entityManager->SetComponent<GuiWidget>(panel, widget);
    std::cout << widget.alpha << '\n';
}

void BlackScreenFadeSystem::StepFromBlack(Entity panel)
{
    GuiWidget widget = entityManager->GetComponent<GuiWidget>(panel);
    if (std::fabs(widget.alpha) < kEndTolerance || widget.alpha < 0.0f) {
        commands.RemoveEntity(panel);
        return;
    }
    const float step = static_cast<float>(GetFixedTimeStep());
    widget.alpha = widget.alpha - 0.5f * step;
    entityManager->SetComponent<GuiWidget>(panel, widget);
}
