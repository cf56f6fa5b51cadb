// The one depth order of a level: the layers follow one another back to front
// inside the game camera's view, every depth the code names lies in its layer,
// and what a level really draws (its opening card and bars, the battle with
// its panels and hand, the information box, the pause menu) lies in the layer
// of its kind. Drawn, a menu in front of a text covers it, and the chapter card
// fading in lies over the hand at every alpha. The frames are kept as
// draw_depth_<stage>.png in the build folder.
#include "LevelEntry.h"

#include "game/cards/CardDockSystem.h"
#include "game/cards/EnergySystem.h"
#include "game/cards/LabelComponent.h"
#include "game/cards/ToolMarker.h"
#include "game/cards/ToolTipSystem.h"
#include "game/cutscenes/BlackBarSystem.h"
#include "game/cutscenes/IntoBGMarker.h"
#include "game/menus/PauseMenuSystem.h"

#include "kv/ecs/EntityQuery.h"
#include "kv/render/Camera.h"
#include "kv/render/CameraTags.h"
#include "kv/render/DrawDepth.h"
#include "kv/render/FrameGrab.h"
#include "kv/render/Renderer.h"
#include "kv/text/Font.h"
#include "kv/transform/WorldTransform.h"

#include "kv/render/ImageReaders.h"

#include "platform/Files.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstring>
#include <fstream>
#include <iterator>
#include <string>
#include <string_view>
#include <vector>

using namespace KV;
using namespace KV::COMPONENT;
using namespace leveltest;

namespace {

namespace Depth = KV::DrawDepth;

// Searches Depth::Layers front to back and returns the first layer with this exact name. It
// returns nullptr when no layer has the name, so every caller must handle null.
const Depth::Layer* LayerNamed(std::string_view name)
{
    for (const Depth::Layer& layer : Depth::Layers)
        if (layer.name == name)
            return &layer;
    return nullptr;
}

// Layers are half-open, covering from up to but not including to. A depth equal to one layer's
// `to` therefore belongs to the next layer, since each layer starts where the one before it ends.
// An unknown layer name gives false, so a misspelt name fails the expectation instead of
// dereferencing null.
bool InLayer(float z, std::string_view name)
{
    const Depth::Layer* layer = LayerNamed(name);
    return layer && z >= layer->from && z < layer->to;
}

TEST(DrawDepth, TheLayersFollowOneAnotherBackToFrontInsideTheCamerasView)
{
    // The names run back to front, and the test pins both how many layers there are and their
    // order. A layer added, removed or moved must be reflected here.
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
    // ASSERT rather than EXPECT, so the indexing below never reads past the end of either array.
    ASSERT_EQ(Depth::Layers.size(), order.size());
    for (std::size_t i = 0; i < order.size(); ++i) {
        EXPECT_EQ(Depth::Layers[i].name, order[i]);
        EXPECT_LT(Depth::Layers[i].from, Depth::Layers[i].to);
        if (i > 0) {
            // Each layer must begin exactly where the one before it ends. Together the layers
            // cover one unbroken range, and no depth can belong to two of them.
            EXPECT_EQ(Depth::Layers[i].from, Depth::Layers[i - 1].to) << "no gap, no overlap before " << order[i];
        }
    }
    // The game camera at -1 sees -2 to 0: all but the fade lie in it.
    EXPECT_GE(Depth::Layers.front().from, Depth::GameCameraZ - 1.0f);
    // Only the pause layer's front edge is bounded, leaving the fade as the one layer allowed past
    // the view. The extra 0.001 absorbs float rounding in the sum.
    EXPECT_LE(LayerNamed("pause menu and pages")->to, Depth::GameCameraZ + 1.0f + 0.001f);
}

TEST(DrawDepth, EveryNamedDepthLiesInItsLayer)
{
    // One checked depth: a label for the failure message, the depth itself, and the layer it must
    // fall in.
    struct Case {
        const char* what;
        float z;
        std::string_view layer;
    };
    // This is the deepest depth the terrain layer has to hold, so it guards that layer's back edge
    // against the board layer.
    const float backRow = Depth::Row(7) - 0.001f; // terrain of the last row
    // The small offsets model sub-parts drawn just in front of their owner, and each must stay in
    // the owner's layer. Two cases tie constants across layers. Hand + 0.05 must land in the tool
    // tips, so the hand sits less than 0.05 behind that layer. HudPanelRaise must lift both the
    // back row's panel (minus 0.02) and the front row's (plus 0.01) into the health panels.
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
    // The loop keeps going after a failure, reporting each misplaced depth with its label and
    // value.
    for (const Case& c : cases)
        EXPECT_TRUE(InLayer(c.z, c.layer)) << c.what << " at " << c.z << " is not among the " << c.layer;
    // The pinned depths: the camera's local depth brings them back to theirs.
    EXPECT_FLOAT_EQ(Depth::Pinned(Depth::Hand) + Depth::GameCameraZ, Depth::Hand);
    // ToolTipSystem keeps its own camera-relative card depths, and these must match the hand and
    // left-card depths, so changing one without the other fails here.
    EXPECT_FLOAT_EQ(ToolTipSystem::CardZ + Depth::GameCameraZ, Depth::Hand);
    EXPECT_FLOAT_EQ(ToolTipSystem::LeftCardZ + Depth::GameCameraZ, Depth::LeftCard);
}

// The layer a drawn picture belongs to, by its texture.
struct Kind {
    // Compared against the start of a texture path, with backslashes as the paths are stored.
    std::string_view prefix;
    std::string_view layer;
};
// The first matching prefix wins, so order matters. BossHealth, DiscardUI and DeckUI must precede
// the general HUD prefix, which would send them to the health panels. The two chapter titles must
// precede the ChapterScreen prefix, which would put them with the chapter card. RCTooltip.png and
// Tooltip.png map to different layers.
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

// substr clamps when the texture is shorter than the prefix, so a short path simply fails to
// match. With no match the result is an empty view, which the caller takes as "not checked".
std::string_view LayerOf(std::string_view texture)
{
    for (const Kind& kind : kKinds)
        if (texture.substr(0, kind.prefix.size()) == kind.prefix)
            return kind.layer;
    return {};
}

class LevelDepths : public ::testing::Test {
protected:
    // An ASSERT in SetUp stops the test before any step runs without a context.
    void SetUp() override
    {
        ASSERT_TRUE(game.HasContext());
        game.Start(1);
        // The frame grabber runs as a world system, so every Draw leaves a frame in it. Its
        // pointer serves both Save and the pixel reads.
        grab = game.GetWorld().AddSystem<KV::test::FrameGrab>();
        entities = game.GetWorld().GetSystem<EntityManager>();
    }

