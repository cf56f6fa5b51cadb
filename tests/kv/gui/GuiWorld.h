// A world with the engine's drawing systems over the test window: transforms,
// cameras, sprites, widgets and picking, an event log, and a probe drawn last
// in every camera pass that reads back one pixel. One camera at the origin
// whose view is the client area, so one pixel is one world unit and the window
// centre is world (0, 0). Widget textures are flat colours: normal red, hover
// green, active blue.
#pragma once

#include "EventLog.h"

#include "kv/app/Input.h"
#include "kv/app/World.h"
#include "kv/gui/GUISystem.h"
#include "kv/gui/GuiButton.h"
#include "kv/gui/GuiCheckBox.h"
#include "kv/gui/GuiWidget.h"
#include "kv/gui/PickingSystem.h"
#include "kv/physics/AABB.h"
#include "kv/transform/LocalToWorld.h"
#include "kv/transform/Transform.h"
#include "kv/transform/TransformSystem.h"
#include "kv/transform/WorldTransform.h"
#include "kv/render/Camera.h"
#include "kv/render/CameraSystem.h"
#include "kv/render/GLTestContext.h"
#include "kv/render/RenderSystem.h"
#include "kv/render/TestImages.h"

#include "platform/MessageIds.h"

#include <GL/glew.h>

#include <array>
#include <memory>
#include <string>

namespace guitest {

using Rgb = std::array<int, 3>;
inline constexpr Rgb Red{255, 0, 0};
inline constexpr Rgb Green{0, 255, 0};
inline constexpr Rgb Blue{0, 0, 255};
inline constexpr Rgb White{255, 255, 255};

// Reads the pixel at a world point of the centred camera in each second pass.
class PixelProbe : public KV::DrawableComponentSystem {
public:
    void OnCreate(std::uint32_t) override { priority = 0; }
    void OnUpdate() override {}
    void OnRender() override {}
    void OnPostRender() override {
        GLint viewport[4] = {};
        glGetIntegerv(GL_VIEWPORT, viewport);
        std::array<std::uint8_t, 4> rgba{};
        glPixelStorei(GL_PACK_ALIGNMENT, 1);
        glReadPixels(viewport[0] + viewport[2] / 2 + x, viewport[1] + viewport[3] / 2 + y, 1, 1, GL_RGBA,
                     GL_UNSIGNED_BYTE, rgba.data());
        pixel = {rgba[0], rgba[1], rgba[2]};
        ++passes;
    }

    int x = 0;
    int y = 0;
    Rgb pixel{-1, -1, -1};
    int passes = 0;
};

class GuiWorldTest : public KV::test::GLTest {
protected:
    static void SetUpTestSuite() {
        GLTest::SetUpTestSuite();
        KV::ResourceManager::Instance().CreateSpriteQuad("Sprite", 0.5f, 0.5f);
        KV::ResourceManager::Instance().CreatePlaneQuad("Plane", 0.5f, 0.5f);
    }

    void SetUp() override {
        GLTest::SetUp();
        KV::SetMouseButtons(0);
        KV::SetMousePosition(0, 0);
        width = context->GetClientWidth();
        height = context->GetClientHeight();
        world = std::make_unique<KV::World>(context.get());
        entities = world->GetSystem<KV::EntityManager>();
        entities->RegisterComponent<KV::COMPONENT::AABB>();
        world->AddSystem<KV::TransformSystem>();
        world->AddSystem<KV::CameraSystem>();
        world->AddSystem<KV::RenderSystem>();
        gui = world->AddSystem<KV::GUISystem>();
        picking = world->AddSystem<KV::PickingSystem>();
        log = world->AddSystem<EventLog>();
        probe = world->AddSystem<PixelProbe>();
        // The application's GL state.
        glEnable(GL_CULL_FACE);
        glCullFace(GL_FRONT);
        glEnable(GL_BLEND);
        glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
        glDisable(GL_DEPTH_TEST);
        red = Texture("red.bmp", 0, 0, 255);
        green = Texture("green.bmp", 0, 255, 0);
        blue = Texture("blue.bmp", 255, 0, 0);
        camera = AddCamera({0.0f, 0.0f, 0.0f});
    }

    void TearDown() override {
        world.reset();
        KV::SetMouseButtons(0);
        GLTest::TearDown();
    }

    std::string Texture(const std::string& name, std::uint8_t b, std::uint8_t g, std::uint8_t r) {
        WriteFile(name, KV::test::MakeBmp(2, 2, b, g, r));
        return AssetName(name);
    }

    KV::Entity AddCamera(KV::KMFLOAT3 clearColor) {
        const KV::COMPONENT::Camera settings(clearColor, KV::COMPONENT::Camera::Orthographic, true, 0, {0, 0, 1, 1},
                                             -1.0f, 1.0f, 0.0f, static_cast<float>(width),
                                             static_cast<float>(height));
        return entities->CreateEntity(settings, KV::COMPONENT::Transform({0, 0, 0}, {0, 0, 0}, {1, 1, 1}),
                                      KV::COMPONENT::WorldTransform(), KV::COMPONENT::LocalToWorld());
    }

    // A widget with the three flat colours.
    KV::COMPONENT::GuiWidget Widget(const std::string& name) const {
        return KV::COMPONENT::GuiWidget(name, red, blue, green, 1.0f);
    }

    // A widget entity of 100 x 100 units centred at (x, y), depth z, with any
    // further components given.
    template <class... Extra>
    KV::Entity AddWidget(const KV::COMPONENT::GuiWidget& widget, float x, float y, float z, const Extra&... extra) {
        const KV::Entity e = entities->CreateEntity(KV::COMPONENT::Transform({x, y, z}, {0, 0, 0}, {100, 100, 1}),
                                                    KV::COMPONENT::WorldTransform(), KV::COMPONENT::LocalToWorld(),
                                                    widget, extra...);
        log->Name(e, widget.name);
        return e;
    }

    KV::Entity AddButton(const std::string& name, float x = 0, float y = 0, float z = 0) {
        return AddWidget(Widget(name), x, y, z, KV::COMPONENT::GuiButton{});
    }

    // The mouse over a world point.
    void MouseAt(int x, int y) const { KV::SetMousePosition(width / 2 + x, height / 2 - y); }
    static void Left(bool down) { KV::SetMouseButtons(down ? platform::MK_LBUTTON : 0); }

    // One step and one frame; the events of both.
    std::vector<std::string> Frame() {
        world->UpdateStep();
        world->Draw();
        return log->Take();
    }

    KV::COMPONENT::GuiButton ButtonOf(KV::Entity e) const {
        return entities->GetComponent<KV::COMPONENT::GuiButton>(e);
    }

    std::int32_t width = 0;
    std::int32_t height = 0;
    std::unique_ptr<KV::World> world;
    KV::EntityManager* entities = nullptr;
    KV::GUISystem* gui = nullptr;
    KV::PickingSystem* picking = nullptr;
    EventLog* log = nullptr;
    PixelProbe* probe = nullptr;
    KV::Entity camera;
    std::string red, green, blue;
};

} // namespace guitest
