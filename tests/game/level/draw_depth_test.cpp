// The one depth order of a level: the layers follow one another back to front
// inside the game camera's view, every depth the code names lies in its layer,
// and what a level really draws (its opening card and bars, the battle with
// its panels and hand, the information box, the pause menu) lies in the layer
// of its kind. Drawn, a menu in front of a text covers it. The frames are kept
// as draw_depth_<stage>.png in the build folder.
#include "LevelEntry.h"

#include "game/cards/EnergySystem.h"
#include "game/cards/ToolMarker.h"
#include "game/cards/ToolTipSystem.h"
#include "game/cutscenes/BlackBarSystem.h"
#include "game/menus/PauseMenuSystem.h"

#include "kv/ecs/EntityQuery.h"
#include "kv/render/DrawDepth.h"
#include "kv/render/FrameGrab.h"
#include "kv/render/Renderer.h"
#include "kv/text/Font.h"
#include "kv/transform/WorldTransform.h"

#include <gtest/gtest.h>

#include <array>
#include <cstring>
#include <string>
#include <string_view>
#include <vector>

using namespace KV;
using namespace KV::COMPONENT;
using namespace leveltest;

namespace {

namespace Depth = KV::DrawDepth;

const Depth::Layer* LayerNamed(std::string_view name)
{
    for (const Depth::Layer& layer : Depth::Layers)
        if (layer.name == name)
            return &layer;
    return nullptr;
}

bool InLayer(float z, std::string_view name)
{
    const Depth::Layer* layer = LayerNamed(name);
    return layer && z >= layer->from && z < layer->to;
}

TEST(DrawDepth, TheLayersFollowOneAnotherBackToFrontInsideTheCamerasView)
{
    const std::array<std::string_view, 10> order{"board",
                                                 "terrain, units and effects",
                                                 "floating texts",
                                                 "health panels",
                                                 "energy bar and hand",
                                                 "tool tips",
                                                 "information box",
                                                 "chapter card and letterbox bars",
                                                 "pause menu and pages",
                                                 "fade"};
    ASSERT_EQ(Depth::Layers.size(), order.size());
    for (std::size_t i = 0; i < order.size(); ++i) {
        EXPECT_EQ(Depth::Layers[i].name, order[i]);
        EXPECT_LT(Depth::Layers[i].from, Depth::Layers[i].to);
        if (i > 0) {
            EXPECT_EQ(Depth::Layers[i].from, Depth::Layers[i - 1].to) << "no gap, no overlap before " << order[i];
        }
    }
    // The game camera at -1 sees -2 to 0: all but the fade lie in it.
    EXPECT_GE(Depth::Layers.front().from, Depth::GameCameraZ - 1.0f);
    EXPECT_LE(LayerNamed("pause menu and pages")->to, Depth::GameCameraZ + 1.0f + 0.001f);
}

TEST(DrawDepth, EveryNamedDepthLiesInItsLayer)
{
    struct Case {
        const char* what;
        float z;
        std::string_view layer;
    };
    const float backRow = Depth::Row(7) - 0.001f; // terrain of the last row
    const Case cases[] = {
        {"backdrop", Depth::Backdrop, "board"},
        {"board", Depth::Board, "board"},
        {"front row", Depth::Row(0), "terrain, units and effects"},
        {"back row's terrain", backRow, "terrain, units and effects"},
        {"floating text", Depth::FloatingText, "floating texts"},
        {"panel of the back row, its bars", Depth::Row(7) + Depth::HudPanelRaise - 0.02f, "health panels"},
        {"panel of the front row, its icon", Depth::Row(0) + Depth::HudPanelRaise + 0.01f, "health panels"},
        {"boss bar", Depth::BossBar, "health panels"},
        {"energy bar", Depth::EnergyBar, "energy bar and hand"},
        {"orbs", Depth::EnergyBar + 0.01f, "energy bar and hand"},
        {"energy counter", Depth::EnergyCounter, "energy bar and hand"},
        {"piles", Depth::Piles, "energy bar and hand"},
        {"card left", Depth::LeftCard, "energy bar and hand"},
        {"hand", Depth::Hand, "energy bar and hand"},
        {"played card", Depth::PlayedCard, "energy bar and hand"},
        {"tool tip", Depth::ToolTip, "tool tips"},
        {"tool tip text", Depth::ToolTip + 0.01f, "tool tips"},
        {"tutorial hint over its card", Depth::Hand + 0.05f, "tool tips"},
        {"information box", Depth::InfoBox, "information box"},
        {"its text", Depth::InfoBox + 0.0002f, "information box"},
        {"tutorial page", Depth::TutorialPage, "information box"},
        {"chapter card", Depth::ChapterCard, "chapter card and letterbox bars"},
        {"boss overlay", Depth::BossOverlay, "chapter card and letterbox bars"},
        {"letterbox bars", Depth::LetterboxBars, "chapter card and letterbox bars"},
        {"fade", Depth::Fade, "fade"},
    };
    for (const Case& c : cases)
        EXPECT_TRUE(InLayer(c.z, c.layer)) << c.what << " at " << c.z << " is not among the " << c.layer;
    // The pinned depths: the camera's local depth brings them back to theirs.
    EXPECT_FLOAT_EQ(Depth::Pinned(Depth::Hand) + Depth::GameCameraZ, Depth::Hand);
    EXPECT_FLOAT_EQ(ToolTipSystem::CardZ + Depth::GameCameraZ, Depth::Hand);
    EXPECT_FLOAT_EQ(ToolTipSystem::LeftCardZ + Depth::GameCameraZ, Depth::LeftCard);
}

// The layer a drawn picture belongs to, by its texture.
struct Kind {
    std::string_view prefix;
    std::string_view layer;
};
constexpr Kind kKinds[] = {
    {"Resources\\Textures\\Background\\", "board"},
    {"Resources\\Textures\\Characters\\", "terrain, units and effects"},
    {"Resources\\Textures\\Terrain\\", "terrain, units and effects"},
    {"Resources\\Textures\\VFX\\", "terrain, units and effects"},
    {"Resources\\Textures\\HUD\\BossHealth", "health panels"},
    {"Resources\\UI\\ChapterScreen\\NecromancerTitle", "health panels"},
    {"Resources\\UI\\ChapterScreen\\ImpalerTitle", "health panels"},
    {"Resources\\Textures\\HUD\\DiscardUI", "energy bar and hand"},
    {"Resources\\Textures\\HUD\\DeckUI", "energy bar and hand"},
    {"Resources\\Textures\\HUD\\", "health panels"},
    {"Resources\\Textures\\EnergyBar\\", "energy bar and hand"},
    {"Resources\\Cards\\", "energy bar and hand"},
    {"Resources\\UI\\RCTooltip.png", "tool tips"},
    {"Resources\\UI\\Tooltip.png", "information box"},
    {"Resources\\UI\\ChapterScreen\\", "chapter card and letterbox bars"},
    {"Resources\\UI\\BlackTexture.png", "chapter card and letterbox bars"},
    {"Resources\\UI\\Pause Screen\\", "pause menu and pages"},
    {"Resources\\UI\\Main Menu\\Options", "pause menu and pages"},
};

std::string_view LayerOf(std::string_view texture)
{
    for (const Kind& kind : kKinds)
        if (texture.substr(0, kind.prefix.size()) == kind.prefix)
            return kind.layer;
    return {};
}

class LevelDepths : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(game.HasContext());
        game.Start(1);
        grab = game.GetWorld().AddSystem<KV::test::FrameGrab>();
        entities = game.GetWorld().GetSystem<EntityManager>();
    }

    // Every visible picture of the level lies in its kind's layer.
    void ExpectEverythingInItsLayer(const char* stage)
    {
        EntityQuery drawn{With<Renderer>(), With<WorldTransform>()};
        entities->RefreshQuery(drawn);
        const std::vector<Renderer> renderers = drawn.GetComponents<Renderer>();
        const std::vector<WorldTransform> transforms = drawn.GetComponents<WorldTransform>();
        int checked = 0;
        for (std::size_t i = 0; i < renderers.size(); ++i) {
            const Renderer& r = renderers[i];
            if (!r.enabled || r.alpha <= 0.0f)
                continue;
            const std::string_view texture(r.texture, ::strnlen(r.texture, sizeof r.texture));
            // The information box shows its card's picture.
            const std::string_view layer = entities->HasComponent<ToolMarker>(drawn.GetEntities()[i])
                                               ? std::string_view("information box")
                                               : LayerOf(texture);
            if (layer.empty())
                continue;
            ++checked;
            EXPECT_TRUE(InLayer(transforms[i].position.z, layer))
                << stage << ": " << texture << " at " << transforms[i].position.z << " is not among the " << layer;
        }
        EXPECT_GT(checked, 0) << stage;
    }

    void Draw(const char* stage)
    {
        game.GetWorld().Draw();
        grab->Save(std::string("draw_depth_") + stage + ".png");
    }

    LevelGame game;
    KV::test::FrameGrab* grab = nullptr;
    EntityManager* entities = nullptr;
};

