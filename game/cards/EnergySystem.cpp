/*
 * Keeps the level's energy and draws it. It stays idle until a GameScene event; the first update
 * that finds a camera then builds the bar, six orbs attached to it and a counter, with bar and
 * counter attached to the camera. Each later update adds the frame's game time to the accrued
 * time, turns a full interval into a point, and redraws the full orbs, the counter and the one
 * filling orb. SpendEnergy lowers the energy and reshapes the orbs so the next update continues
 * from the same accrued time. Cutscene events pause accrual and hide the counter; ChangeScene
 * forgets the bar and the energy.
 */
#include "game/cards/EnergySystem.h"

#include "game/cards/EnergyBar.h"
#include "game/cards/EnergyBarInit.h"
#include "game/events/ChangeScene.h"
#include "game/events/CutsceneEnd.h"
#include "game/events/CutsceneStart.h"
#include "game/events/GameScene.h"

#include "kv/core/BoundedCopy.h"
#include "kv/core/GameClock.h"
#include "kv/ecs/Disabled.h"
#include "kv/ecs/EntityManager.h"
#include "kv/ecs/EventManager.h"
#include "kv/physics/AABB.h"
#include "kv/render/Camera.h"
#include "kv/render/DrawDepth.h"
#include "kv/render/Renderer.h"
#include "kv/text/Font.h"
#include "kv/transform/Attach.h"
#include "kv/transform/LocalToWorld.h"
#include "kv/transform/Transform.h"
#include "kv/transform/WorldTransform.h"

#include <algorithm>
#include <iostream>
#include <string>

using namespace KV;
using namespace KV::COMPONENT;

namespace {

// Orbs are 29 units square on a bar of 829 x 280, and scaled relative to it.
constexpr float OrbWidth = 0.034981906f;
constexpr float OrbFullHeight = 0.10357143f;
constexpr float OrbY = 110.0f;
constexpr float HalfOrb = 14.5f;

Renderer SpriteRenderer(const char* texture)
{
    return Renderer(texture, 1.0f, Renderer::DefaultVertexShader, Renderer::DefaultFragmentShader, "Sprite",
                    Renderer::Triangles, true);
}

} // namespace

void EnergySystem::OnCreate(std::uint32_t)
{
    entityManager->RegisterComponent<EnergyBarInit>();
    entityManager->RegisterComponent<EnergyBar>();

    if (eventManager != nullptr)
    {
        eventManager->Subscribe(this, &EnergySystem::OnGameScene);
        eventManager->Subscribe(this, &EnergySystem::OnChangeScene);
        eventManager->Subscribe(this, &EnergySystem::OnCutsceneEnd);
        eventManager->Subscribe(this, &EnergySystem::OnCutsceneStart);
    }
    // ResetState leaves inGame false, so nothing is drawn before the first GameScene event.
    ResetState();

    // In the order of the Query enumeration.
    queries.push_back(EntityQuery{With<EnergyBarInit>(), With<Transform>()});
    queries.push_back(EntityQuery{With<Camera>()});
    // ResetState never touches this flag, so a cutscene that spans a scene change keeps
    // regeneration paused until its CutsceneEnd.
    cutscenePaused = false;
}

void EnergySystem::ResetState()
{
    regenTime = 0.0f;
    energy = 0;
    // The handles are dropped here, not removed.
    barEntity = InvalidEntity;
    counterEntity = InvalidEntity;
    orbEntities.fill(InvalidEntity);
    barBuilt = false;
    inGame = false;
}

void EnergySystem::OnGameScene(::EVENT::GameScene*)
{
    ResetState();
    inGame = true;
}

void EnergySystem::OnChangeScene(::EVENT::ChangeScene*) { ResetState(); }

void EnergySystem::OnCutsceneEnd(CutsceneEnd*)
{
    // The checks let the handler run before the bar exists or after its counter is gone, and keep
    // a second end from removing the tag twice.
    if (entityManager->IsAlive(counterEntity) && entityManager->HasComponent<TAG::Disabled>(counterEntity))
        entityManager->RemoveComponent<TAG::Disabled>(counterEntity);
    cutscenePaused = false;
}

