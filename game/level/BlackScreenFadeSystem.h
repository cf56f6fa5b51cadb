// Covers the view with a black "BlkFades" panel that grows opaque (a fade to
// black, which ends by publishing fadeDone) or transparent (a fade from black,
// which ends by removing the panel). Fades advance with the plain fixed step, so
// they finish while the game is paused; each takes 122 steps. A panel follows
// the first camera: each step centres it there again.
#pragma once

#include "kv/ecs/ComponentSystem.h"
#include "kv/ecs/Entity.h"

#include <vector>

class BlackScreenFadeSystem : public KV::ComponentSystem {
public:
    static constexpr const char* PanelName = "BlkFades";
    static constexpr const char* PanelTexture = "Resources\\UI\\BlackTexture.png";

    ~BlackScreenFadeSystem() override = default;

    void OnCreate(std::uint32_t capacity) override;
    void OnUpdate() override;

    // Each call makes a panel of its own, centred on the first camera (the
    // origin when there is none); it takes its first step at the next update.
    void FadeToBlack();
    void FadeFromBlack();

    KV::Entity CreatePanel(float cameraX, float cameraY, float startAlpha);

    const std::vector<KV::Entity>& GetToBlackPanels() const { return toBlackPanels; }
    const std::vector<KV::Entity>& GetFromBlackPanels() const { return fromBlackPanels; }

private:
    enum Query : std::size_t { PanelQuery = 0, CameraQuery = 1 };

    KV::Entity StartFade(float startAlpha);
    void KeepOnCamera(KV::Entity panel);
    // False when the entry no longer names one of our panels (gone, or an id the
    // next scene's entity has taken): the walk then drops it.
    bool IsPanel(KV::Entity entity) const;
    void StepToBlack(KV::Entity panel);
    void StepFromBlack(KV::Entity panel);

    std::vector<KV::Entity> toBlackPanels;
    std::vector<KV::Entity> fromBlackPanels;
};