    // Every visible picture of the level lies in its kind's layer.
    void ExpectEverythingInItsLayer(const char* stage)
    {
        // Both component vectors come from the same refreshed query, and the loop pairs them by
        // index as one entity.
        EntityQuery drawn{With<Renderer>(), With<WorldTransform>()};
        entities->RefreshQuery(drawn);
        const std::vector<Renderer> renderers = drawn.GetComponents<Renderer>();
        const std::vector<WorldTransform> transforms = drawn.GetComponents<WorldTransform>();
        int checked = 0;
        for (std::size_t i = 0; i < renderers.size(); ++i) {
            const Renderer& r = renderers[i];
            // Disabled or fully transparent pictures put nothing on screen, so their depth is not
            // checked.
            if (!r.enabled || r.alpha <= 0.0f)
                continue;
            // The texture is a fixed char array. strnlen stops at its end even when no terminator
            // is present.
            const std::string_view texture(r.texture, ::strnlen(r.texture, sizeof r.texture));
            // The information box shows its card's picture.
            const std::string_view layer = entities->HasComponent<ToolMarker>(drawn.GetEntities()[i])
                                               ? std::string_view("information box")
                                               : LayerOf(texture);
            // Pictures of no listed kind are left unchecked.
            if (layer.empty())
                continue;
            ++checked;
            EXPECT_TRUE(InLayer(transforms[i].position.z, layer))
                << stage << ": " << texture << " at " << transforms[i].position.z << " is not among the " << layer;
        }
        // At least one picture must be checked at every stage, so a stage that drew nothing
        // recognisable cannot pass.
        EXPECT_GT(checked, 0) << stage;
    }

    // Draws the world once and saves the grabbed frame as draw_depth_<stage>.png.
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
    // The scene change and then the game-scene event load the first level the way the game does.
    events.Publish(EventManager::New<::EVENT::ChangeScene>(std::string(kLevel1), true, false));
    events.Publish(EventManager::New<::EVENT::GameScene>(std::string(kLevel1)));
    game.Step(150); // paused behind its card, which fades in all the same
    ExpectEverythingInItsLayer("opening");
    Draw("opening");

