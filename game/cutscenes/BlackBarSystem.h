// Stages three sprites pinned to the game camera: a level's chapter title card
// (it fades in at once, paused or not; the level waits paused until a click
// after 3 s of game time dismisses it, announced with BlackBarEnd), the
// letterbox bars that slide in on CutsceneStart and out on CutsceneEnd, and the
// boss overlay that fades in and out on BossIntroStart. Everything but the
// card's fade moves with the time-scaled step.
#pragma once

#include "kv/core/Math.h"
#include "kv/core/MouseState.h"
#include "kv/ecs/ComponentSystem.h"
#include "kv/ecs/Entity.h"

#include <string>
#include <string_view>

struct SceneEvent;
struct CutsceneStart;
struct CutsceneEnd;
struct BossIntroStart;

class BlackBarSystem : public KV::ComponentSystem {
public:
    static constexpr const char* BarTexture = "Resources\\UI\\BlackTexture.png";
    static constexpr float BarRest = 1000.0f; // bars wait this far above and below the camera
    static constexpr float BarIn = 420.0f;    // and stop here when slid in
    static constexpr float BarSpeed = 500.0f; // units per second
    static constexpr float TitleWait = 3.0f;  // seconds before a click may dismiss the title
    static constexpr float OverlayHold = 4.0f;
    static constexpr float FadeRate = 0.5f; // alpha per second

    ~BlackBarSystem() override = default;

    void OnCreate(std::uint32_t capacity) override;
    void OnDestroy() override {}
    void OnUpdate() override;

    void OnSceneEvent(SceneEvent* event);
    void OnCutsceneEnd(CutsceneEnd* event);
    void OnCutsceneStart(CutsceneStart* event);
    void OnBossIntroStart(BossIntroStart* event);

    // The title card and overlay pictures of a level scene; empty for any
    // other path (the boss overlay is empty for the tutorial too).
    static std::string_view ChapterPicture(std::string_view scenePath);
    static std::string_view OverlayPicture(std::string_view scenePath);

    KV::MouseState previousMouse{};
    bool endRequested = false;
    bool titleShown = false;
    bool barsLeaving = false;
    bool barsEntering = false;
    bool overlayFadingOut = false;
    std::string scenePath;
    float titleTimer = TitleWait;
    float overlayTimer = OverlayHold;

private:
    enum Query : std::size_t { Cameras = 0, UpperBars, LowerBars, Titles, Overlays };

    // Creates the sprite and, when there is a camera, the request that pins it
    // to the first one; without a camera it stays where it was made.
    template <class... Tags>
    KV::Entity CreatePinned(const KV::KMFLOAT3& position, const KV::KMFLOAT3& scale, std::string_view texture,
                            float alpha);
    void FadeIn(Query query, float dt);
};
