/*
 * Drives a level's chapter title card, the letterbox bars and the boss overlay as camera-pinned
 * sprites, which OnUpdate finds again each update through the queries built in OnCreate. A
 * SceneEvent for a known level pauses the game and creates the card and both bars off screen.
 * OnUpdate fades the card in, dismisses it on a click and publishes BlackBarEnd. CutsceneStart and
 * CutsceneEnd only flip barsEntering and barsLeaving, which OnUpdate turns into motion.
 * BossIntroStart creates the overlay and restarts its timer.
 */
#include "game/cutscenes/BlackBarSystem.h"

#include "game/cutscenes/BlackBarMarker.h"
#include "game/cutscenes/BlackBarMarkerDown.h"
#include "game/cutscenes/BlackBarMarkerUp.h"
#include "game/cutscenes/BossBGMarker.h"
#include "game/cutscenes/IntoBGMarker.h"
#include "game/cutscenes/RegisterComponentOnce.h"
#include "game/events/BlackBarEnd.h"
#include "game/events/BossIntroStart.h"
#include "game/events/CutsceneEnd.h"
#include "game/events/CutsceneStart.h"
#include "game/events/SceneEvent.h"
#include "game/events/SetPause.h"
#include "game/events/SetUnPause.h"

#include "kv/app/Input.h"
#include "kv/core/GameClock.h"
#include "kv/ecs/EventManager.h"
#include "kv/render/Camera.h"
#include "kv/render/DrawDepth.h"
#include "kv/render/Renderer.h"
#include "kv/transform/Attach.h"
#include "kv/transform/Transform.h"

#include <array>

using namespace KV;
using namespace KV::COMPONENT;

namespace {

constexpr std::uint64_t kLeftButton = 1;

// One level's scene path with its chapter card and boss overlay textures; an empty overlay means
// the level has none.
struct LevelPictures {
    std::string_view scene;
    std::string_view chapter;
    std::string_view overlay;
};

// The scene paths must equal the SceneEvent's path character for character, backslashes included,
// or FindLevel does not find them.
constexpr std::array<LevelPictures, 3> kLevels{{
    {"Resources\\Scenes\\Tutorial2.scene", "Resources\\UI\\ChapterScreen\\Chapter1.png", ""},
    {"Resources\\Scenes\\Level1.scene", "Resources\\UI\\ChapterScreen\\Chapter2.png",
     "Resources\\UI\\ChapterScreen\\NecromancerOverlay.dds"},
    {"Resources\\Scenes\\Level2.scene", "Resources\\UI\\ChapterScreen\\Chapter3.png",
     "Resources\\UI\\ChapterScreen\\ImpalerOverlay.dds"},
}};

// Linear search by exact string comparison; returns a pointer into kLevels, which lives for the
// whole program, or null for an unknown path.
const LevelPictures* FindLevel(std::string_view scenePath)
{
    for (const LevelPictures& level : kLevels)
        if (level.scene == scenePath)
            return &level;
    return nullptr;
}

} // namespace

std::string_view BlackBarSystem::ChapterPicture(std::string_view scenePath)
{
    const LevelPictures* level = FindLevel(scenePath);
    return level ? level->chapter : std::string_view{};
}

std::string_view BlackBarSystem::OverlayPicture(std::string_view scenePath)
{
    const LevelPictures* level = FindLevel(scenePath);
    // For Tutorial2 this returns the stored empty string, the same result as an unknown path, so a
    // caller cannot tell the two apart.
    return level ? level->overlay : std::string_view{};
}

