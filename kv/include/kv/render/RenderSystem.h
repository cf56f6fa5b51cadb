// Draws every enabled Renderer of an entity with a WorldTransform, back to front
// by world z, with the current camera's view and projection. Each fixed step it
// resolves the Renderers that changed. It also gives a Renderer added without a
// uniform set a new one, and drops the set of a Renderer, or of an entity, that
// goes away (and of every Renderer when the world is cleared).
//
// Sources added with AddDepthSource (the texts) are drawn in the same pass, by
// the same depth: among sprites of equal depth a source's item comes last.
//
// A drawable system in update group 3 with priority 1: the first to draw in each
// camera pass. The pass changes no GL state but the bound program, vertex array
// and texture; blending, depth and culling are the application's.
#pragma once

#include "kv/ecs/ComponentSystem.h"
#include "kv/ecs/EntityEvents.h"

#include <vector>

namespace KV {

class DepthDrawSource;

class RenderSystem : public DrawableComponentSystem {
public:
    RenderSystem();
    ~RenderSystem() override = default;

    void OnCreate(std::uint32_t capacity) override;
    void OnUpdate() override;
    void OnRender() override;
    bool FingerprintFrame(Fingerprint& print) override;

    void OnEntityClearEvent(EVENT::EntityClearEvent* event);
    void OnEntityRemoveEvent(EVENT::EntityRemoveEvent* event);
    void OnComponentCreateEvent(EVENT::ComponentCreateEvent* event);
    void OnComponentRemoveEvent(EVENT::ComponentRemoveEvent* event);

    // Draws the source's items among the sprites from the next pass on; adding
    // one twice keeps one. The source must be removed before it goes.
    void AddDepthSource(DepthDrawSource* source);
    void RemoveDepthSource(DepthDrawSource* source);

    // Drawn in place of a Renderer whose texture could not be loaded.
    static constexpr const char* BlankTexture = "Resources\\KV\\Blank.png";

private:
    // The values a Renderer's draw uploads, whatever order the set keeps them in.
    static void FingerprintUniforms(Fingerprint& print, std::uint64_t uniformSetId);

    std::vector<DepthDrawSource*> depthSources;

    // Indices into the base's query list, in creation order.
    static constexpr std::size_t DrawQuery = 0;
    static constexpr std::size_t CameraQuery = 1;
    static constexpr std::size_t ClearQuery = 2;
};

} // namespace KV
