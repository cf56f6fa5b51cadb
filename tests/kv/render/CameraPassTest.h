// A drawing test around a real world: cameras made through the entity store,
// the camera passes framed as the world's draw pass frames them, and pixels read
// back from the window. A test adds the systems it draws with and sets its GL
// state in its own SetUp, after this one (see WorldTest).
#pragma once

#include "kv/render/WorldTest.h"

#include "kv/ecs/Disabled.h"
#include "kv/ecs/EntityManager.h"
#include "kv/render/Camera.h"
#include "kv/render/CameraTags.h"
#include "kv/transform/WorldTransform.h"

#include <GL/glew.h>
#include <gtest/gtest.h>
#include <stb/stb_image_write.h>

#include <algorithm>
#include <array>
#include <cstdint>
#include <string>
#include <vector>

namespace KV::test {

class CameraPassTest : public WorldTest {
protected:
    void SetUp() override {
        WorldTest::SetUp();
        width = context->GetClientWidth();
        height = context->GetClientHeight();
    }

    // An active orthographic camera that clears to `clearColor`.
    Entity AddCamera(float x, float y, std::int32_t priority, KMFLOAT4 viewport, KMFLOAT3 clearColor, float viewWidth,
                     float viewHeight) {
        const COMPONENT::Camera camera(clearColor, COMPONENT::Camera::Orthographic, true, priority, viewport, -1.0f,
                                       1.0f, 0.0f, viewWidth, viewHeight);
        return entities->CreateEntity(camera, COMPONENT::WorldTransform({x, y, 0}, {0, 0, 0}, {1, 1, 1}));
    }

    // The camera pass as the world's draw pass runs it: cameras of ascending
    // priority (stable), each tagged CurrentCamera while every drawable system
    // draws its two passes into the camera's viewport and scissor box. Ends
    // with the frame finished, ready to be read.
    void DrawCameraPasses() {
        using COMPONENT::Camera;
        EntityQuery query({MakeComponentType<Camera>(), MakeComponentType<COMPONENT::WorldTransform>(),
                           MakeComponentType<COMPONENT::TAG::Disabled>(ComponentType::Excluded)});
        entities->RefreshQuery(query);
        const std::vector<Entity> ids = query.GetEntities();
        const std::vector<Camera> cameras = query.GetComponents<Camera>();
        std::vector<std::size_t> order(ids.size());
        for (std::size_t i = 0; i < order.size(); ++i)
            order[i] = i;
        std::stable_sort(order.begin(), order.end(),
                         [&](std::size_t a, std::size_t b) { return cameras[a].Priority < cameras[b].Priority; });
        glEnable(GL_SCISSOR_TEST);
        for (const std::size_t i : order) {
            const Camera& camera = cameras[i];
            if (!camera.Active)
                continue;
            entities->AddComponent(ids[i], COMPONENT::TAG::CurrentCamera{});
            const auto x = static_cast<GLint>(static_cast<float>(width) * camera.Viewport.x);
            const auto y = static_cast<GLint>(static_cast<float>(height) * camera.Viewport.y);
            const auto w = static_cast<GLsizei>(static_cast<float>(width) * camera.Viewport.z);
            const auto h = static_cast<GLsizei>(static_cast<float>(height) * camera.Viewport.w);
            glViewport(x, y, w, h);
            glScissor(x, y, w, h);
            if (camera.Clear) {
                glClearColor(camera.Color.x, camera.Color.y, camera.Color.z, 1.0f);
                glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
            }
            for (DrawableComponentSystem* system : world->GetDrawables())
                system->Render();
            for (DrawableComponentSystem* system : world->GetDrawables())
                system->PostRender();
            entities->RemoveComponent<COMPONENT::TAG::CurrentCamera>(ids[i]);
        }
        glDisable(GL_SCISSOR_TEST);
        glViewport(0, 0, width, height);
        glFinish();
    }

    // The frame's pixel at window coordinates (y upwards).
    std::array<int, 3> Pixel(int x, int y) const {
        std::array<std::uint8_t, 4> rgba{};
        glPixelStorei(GL_PACK_ALIGNMENT, 1);
        glReadPixels(x, y, 1, 1, GL_RGBA, GL_UNSIGNED_BYTE, rgba.data());
        return {rgba[0], rgba[1], rgba[2]};
    }

    // The frame's pixel at client coordinates (y downwards).
    std::array<int, 3> ClientPixel(int x, int y) const { return Pixel(x, height - 1 - y); }

    // A 2 x 2 picture of one colour in this test's folder; returns its asset name.
    std::string WritePng(const std::string& name, std::uint8_t r, std::uint8_t g, std::uint8_t b) const {
        const std::uint8_t pixels[2 * 2 * 4] = {r, g, b, 255, r, g, b, 255, r, g, b, 255, r, g, b, 255};
        EXPECT_NE(stbi_write_png((folder / name).c_str(), 2, 2, 4, pixels, 2 * 4), 0);
        return AssetName(name);
    }

    int width = 0;
    int height = 0;
};

} // namespace KV::test
