/*
 * Builds, scales and removes the boss HUD in response to boss events. OnBossStart hangs three
 * sprites under the first camera through Attach request entities: a frame, the health bar and the
 * boss's title. All three carry BossUITag, and the bar and title also carry BossHealthTag. Each
 * update sets the width of the first entity of the bar query from the first boss's health.
 * OnBossEnd removes every BossUITag entity that has a Transform.
 */
#include "game/level/BossHudSystem.h"

#include "game/events/OnBossEnd.h"
#include "game/events/OnBossStart.h"
#include "game/level/BossHealthTag.h"
#include "game/level/BossTag.h"
#include "game/level/BossUITag.h"

#include "kv/board/Stats.h"
#include "kv/ecs/ComponentType.h"
#include "kv/ecs/EntityManager.h"
#include "kv/ecs/EventManager.h"
#include "kv/render/Camera.h"
#include "kv/render/DrawDepth.h"
#include "kv/render/Renderer.h"
#include "kv/transform/Attach.h"
#include "kv/transform/LocalToWorld.h"
#include "kv/transform/Transform.h"
#include "kv/transform/WorldTransform.h"

#include <string>
#include <vector>

using namespace KV;
using namespace KV::COMPONENT;

namespace {

// Every HUD sprite shares these renderer settings and differs only by texture; the 1.0f is the
// value the black fade panel sets to 0 to keep its own sprite invisible.
Renderer Sprite(const char* texture)
{
    return Renderer(texture, 1.0f, Renderer::DefaultVertexShader, Renderer::DefaultFragmentShader, "Sprite",
                    Renderer::Triangles, true);
}

} // namespace

void BossHudSystem::OnCreate(std::uint32_t)
{
    entityManager->RegisterComponent<BossTag>(ComponentForm::NotSaved);
    entityManager->RegisterComponent<BossHealthTag>(ComponentForm::NotSaved);
    entityManager->RegisterComponent<BossUITag>(ComponentForm::NotSaved);
    // The queries must be pushed in the order of the Query enum: BossQuery 0, BarQuery 1,
    // CameraQuery 2, HudQuery 3.
    queries.push_back(EntityQuery{With<Stats>(), With<BossTag>()});
    queries.push_back(EntityQuery{With<Transform>(), With<BossHealthTag>()});
    queries.push_back(EntityQuery{With<Camera>()});
    queries.push_back(EntityQuery{With<Transform>(), With<BossUITag>()});
    // Without an event manager the system never hears boss events, and the HUD is built or removed
    // only by direct calls to CreateHud and DestroyHud.
    if (eventManager != nullptr) {
        eventManager->Subscribe(this, &BossHudSystem::OnBossStart);
        eventManager->Subscribe(this, &BossHudSystem::OnBossEnd);
    }
}

void BossHudSystem::OnBossStart(::OnBossStart*) { CreateHud(); }

void BossHudSystem::OnBossEnd(::OnBossEnd*) { DestroyHud(); }

void BossHudSystem::CreateHud()
{
    RefreshQueries();
    // Copies are taken, so the entities created below do not change the lists being read.
    const std::vector<Entity> cameras = queries[CameraQuery].GetEntities();
    const std::vector<BossTag> bosses = queries[BossQuery].GetComponents<BossTag>();
    // With no camera nothing is built, but pending commands are still flushed before returning.
    if (cameras.empty()) {
        FlushCommands();
        return;
    }
    const Entity camera = cameras.front();

    // The frame has the bar's place and size but sits a thousandth of a depth unit off the bar's
    // depth, so the two never share one depth.
    const Entity frame = entityManager->CreateEntity(
        Transform({0.0f, 498.0f, DrawDepth::Pinned(DrawDepth::BossBar) - 0.001f}, {0.0f, 0.0f, 0.0f}, {kBarWidth, 80.0f, 1.0f}), WorldTransform(),
        LocalToWorld(), Sprite("Resources\\Textures\\HUD\\BossHealthBack.png"), BossUITag());
    // Parenting is asked for by a separate entity holding Attach(camera, child), one per sprite,
    // which keeps the HUD with the camera.
    entityManager->CreateEntity(Attach(camera, frame));

    const Entity bar = entityManager->CreateEntity(
        Transform({0.0f, 498.0f, DrawDepth::Pinned(DrawDepth::BossBar)}, {1.5707964f, 0.0f, 0.0f}, {kBarWidth, 80.0f, 1.0f}), WorldTransform(),
        LocalToWorld(), Sprite("Resources\\Textures\\HUD\\BossHealth.png"), BossHealthTag(), BossUITag());
    entityManager->CreateEntity(Attach(camera, bar));

    // With no BossTag entity the name is "Boss". Only the exact name "Deviriz" picks the
    // necromancer title, 551.2 wide; every other name gets the impaler title, 704.8 wide.
    const std::string name = bosses.empty() ? std::string("Boss") : std::string(bosses.front().Name());
    const bool deviriz = name == kDevirizName;
    const Entity title = entityManager->CreateEntity(
        Transform({0.0f, 412.0f, DrawDepth::Pinned(DrawDepth::BossBar)}, {0.0f, 0.0f, 0.0f},
                  deviriz ? KMFLOAT3{551.2f, 92.8f, 1.0f} : KMFLOAT3{704.8f, 92.8f, 1.0f}),
        WorldTransform(), LocalToWorld(),
        Sprite(deviriz ? "Resources\\UI\\ChapterScreen\\NecromancerTitle.dds"
                       : "Resources\\UI\\ChapterScreen\\ImpalerTitle.dds"),
        BossHealthTag(), BossUITag());
    entityManager->CreateEntity(Attach(camera, title));

    FlushCommands();
}

void BossHudSystem::DestroyHud()
{
    RefreshQueries();
    // Frame, bar and title all carry BossUITag, so this removes the whole HUD; the list is copied
    // before any entity is removed.
    const std::vector<Entity> hud = queries[HudQuery].GetEntities();
    for (const Entity entity : hud)
        entityManager->RemoveEntity(entity);
    FlushCommands();
}

void BossHudSystem::OnUpdate()
{
    EntityQuery& bars = queries[BarQuery];
    const std::vector<Stats> bosses = queries[BossQuery].GetComponents<Stats>();
    std::vector<Transform> transforms = bars.GetComponents<Transform>();
    // No living boss with Stats, or no bar yet, leaves everything as it is.
    if (bosses.empty() || transforms.empty())
        return;
    const Stats& boss = bosses.front();
    // The spawner gives every boss a positive BaseHealth; any other shows an empty bar.
    const float ratio = boss.BaseHealth > 0.0f ? boss.CurrentHealth / boss.BaseHealth : 0.0f;
    // Example: 300 of 1200 health gives a ratio of 0.25 and a bar 453 units wide. The title also
    // carries BossHealthTag, and only the front entity of the bar query is written.
    transforms.front().scale.x = ratio * kBarWidth;
    bars.SetComponents(transforms);
}
