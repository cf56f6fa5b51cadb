// The two inspector windows drawn by the real game over Level1: read back from
// the presented frame at the places and sizes the windows are pinned to, and
// saved as editor_inspectors_level1.png beside the test program.
#include "game/level/LevelEntry.h"

#include "editor/ComponentInspectorSystem.h"
#include "editor/EntityInspectorSystem.h"

#include "kv/ecs/Selected.h"
#include "kv/ecs/SystemData.h"
#include "kv/editor/ImGuiSystem.h"
#include "kv/transform/Transform.h"

#include <GL/glew.h>
#include <imgui.h>
#include <imgui_internal.h>

#include <stb/stb_image_write.h>

#include <gtest/gtest.h>

#include <array>
#include <cstdlib>
#include <vector>

namespace {

// Drawn after the game's systems in every camera pass: when armed, runs an
// ImGui frame over what the pass left and reads the whole window back, before
// the world presents it. The last pass's picture is kept.
class ImGuiGrab : public KV::DrawableComponentSystem {
public:
    void OnUpdate() override {}
    void OnRender() override {}
    void OnPostRender() override
    {
        KV::ImGuiSystem* host = world->GetSystem<KV::ImGuiSystem>();
        if (!armed || !host)
            return;
        host->RenderFrame();
        glReadBuffer(GL_BACK);
        glPixelStorei(GL_PACK_ALIGNMENT, 1);
        pixels.resize(static_cast<std::size_t>(width * height * 4));
        glReadPixels(0, 0, width, height, GL_RGBA, GL_UNSIGNED_BYTE, pixels.data());
    }

    bool armed = false;
    int width = 0;
    int height = 0;
    std::vector<unsigned char> pixels;
};

struct Expected {
    const char* name;
    float x, y, width, height; // fractions of the display
};

TEST(InspectorsOverLevel1, BothWindowsAreDrawnAtTheirPinnedPlaces)
{
    leveltest::LevelGame game;
    ASSERT_TRUE(game.HasContext());
    game.Start(7);
    KV::World& world = game.GetWorld();
    leveltest::EnterLevel(world, leveltest::kLevel1);
    game.Step(3);

    KV::EditorPlayState = 2;
    world.SetSkipUnchangedFrames(false); // every frame drawn and presented
    world.AddSystem<Engine::EntityInspectorSystem>();
    world.AddSystem<Engine::ComponentInspectorSystem>();
    ImGuiGrab* grab = world.AddSystem<ImGuiGrab>();
    KV::ImGuiSystem* host = world.GetSystem<KV::ImGuiSystem>();
    ASSERT_NE(host, nullptr);
    world.Draw(); // names every entity
    KV::EntityManager& entities = *world.GetSystem<KV::EntityManager>();
    for (const KV::Entity e : entities.GetAllEntities())
        if (entities.HasComponent<KV::COMPONENT::Transform>(e))
        {
            entities.AddComponent<KV::Selected>(e);
            break;
        }
    for (int i = 0; i < 3; ++i)
        world.Draw();

    const int width = game.GetWindow().GetClientWidth();
    const int height = game.GetWindow().GetClientHeight();
    ASSERT_GT(width, 0);
    grab->width = width;
    grab->height = height;
    grab->armed = true;
    world.Draw();
    grab->armed = false;
    const std::vector<unsigned char>& pixels = grab->pixels;
    ASSERT_EQ(pixels.size(), static_cast<std::size_t>(width * height * 4));
    const auto at = [&](float fx, float fy) {
        const int x = static_cast<int>(fx * static_cast<float>(width));
        const int y = height - 1 - static_cast<int>(fy * static_cast<float>(height)); // rows from the bottom
        const unsigned char* p = &pixels[static_cast<std::size_t>((y * width + x) * 4)];
        return std::array<int, 3>{p[0], p[1], p[2]};
    };
    {
        std::vector<unsigned char> flipped(pixels.size());
        const std::size_t row = static_cast<std::size_t>(width * 4);
        for (int y = 0; y < height; ++y)
            std::copy_n(&pixels[static_cast<std::size_t>(height - 1 - y) * row], row,
                        &flipped[static_cast<std::size_t>(y) * row]);
        EXPECT_NE(stbi_write_png("editor_inspectors_level1.png", width, height, 4, flipped.data(), width * 4), 0);
    }

    ImGui::SetCurrentContext(host->GetContext());
    const Expected table[] = {
        {"Entities", 0.0f, 0.08f, 0.2f, 0.62f},
        {"Component Inspector", 0.8f, 0.08f, 0.2f, 0.92f},
    };
    // ImGui's dark window background, at 94 % over whatever the level shows.
    const ImVec4 background = ImGui::GetStyle().Colors[ImGuiCol_WindowBg];
    for (const Expected& e : table)
    {
        SCOPED_TRACE(e.name);
        ImGuiWindow* window = ImGui::FindWindowByName(e.name);
        ASSERT_NE(window, nullptr);
        EXPECT_NEAR(window->Pos.x, e.x * width, 1.0f);
        EXPECT_NEAR(window->Pos.y, e.y * height, 1.0f);
        EXPECT_NEAR(window->Size.x, e.width * width, 1.0f);
        EXPECT_NEAR(window->Size.y, e.height * height, 1.0f);
        // Inside, near the bottom corners, where no text stands: the background.
        for (const float fx : {e.x + 0.003f, e.x + e.width - 0.01f})
        {
            const std::array<int, 3> inside = at(fx, e.y + e.height - 0.01f);
            for (int c = 0; c < 3; ++c)
                EXPECT_NEAR(inside[c], background.x * 255.0f, 16.0f) << "at " << fx;
        }
    }
    // The level shows between the two windows: its card hand along the bottom.
    int levelPixels = 0;
    for (float fx = 0.28f; fx < 0.72f; fx += 0.02f)
        for (float fy = 0.88f; fy < 0.98f; fy += 0.02f)
        {
            const std::array<int, 3> p = at(fx, fy);
            if (std::abs(p[0] - 15) > 20 || std::abs(p[1] - 15) > 20 || std::abs(p[2] - 15) > 20)
                ++levelPixels;
        }
    EXPECT_GT(levelPixels, 10);
}

} // namespace