void EnergySystem::OnCutsceneStart(CutsceneStart*)
{
    if (entityManager->IsAlive(counterEntity) && !entityManager->HasComponent<TAG::Disabled>(counterEntity))
        entityManager->AddComponent(counterEntity, TAG::Disabled{});
    cutscenePaused = true;
}

void EnergySystem::BuildBar()
{
    const std::vector<Entity>& cameras = queries[Cameras].GetEntities();
    if (cameras.empty())
        return;
    const Entity camera = cameras.front();
    const float height = entityManager->GetComponent<Camera>(camera).Height;

    // With a camera 720 high, y = 140 - 360 - 35 = -255. The AABB half-extents 414.5 and 140 are
    // half of the bar's 829 × 280 scale.
    barEntity = entityManager->CreateEntity(
        Transform({0.0f, 140.0f - height * 0.5f - 35.0f, DrawDepth::Pinned(DrawDepth::EnergyBar)}, {0.0f, 0.0f, 0.0f}, {829.0f, 280.0f, 1.0f}),
        WorldTransform(), LocalToWorld(), SpriteRenderer(BarTexture), AABB(414.5f, 140.0f, {0.0f, 0.0f, 0.0f}),
        EnergyBar{});

    counterEntity = entityManager->CreateEntity(
        Transform({-112.0f, -332.0f, DrawDepth::Pinned(DrawDepth::EnergyCounter)}, {0.0f, 0.0f, 0.0f}, {0.4f, 0.4f, -1.0f}),
        Font(CounterFont, "0", KMFLOAT4{255.0f, 255.0f, 255.0f, 255.0f}));
    entityManager->CreateEntity(Attach(camera, counterEntity));

    for (std::size_t i = 0; i < orbEntities.size(); ++i)
    {
        // Orbs are spaced 32.9 apart from -61, so orb 5 sits at 103.5; each starts at zero height
        // and stays invisible until an update or a spend gives it one.
        orbEntities[i] = entityManager->CreateEntity(
            Transform({32.9f * static_cast<float>(i) - 61.0f, OrbY, 0.01f}, {0.0f, 0.0f, 0.0f}, {OrbWidth, 0.0f, 1.0f}),
            SpriteRenderer(OrbTexture));
        entityManager->CreateEntity(Attach(barEntity, orbEntities[i]));
    }
    entityManager->CreateEntity(Attach(camera, barEntity));
    barBuilt = true;
}

void EnergySystem::DestroyBar()
{
    regenTime = 0.0f;
    energy = 0;
    entityManager->RemoveEntity(barEntity);
    entityManager->RemoveEntity(counterEntity);
    for (const Entity orb : orbEntities)
        entityManager->RemoveEntity(orb);
}

void EnergySystem::ShowFullOrb(std::size_t i)
{
    const Entity orb = orbEntities[i];
    Transform transform = entityManager->GetComponent<Transform>(orb);
    transform.position.y = OrbY;
    transform.scale.y = OrbFullHeight;
    entityManager->GetComponent<Renderer>(orb).SetUniform("src", KMFLOAT4{0.0f, 0.0f, 1.0f, 1.0f});
    commands.SetComponent(orb, transform);
}

void EnergySystem::ShowFillingOrb(std::size_t i, float fraction)
{
    // The bottom edge stays where a full orb's bottom edge is.
    const Entity orb = orbEntities[i];
    Transform transform = entityManager->GetComponent<Transform>(orb);
    // With fraction 0.25, y = 110 - 0.75 × 14.5 = 99.125 and the height is a quarter of a full
    // orb, about 0.0259.
    transform.position.y = OrbY - (1.0f - fraction) * HalfOrb;
    transform.scale.y = fraction * OrbFullHeight;
    // The src uniform gets 1 - fraction and fraction where a full orb has 0 and 1.
    entityManager->GetComponent<Renderer>(orb).SetUniform("src", KMFLOAT4{0.0f, 1.0f - fraction, 1.0f, fraction});
    commands.SetComponent(orb, transform);
}