void BlackBarSystem::OnCreate(std::uint32_t /*capacity*/)
{
    // Registered NotSaved, so these tagged sprites stay out of saved scenes and exist only when
    // the events below create them.
    RegisterComponentOnce<BlackBarMarker>(*entityManager, ComponentForm::NotSaved);
    RegisterComponentOnce<BlackBarMarkerUp>(*entityManager, ComponentForm::NotSaved);
    RegisterComponentOnce<BlackBarMarkerDown>(*entityManager, ComponentForm::NotSaved);
    RegisterComponentOnce<IntoBGMarker>(*entityManager, ComponentForm::NotSaved);
    RegisterComponentOnce<BossBGMarker>(*entityManager, ComponentForm::NotSaved);

    // The push order must match the Query enum (Cameras, UpperBars, LowerBars, Titles, Overlays),
    // because every use indexes queries by that enum.
    queries.clear();
    queries.push_back(EntityQuery{With<Camera>(), With<Transform>()});
    // The Without filters keep a sprite that carries both bar tags out of both bar queries, so no
    // bar is moved twice in one update.
    queries.push_back(EntityQuery{With<BlackBarMarker>(), With<BlackBarMarkerUp>(), With<Transform>(),
                                  Without<BlackBarMarkerDown>()});
    queries.push_back(EntityQuery{With<BlackBarMarker>(), With<BlackBarMarkerDown>(), With<Transform>(),
                                  Without<BlackBarMarkerUp>()});
    queries.push_back(EntityQuery{With<IntoBGMarker>(), With<Renderer>(), With<Transform>()});
    queries.push_back(EntityQuery{With<BossBGMarker>(), With<Renderer>(), With<Transform>()});

    eventManager->Subscribe(this, &BlackBarSystem::OnSceneEvent);
    eventManager->Subscribe(this, &BlackBarSystem::OnCutsceneEnd);
    eventManager->Subscribe(this, &BlackBarSystem::OnCutsceneStart);
    eventManager->Subscribe(this, &BlackBarSystem::OnBossIntroStart);
}

template <class... Tags>
Entity BlackBarSystem::CreatePinned(const KMFLOAT3& position, const KMFLOAT3& scale, std::string_view texture,
                                    float alpha)
{
    const Transform transform(position, {0.0f, 0.0f, 0.0f}, scale);
    const Renderer renderer(std::string(texture), alpha, Renderer::DefaultVertexShader,
                            Renderer::DefaultFragmentShader, "Sprite", Renderer::Triangles, true);
    const Entity sprite = entityManager->CreateEntity<Transform, Renderer, Tags...>(transform, renderer, Tags{}...);
    const std::vector<Entity>& cameras = queries[Cameras].GetEntities();
    if (!cameras.empty())
        entityManager->CreateEntity<Attach>(Attach(cameras.front(), sprite));
    return sprite;
}

void BlackBarSystem::OnSceneEvent(SceneEvent* event)
{
    // These are reset before the lookup, so an unknown scene also cancels a pending dismissal and
    // leaves no card counted as shown.
    endRequested = false;
    titleShown = false;
    scenePath = event->scenePath;
    const LevelPictures* level = FindLevel(scenePath);
    if (!level)
        return;

    // Each known level restarts the wait at TitleWait, which is 3 s of game time.
    titleTimer = TitleWait;
    // Brought up to date before CreatePinned reads the Cameras query, so pinning uses the cameras
    // present now rather than those of the last update.
    RefreshQueries();
    // Game time stays frozen until a fresh click in OnUpdate publishes SetUnPause.
    eventManager->Publish(EventManager::New<SetPause>());
    titleShown = true;
    // The title card and the bars lie over everything of the level but the
    // pause menu; the bars wait outside a 1920 x 1080 view.
    CreatePinned<IntoBGMarker>({0.0f, 0.0f, DrawDepth::Pinned(DrawDepth::ChapterCard)}, {1920.0f, 1080.0f, 1.0f}, level->chapter, 0.0f);
    // The upper bar starts at y = BarRest (1000), above the view. Entering moves it down to BarIn
    // (420), which takes (1000 - 420) / 500 = 1.16 s of game time.
    CreatePinned<BlackBarMarker, BlackBarMarkerUp>({0.0f, BarRest, DrawDepth::Pinned(DrawDepth::LetterboxBars)}, {2560.0f, 286.0f, 1.0f}, BarTexture, 1.0f);
    // The lower bar mirrors the upper one: it starts at -1000 and stops at -420.
    CreatePinned<BlackBarMarker, BlackBarMarkerDown>({0.0f, -BarRest, DrawDepth::Pinned(DrawDepth::LetterboxBars)}, {2560.0f, 286.0f, 1.0f}, BarTexture,
                                                     1.0f);
}

