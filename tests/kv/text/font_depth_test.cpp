// Texts in a world with a render system: drawn in its back-to-front pass by
// their world depth among the sprites, so a sprite in front of a text covers
// it and a text in front of a sprite shows over it, whatever the query order.
#include "kv/render/CameraPassTest.h"
#include "kv/ecs/EntityManager.h"
#include "kv/render/CameraSystem.h"
#include "kv/render/Renderer.h"
#include "kv/render/RenderSystem.h"
#include "kv/render/ResourceManager.h"
#include "kv/text/Font.h"
#include "kv/text/FontSystem.h"
#include "kv/transform/WorldTransform.h"

#include <GL/glew.h>
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

using namespace KV;
using namespace KV::COMPONENT;

namespace {

constexpr const char* Arial = "Resources\\Fonts\\arial.ttf";

class TextDepth : public test::CameraPassTest {
protected:
    static void SetUpTestSuite() {
        CameraPassTest::SetUpTestSuite();
        if (!ResourceManager::Instance().GetMesh("Sprite"))
            ResourceManager::Instance().GetMeshRegistry().CreateSpriteQuad("Sprite", 0.5f, 0.5f);
    }

    void SetUp() override {
        CameraPassTest::SetUp();
        entities->RegisterComponent<WorldTransform>();
        world->AddSystem<CameraSystem>();
        world->AddSystem<RenderSystem>();
        world->AddSystem<FontSystem>();
        glEnable(GL_CULL_FACE);
        glCullFace(GL_FRONT);
        glEnable(GL_BLEND);
        glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
        glDisable(GL_DEPTH_TEST);
        CameraPassTest::AddCamera(0, 0, 0, {0, 0, 1, 1}, {0, 0, 0}, static_cast<float>(width),
                                  static_cast<float>(height));
    }

    void AddText(float x, float z, KMFLOAT4 color) {
        entities->CreateEntity(Font(Arial, "HHH", color), WorldTransform({x, -20, z}, {0, 0, 0}, {1, 1, 1}));
    }
    // The blank texture: a white square.
    void AddSprite(float x, float z) {
        entities->CreateEntity(WorldTransform({x + 40, 0, z}, {0, 0, 0}, {200, 200, 1}), Renderer(""));
    }

    // Pixels of the screen strongly of one channel.
    std::size_t Count(int channel) const {
        std::vector<std::uint8_t> rgba(static_cast<std::size_t>(width * height * 4));
        glPixelStorei(GL_PACK_ALIGNMENT, 1);
        glReadPixels(0, 0, width, height, GL_RGBA, GL_UNSIGNED_BYTE, rgba.data());
        std::size_t n = 0;
        for (std::size_t i = 0; i < rgba.size(); i += 4) {
            const int c = rgba[i + static_cast<std::size_t>(channel)];
            const int others = rgba[i + static_cast<std::size_t>((channel + 1) % 3)] +
                               rgba[i + static_cast<std::size_t>((channel + 2) % 3)];
            n += c > 150 && others < 120 ? 1 : 0;
        }
        return n;
    }

    void StepAndDraw() {
        world->UpdateStep();
        DrawCameraPasses();
    }
};

TEST_F(TextDepth, ASpriteInFrontOfATextCoversItAndATextInFrontOfASpriteShows) {
    // The red text behind its square (made first, so first in query order),
    // the green one in front of its own; a blue one with no sprite.
    AddText(-250, -0.5f, {1, 0, 0, 1});
    AddSprite(-250, 0.0f);
    AddSprite(150, 0.0f);
    AddText(150, 0.5f, {0, 1, 0, 1});
    AddText(-50, -0.9f, {0, 0, 1, 1});
    StepAndDraw();
    EXPECT_EQ(Count(0), 0u) << "the red text shows through the square in front of it";
    EXPECT_GT(Count(1), 100u) << "the green text is hidden by the square behind it";
    EXPECT_GT(Count(2), 100u) << "a text over nothing still shows";
}

TEST_F(TextDepth, AtEqualDepthTheTextLiesOverTheSprite) {
    AddSprite(0, 0.2f);
    AddText(0, 0.2f, {1, 0, 0, 1});
    StepAndDraw();
    EXPECT_GT(Count(0), 100u);
}

} // namespace
