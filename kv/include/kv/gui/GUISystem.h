// Brings the widgets to life. In the second draw pass of every camera it draws
// each enabled GuiWidget as a textured "Sprite" quad (lowest world z first,
// equal depths in query order), tests it against the mouse through the camera
// being drawn, picks its texture by state and publishes the button events.
//
// Its hit test is its own: a widget is the rectangle of its WorldTransform
// position and scale, borders included, rotation ignored. Every widget under
// the mouse is handled; none hides another.
//
// A fresh press is the left button down now and up at the previous pass; the
// previous mouse is one value for all cameras, stored at the end of every pass.
// Button and check-box state changes are queued and take effect after the pass,
// so every read within a pass sees the state from before it; the events go out
// at once. While the system is disabled the widgets are still drawn with their
// state textures, but nothing is published and nothing changes.
//
// The whole frame of widgets is drawn first; the handlers run after it. A
// handler may clear the world (a menu changing scene on a click): the pass
// then stops at once, so the widgets that went are neither read, told about
// nor queued for, and the mouse state is still stored; the world ends that
// frame unpresented (World::Draw).
//
// A drawable system in update group 3 with priority 1.
#pragma once

#include "kv/ecs/ComponentSystem.h"
#include "kv/core/MouseState.h"
#include "kv/ecs/EntityEvents.h"

#include <cstdint>
#include <string_view>

namespace KV {

class ShaderProgram;

class GUISystem : public DrawableComponentSystem {
public:
    GUISystem() = default;
    ~GUISystem() override = default;

    void OnCreate(std::uint32_t capacity) override;
    void OnUpdate() override {}
    void OnRender() override {}
    void OnPostRender() override;
    bool FingerprintFrame(Fingerprint& print) override;

    void OnEntityClearEvent(EVENT::EntityClearEvent* event);

    const MouseState& GetPreviousMouse() const { return previousMouse; }

    static constexpr const char* VertexShader = "Resources\\Shaders\\PositionTexColorVertexShader.vs";
    static constexpr const char* FragmentShader = "Resources\\Shaders\\TexColorFragmentShader.fs";
    // Drawn when a widget's texture does not load.
    static constexpr const char* BlankTexture = "Resources\\KV\\Blank.png";

private:
    static constexpr std::size_t WidgetQuery = 0;
    static constexpr std::size_t CameraQuery = 1;

    // Publishes the event; false when a handler cleared the world meanwhile.
    template <class E>
    bool Publish(std::string_view name);
    // The GL id of the blank texture; 0 (reported once) when it does not load.
    std::uint32_t BlankTextureId();

    ShaderProgram* program = nullptr; // null without GL: nothing is drawn
    MouseState previousMouse;
    std::uint64_t clears = 0; // world clears seen, to notice one during a publish
    bool blankMissingReported = false;
};

} // namespace KV