    // The card put away as a click after its wait does.
    events.Publish(EventManager::New<SetUnPause>());
    // The opening card leaves the level with time scale 0, so it is set back to 1 for the battle
    // to run.
    SetTimeScale(1.0);
    game.Step(200);
    // This asks the letterbox bars to close, and the 720 steps that follow let the opening finish
    // before the battle checks.
    game.GetWorld().GetSystem<BlackBarSystem>()->endRequested = true;
    game.Step(60 * 12);
    ExpectEverythingInItsLayer("battle");
    Draw("battle");

    // The energy counter: its text is drawn over its bar.
    EnergySystem* energy = game.GetWorld().GetSystem<EnergySystem>();
    ASSERT_NE(energy, nullptr);
    // The counter's text is a separate entity, and it must be alive and lie in the energy layer.
    // That layer is behind the pause layer, so the menu opened below draws over it.
    const Entity counter = energy->GetCounterEntity();
    ASSERT_TRUE(entities->IsAlive(counter));
    EXPECT_TRUE(InLayer(entities->GetComponent<WorldTransform>(counter).position.z, "energy bar and hand"));

    ToolTipSystem* tips = game.GetWorld().GetSystem<ToolTipSystem>();
    ASSERT_NE(tips, nullptr);
    // The box opens with a card picture, and two steps let its entities appear before the check.
    tips->OpenInfoBox("Resources\\Cards\\Strike.png", "Category : Warrior Skill", 0.0f, 0.0f);
    game.Step(2);
    ExpectEverythingInItsLayer("information box");
    Draw("infobox");