TEST_F(LevelDepths, WhatALevelDrawsLiesInItsLayerAndAMenuCoversTheEnergyCounter)
{
    EventManager& events = *game.GetWorld().GetSystem<EventManager>();
    events.Publish(EventManager::New<::EVENT::ChangeScene>(std::string(kLevel1), true, false));
    events.Publish(EventManager::New<::EVENT::GameScene>(std::string(kLevel1)));
    game.Step(150); // paused behind its card, which fades in all the same
    ExpectEverythingInItsLayer("opening");
    Draw("opening");

    // The card put away as a click after its wait does.
    events.Publish(EventManager::New<SetUnPause>());
    SetTimeScale(1.0);
    game.Step(200);
    game.GetWorld().GetSystem<BlackBarSystem>()->endRequested = true;
    game.Step(60 * 12);
    ExpectEverythingInItsLayer("battle");
    Draw("battle");

    // The energy counter: its text is drawn over its bar.
    EnergySystem* energy = game.GetWorld().GetSystem<EnergySystem>();
    ASSERT_NE(energy, nullptr);
    const Entity counter = energy->GetCounterEntity();
    ASSERT_TRUE(entities->IsAlive(counter));
    EXPECT_TRUE(InLayer(entities->GetComponent<WorldTransform>(counter).position.z, "energy bar and hand"));

    ToolTipSystem* tips = game.GetWorld().GetSystem<ToolTipSystem>();
    ASSERT_NE(tips, nullptr);
    tips->OpenInfoBox("Resources\\Cards\\Strike.png", "Category : Warrior Skill", 0.0f, 0.0f);
    game.Step(2);
    ExpectEverythingInItsLayer("information box");
    Draw("infobox");

    game.GetWorld().GetSystem<PauseMenuSystem>()->OpenMenu();
    game.Step(5);
    ExpectEverythingInItsLayer("pause");
    Draw("pause");
}

} // namespace