void BlackBarSystem::OnCutsceneEnd(CutsceneEnd*)
{
    // Leaving wins over a slide-in still under way: with both motions on, the
    // bars would stop half-way.
    barsLeaving = true;
    barsEntering = false;
}

void BlackBarSystem::OnCutsceneStart(CutsceneStart*)
{
    // Cancels a slide-out still under way, so the bars turn back from wherever they are.
    barsEntering = true;
    barsLeaving = false;
}

void BlackBarSystem::OnBossIntroStart(BossIntroStart*)
{
    RefreshQueries();
    // Clearing the flag lets a new overlay fade in again. The timer restarts at OverlayHold, 4 s
    // of game time, even when no overlay is made.
    overlayFadingOut = false;
    overlayTimer = OverlayHold;
    // Before any SceneEvent, scenePath is empty and no overlay is found; the same happens for the
    // tutorial.
    const std::string_view overlay = OverlayPicture(scenePath);
    if (!overlay.empty())
        CreatePinned<BossBGMarker>({0.0f, 0.0f, DrawDepth::Pinned(DrawDepth::BossOverlay)}, {1920.0f, 1080.0f, 1.0f}, overlay, 0.0f);
}

// Raises each sprite's alpha by FadeRate × dt while it is below 1. At FadeRate 0.5 with a 1/60 s
// step, a sprite goes from 0 to opaque in 120 calls, or 2 s.
void BlackBarSystem::FadeIn(Query query, float dt)
{
    for (const Entity sprite : queries[query].GetEntities()) {
        Renderer renderer = entityManager->GetComponent<Renderer>(sprite);
        if (renderer.alpha < 1.0f)
            renderer.SetAlpha(renderer.alpha + FadeRate * dt);
        // renderer is a local copy, so the new alpha takes effect only once it is written back.
        entityManager->SetComponent<Renderer>(sprite, renderer);
    }
}