    // The pause menu opens over the information box, and five steps let its pages appear.
    game.GetWorld().GetSystem<PauseMenuSystem>()->OpenMenu();
    game.Step(5);
    ExpectEverythingInItsLayer("pause");
    Draw("pause");
}

// The chapter card fades in over a hand already dealt (the level waits, paused,
// with its hand at the foot of the view): at every alpha the card, its
// lettering included, is blended over the hand's cards, never under them. Each
// frame is drawn three times: as it is, without the card, and with the card
// opaque, which must show the card's own picture where the hand lies.
TEST_F(LevelDepths, TheChapterCardFadesInOverTheHandAtEveryAlpha)
{
    EventManager& events = *game.GetWorld().GetSystem<EventManager>();
    events.Publish(EventManager::New<::EVENT::ChangeScene>(std::string(kLevel1), true, false));
    events.Publish(EventManager::New<::EVENT::GameScene>(std::string(kLevel1)));
    // Two steps are enough for the level to start and stop behind its card.
    game.Step(2);
    ASSERT_EQ(GetTimeScale(), 0.0) << "the level waits behind its card";

    EntityQuery titles{With<IntoBGMarker>(), With<Renderer>()};
    entities->RefreshQuery(titles);
    // Exactly one chapter card is expected, since the frames below hide and restore that one
    // entity.
    ASSERT_EQ(titles.GetEntities().size(), 1u);
    const Entity card = titles.GetEntities().front();
    const std::string picturePath = entities->GetComponent<Renderer>(card).texture;
    // The card's picture is read from beside the executable. It must decode as Rgba8, because the
    // pixel indexing below assumes four bytes per texel.
    std::ifstream in(platform::ExecutableFolder() + "/" + platform::NativePath(picturePath), std::ios::binary);
    // The extra parentheses keep the declaration from being read as a function.
    const std::vector<std::uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    std::string error;
    const auto picture = KV::DecodeImage(bytes, error);
    ASSERT_TRUE(picture && picture->format == KV::TexelFormat::Rgba8) << picturePath << " " << error;

    // The window pixels (from the top) of each hand card's part inside the view.
    const auto handPoints = [&] {
        EntityQuery cameraQuery{With<Camera>(), With<TAG::GameCamera>(), With<WorldTransform>()};
        entities->RefreshQuery(cameraQuery);
        // With no game camera the view is taken as centred on the origin.
        const KMFLOAT3 eye = cameraQuery.GetEntities().empty()
                                 ? KMFLOAT3{0.0f, 0.0f, 0.0f}
                                 : entities->GetComponent<WorldTransform>(cameraQuery.GetEntities().front()).position;
        EntityQuery hand{With<Engine::CARD_COMPONENT::LabelComponent>(), With<Renderer>(), With<WorldTransform>()};
        entities->RefreshQuery(hand);
        const std::vector<Renderer> renderers = hand.GetComponents<Renderer>();
        const std::vector<WorldTransform> placements = hand.GetComponents<WorldTransform>();
        std::vector<std::pair<int, int>> points;
        const float w = static_cast<float>(grab->width), h = static_cast<float>(grab->height);
        for (std::size_t i = 0; i < renderers.size(); ++i) {
            if (!renderers[i].enabled)
                continue;
            const KMFLOAT3& at = placements[i].position;
            // 1920 by 1080 world units span the window, and y is flipped because window rows count
            // from the top. For example, in a 960-wide window a card 192 units right of the eye
            // lands at 480 + 96 = 576.
            const float x = w / 2.0f + (at.x - eye.x) * w / 1920.0f;
            const float top = h / 2.0f - (at.y - eye.y + CardDockSystem::CardHeight / 2.0f) * h / 1080.0f;
            // The bottom is clamped to the last window row, so a card cut off at the foot of the
            // view keeps only its visible part.
            const float bottom = std::min(h - 1.0f, h / 2.0f - (at.y - eye.y - CardDockSystem::CardHeight / 2.0f) * h / 1080.0f);
            // A card is used only if more than 8 rows of it show and its centre is inside the
            // window. It then gives three points at a quarter, half and three quarters of its
            // visible height.
            if (top < bottom - 8.0f && x > 0.0f && x < w)
                for (const float share : {0.25f, 0.5f, 0.75f})
                    points.emplace_back(static_cast<int>(x), static_cast<int>(top + (bottom - top) * share));
        }
        return points;
    };

    int compared = 0;
    // Ten frames, 13 steps apart (steps 0 to 117), cover the fade in.
    for (int step = 0; step < 130; step += 13) {
        // A copy of the card's renderer, put back after the three draws so the fade carries on
        // untouched.
        const Renderer shown = entities->GetComponent<Renderer>(card);
        game.GetWorld().Draw();
        const test::FramePixels as = *grab;
        Renderer hidden = shown;
        hidden.enabled = false;
        entities->SetComponent(card, hidden);
        game.GetWorld().Draw();
        const test::FramePixels bare = *grab;
        Renderer opaque = shown;
        opaque.alpha = 1.0f;
        entities->SetComponent(card, opaque);
        game.GetWorld().Draw();
        const test::FramePixels covered = *grab;
        entities->SetComponent(card, shown);

        // The expected blend uses the alpha clamped to 0..1.
        const float alpha = std::clamp(shown.alpha, 0.0f, 1.0f);
        const auto points = handPoints();
        ASSERT_FALSE(points.empty()) << "no hand card in the view";
        for (const auto& [x, y] : points) {
            const auto p = as.At(x, y), under = bare.At(x, y), over = covered.At(x, y);
            // The picture is scaled over the whole window, so a window pixel maps proportionally
            // onto it. For example, with a 1920-wide picture in a 960-wide window, x 100 reads
            // picture column 200.
            const std::size_t px = static_cast<std::size_t>(x) * picture->width / static_cast<std::size_t>(grab->width);
            const std::size_t py = static_cast<std::size_t>(y) * picture->height / static_cast<std::size_t>(grab->height);
            const std::size_t at = (py * picture->width + px) * 4;
            for (std::size_t c = 0; c < 3; ++c) {
                // The opaque card must show its own picture where the hand lies, within 16 per
                // channel.
                EXPECT_NEAR(over[c], picture->pixels[at + c], 16)
                    << "the opaque card does not cover the hand at (" << x << "," << y << "), step " << step;
                // The real frame must be the card blended over the bare frame. For example, at
                // alpha 0.25 with 200 over and 40 under, the pixel must be 80, within 3.
                EXPECT_NEAR(p[c], alpha * static_cast<float>(over[c]) + (1.0f - alpha) * static_cast<float>(under[c]), 3.0f)
                    << "not the card over the hand at (" << x << "," << y << "), alpha " << alpha;
            }
            // This counts points where the card and the hand differ by more than 60 in summed
            // channels, the only points where the blend check can tell one order from the other.
            compared += std::abs(under[0] - over[0]) + std::abs(under[1] - over[1]) + std::abs(under[2] - over[2]) > 60;
        }
        // Advances the fade by 13 steps before the next frame.
        game.Step(13);
    }
    EXPECT_GT(compared, 10) << "the hand's cards hardly differ from the card there: the test shows nothing";
}

} // namespace
