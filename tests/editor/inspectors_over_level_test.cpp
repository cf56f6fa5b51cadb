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

#include "kv/render/FramePixels.h"

#include <gtest/gtest.h>

#include <array>
#include <cstdlib>
#include <vector>

namespace {

// Drawn after the game's systems in every camera pass: when armed, runs an
// ImGui frame over what the pass left and reads the whole window back, before
// the world presents it. The last pass's picture is kept.
class ImGuiGrab : public KV::DrawableComponentSystem, public KV::test::FramePixels {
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
        Read(readWidth, readHeight);
    }

    bool armed = false;
    int readWidth = 0;
    int readHeight = 0;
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
    grab->readWidth = width;
    grab->readHeight = height;
    grab->armed = true;
    world.Draw();
    grab->armed = false;
    ASSERT_EQ(grab->rgba.size(), static_cast<std::size_t>(width * height * 4));
    const auto at = [&](float fx, float fy) {
        return grab->At(static_cast<int>(fx * static_cast<float>(width)), static_cast<int>(fy * static_cast<float>(height)));
    };
    EXPECT_TRUE(grab->Save("editor_inspectors_level1.png"));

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
            const std::array<int, 4> inside = at(fx, e.y + e.height - 0.01f);
            for (int c = 0; c < 3; ++c)
                EXPECT_NEAR(inside[c], background.x * 255.0f, 16.0f) << "at " << fx;
        }
    }
    // The level shows between the two windows: its card hand along the bottom.
    int levelPixels = 0;
    for (float fx = 0.28f; fx < 0.72f; fx += 0.02f)
        for (float fy = 0.88f; fy < 0.98f; fy += 0.02f)
        {
            const std::array<int, 4> p = at(fx, fy);
            if (std::abs(p[0] - 15) > 20 || std::abs(p[1] - 15) > 20 || std::abs(p[2] - 15) > 20)
                ++levelPixels;
        }
    EXPECT_GT(levelPixels, 10);
}

} // namespace