void BlackBarSystem::OnUpdate()
{
    // dt is the time-scaled step, which stays 0 while the card's pause holds.
    const float dt = static_cast<float>(GetDeltaTime());
    const MouseState mouse = GetMouseSnapshot();

    // The title card: a fresh press, once its wait is over.
    const bool freshPress = mouse.IsButtonDown(kLeftButton) && !previousMouse.IsButtonDown(kLeftButton);
    // The card's wait runs on game time, which the card's own pause holds at 0.
    // A click on the fade panel releases that pause; a click after the fade has
    // gone must release it too, or the level would wait for ever.
    if (titleShown && titleTimer > 0.0f && freshPress)
        eventManager->Publish(EventManager::New<SetUnPause>());
    // The timer may go below 0; later tests look only at its sign.
    if (titleShown)
        titleTimer -= dt;
    // A card needs a click once its wait is over. For example, a click at 1 s unpauses the game,
    // the timer then runs down, and a later click at or below 0 dismisses the card.
    if (titleTimer <= 0.0f && freshPress && titleShown) {
        endRequested = true;
        titleShown = false;
    }
    // The card fades in with the fixed step, not the game time: the card's
    // own pause holds game time at 0, and a card fading with it would leave
    // the level on a bare screen until the first click.
    FadeIn(Titles, static_cast<float>(GetFixedTimeStep()));

    // The boss overlay: in, hold until its time is up, out.
    if (!overlayFadingOut) {
        // Each overlay fades in first. overlayFadingOut is set only on an update when the alpha is
        // already 1 and overlayTimer has gone below 0.
        for (const Entity overlay : queries[Overlays].GetEntities()) {
            Renderer renderer = entityManager->GetComponent<Renderer>(overlay);
            if (renderer.alpha < 1.0f)
                renderer.SetAlpha(renderer.alpha + FadeRate * dt);
            else if (overlayTimer < 0.0f)
                overlayFadingOut = true;
            entityManager->SetComponent<Renderer>(overlay, renderer);
        }
        // Counts down even when no overlay exists, so a fade-in that finishes late switches to
        // fading out at once.
        overlayTimer -= dt;
    }
    // This is not an else, so the update that sets the flag also takes the first fade-out step.
    if (overlayFadingOut) {
        for (const Entity overlay : queries[Overlays].GetEntities()) {
            Renderer renderer = entityManager->GetComponent<Renderer>(overlay);
            // The fade stops at or below 0; the overlay is removed only when the bars leave.
            if (renderer.alpha > 0.0f)
                renderer.SetAlpha(renderer.alpha - FadeRate * dt);
            entityManager->SetComponent<Renderer>(overlay, renderer);
        }
    }

    if (endRequested) {
        // Removal goes through commands rather than the entity manager, so the entity list being
        // walked is not changed inside the loop.
        for (const Entity title : queries[Titles].GetEntities())
            commands.RemoveEntity(title);
        endRequested = false;
        // endRequested is cleared first, so BlackBarEnd is published once per dismissal.
        eventManager->Publish(EventManager::New<BlackBarEnd>());
    }

    if (barsLeaving) {
        std::vector<Transform> upper = queries[UpperBars].GetComponents<Transform>();
        std::vector<Transform> lower = queries[LowerBars].GetComponents<Transform>();
        // A side counts as out once any of its bars passes its rest position. Leaving ends only
        // when both sides are out: from 420, the upper bar passes 1000 after 1.16 s at 500
        // units/s.
        bool upperOut = false;
        bool lowerOut = false;
        for (Transform& bar : upper) {
            bar.position.y += BarSpeed * dt;
            upperOut = upperOut || bar.position.y > BarRest;
        }
        for (Transform& bar : lower) {
            bar.position.y -= BarSpeed * dt;
            lowerOut = lowerOut || bar.position.y < -BarRest;
        }
        // Each vector returns to the query it came from, so element order matches the entities.
        queries[UpperBars].SetComponents(upper);
        queries[LowerBars].SetComponents(lower);
        // Every boss overlay is removed on each leaving update, whatever its fade state.
        for (const Entity overlay : queries[Overlays].GetEntities())
            commands.RemoveEntity(overlay);
        if (upperOut && lowerOut)
            barsLeaving = false;
    }

    if (barsEntering) {
        std::vector<Transform> upper = queries[UpperBars].GetComponents<Transform>();
        std::vector<Transform> lower = queries[LowerBars].GetComponents<Transform>();
        bool upperIn = false;
        bool lowerIn = false;
        for (Transform& bar : upper) {
            bar.position.y -= BarSpeed * dt;
            // Entering clamps each bar at BarIn, so the bars stop exactly at 420 and -420 rather
            // than overshooting.
            if (bar.position.y <= BarIn) {
                bar.position.y = BarIn;
                upperIn = true;
            }
        }
        for (Transform& bar : lower) {
            bar.position.y += BarSpeed * dt;
            if (bar.position.y >= -BarIn) {
                bar.position.y = -BarIn;
                lowerIn = true;
            }
        }
        queries[UpperBars].SetComponents(upper);
        queries[LowerBars].SetComponents(lower);
        if (upperIn && lowerIn)
            barsEntering = false;
    }

    // Stored last, so the fresh-press test on the next update compares against this update's
    // buttons.
    previousMouse = mouse;
}