void EnergySystem::WriteCounter()
{
    // Before the bar is built the counter handle holds no Font, and the write is skipped.
    if (!entityManager->HasComponent<Font>(counterEntity))
        return;
    Font counter = entityManager->GetComponent<Font>(counterEntity);
    CopyBounded(counter.text, std::to_string(energy));
    entityManager->SetComponent(counterEntity, counter);
}

void EnergySystem::OnUpdate()
{
    if (!inGame)
        return;
    if (!barBuilt)
        BuildBar();
    // BuildBar returns without building while no camera exists; the next update tries again.
    if (!barBuilt)
        return;

    // One second per press: the key counts only when it was not held at the
    // last refresh of the previous list.
    KeyboardState keys = GetKeyboardSnapshot();
    // The press is checked before the cutscene pause, so seconds added during a cutscene wait in
    // regenTime until it ends.
    if (keys.IsKeyDown(AddTimeKey) && previousKeys.IsKeyUp(AddTimeKey))
        regenTime += 1.0f;

    if (cutscenePaused)
        return;

    // At the cap the accrued time is dropped, so a full bar does not bank progress toward the next
    // point.
    if (energy >= MaxEnergy)
    {
        energy = MaxEnergy;
        regenTime = 0.0f;
    }
    // Strictly greater, and at most one point per update.
    regenTime += static_cast<float>(GetDeltaTime());
    // With an interval of 1, 0.98 accrued plus a 0.05 frame gives 1.03: the point is added and
    // 0.03 carries over.
    if (regenTime > regenInterval)
    {
        regenTime -= regenInterval;
        energy += 1;
        // Every full orb from 0 to energy - 1 is redrawn, which covers the orb that was filling
        // until now.
        for (int i = 0; i < energy; ++i)
            ShowFullOrb(static_cast<std::size_t>(i));
        WriteCounter();
    }
    if (energy < MaxEnergy)
    {
        // The orb at index energy is the filling one; with 0.03 accrued it shows 3% of its height.
        // At the cap no orb is filling and this is skipped.
        ShowFillingOrb(static_cast<std::size_t>(energy), regenTime / regenInterval);
        previousKeys = std::move(keys);
    }
}

void EnergySystem::SpendEnergy(int n)
{
    // A bad amount is reported on standard output and clamped: spending 9 of 4 spends 4, and
    // spending -1 spends 0.
    if (n < 0 || n > energy)
    {
        std::cout << "EnergySystem: cannot spend " << n << " of " << energy << " energy; spending "
                  << std::clamp(n, 0, energy) << "\n";
        n = std::clamp(n, 0, energy);
    }
    // Energy can reach 6, one past the last orb index, so indices are clamped into 0..5.
    const auto orbAt = [](int index) { return static_cast<std::size_t>(std::clamp(index, 0, MaxEnergy - 1)); };
    // The height of the orb that was filling, or of orb 5 when the bar is full.
    const float keptHeight = entityManager->GetComponent<Transform>(orbEntities[orbAt(energy)]).scale.y;
    energy -= n;

    // The new last orb shows the old filling height until the next update
    // redraws it from the accrued time.
    const Entity last = orbEntities[orbAt(energy)];
    if (entityManager->HasComponent<Transform>(last))
    {
        Transform transform = entityManager->GetComponent<Transform>(last);
        transform.scale.y = keptHeight;
        commands.SetComponent(last, transform);
    }
    WriteCounter();
    // Every orb past the new last one gets zero height; an orb without a Transform, as before the
    // bar is built, is skipped.
    for (int k = energy + 1; k < MaxEnergy; ++k)
    {
        const Entity orb = orbEntities[static_cast<std::size_t>(k)];
        if (!entityManager->HasComponent<Transform>(orb))
            continue;
        Transform transform = entityManager->GetComponent<Transform>(orb);
        transform.scale.y = 0.0f;
        commands.SetComponent(orb, transform);
    }
}
