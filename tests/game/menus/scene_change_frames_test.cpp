// Every frame the player is shown on the way from the main menu to the
// overworld, in the real game stepped by a hand-driven clock: a press on
// "Play" goes through the window's queue to the GUI, whose handler shows the
// loading screen, reads the textures and has the overworld loaded. A drawable
// system registered after the game's own reads each frame back as it is
// presented, nested frames of the loading screen included.
#include "game/level/LevelEntry.h"

#include "MenuScript.h"

#include "game/menus/LoadingScreen.h"
#include "game/menus/OverworldSystem.h"

#include "kv/core/TimeSource.h"

#include "platform/EventKit.h"
#include "platform/Window.h"

#include <GL/glew.h>
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace {

using namespace menutest;

constexpr Point kPlay{-460.0f, -230.0f};
constexpr Point kLoadingPicture{LoadingScreen::kPictureX, LoadingScreen::kPictureY};
constexpr std::int64_t kStepNanoseconds = 16'666'667;

Point NodePoint(const char* name)
{
    for (const OverworldSystem::Node& node : OverworldSystem::kNodes)
        if (std::string(node.name) == name)
            return {node.x, node.y};
    return {0.0f, 0.0f};
}

// What one frame shows at the points that tell the scenes apart.
struct Shown {
    std::string scene; // the scene manager's at the time
    bool node = false;       // the chapter 1 node
    bool overworld = false;  // the overworld's own map behind it
    bool loading = false;    // the loading picture
};

// Reads the frame at the end of each camera's second pass; registered last,
// so what it reads is what the swap presents.
class FrameWatch : public KV::DrawableComponentSystem {
public:
    explicit FrameWatch(std::vector<Shown>* frames_) : frames(frames_) {}
    void OnUpdate() override {}
    void OnRender() override {}
    void OnPostRender() override
    {
        glGetIntegerv(GL_VIEWPORT, viewport);
        Shown shown;
        if (const auto* scenes = world->GetSystem<SceneManager>())
            shown.scene = scenes->GetCurrentScene();
        shown.node = Near(Pixel(NodePoint("Tutorial")), node, 40);
        shown.overworld = Near(Pixel({0.0f, 0.0f}), overworld);
        shown.loading = Near(Pixel(kLoadingPicture), loading);
        frames->push_back(shown);
    }

private:
    Rgba Pixel(Point at) const
    {
        unsigned char rgba[4] = {};
        glReadPixels(viewport[0] + static_cast<GLint>(viewport[2] / 2 + at.x * viewport[2] / 1920.0f),
                     viewport[1] + static_cast<GLint>(viewport[3] / 2 + at.y * viewport[3] / 1080.0f), 1, 1, GL_RGBA,
                     GL_UNSIGNED_BYTE, rgba);
        return {rgba[0], rgba[1], rgba[2], rgba[3]};
    }

    std::vector<Shown>* frames;
    GLint viewport[4] = {};
    const Rgba node = PictureCentre(OverworldSystem::kNodeTexture);
    const Rgba overworld = PictureCentre("Resources\\Textures\\Background\\Overworld.png");
    const Rgba loading = PictureCentre(LoadingScreen::kPicture);
};

class DrivenGame : public leveltest::LevelGame {
public:
    bool Pass() { return RunPass(); }
};

class SceneChangeFrames : public ::testing::Test {
protected:
    void SetUp() override
    {
        clock = std::make_unique<KV::ManualTimeSource>(std::int64_t{1'000'000'000});
        KV::SetTimeSource(clock.get());
        KV::ResetFrameTimer();
        KV::SetMouseButtons(0);
        game = std::make_unique<DrivenGame>();
        ASSERT_TRUE(game->HasContext());
        focus = std::make_unique<eventkit::ScriptedFocusOnly>(); // other tests' windows share the display
        game->Start(1);
        game->GetWorld().AddSystem<FrameWatch>(&frames);
    }
    void TearDown() override
    {
        game.reset();
        focus.reset();
        KV::SetTimeSource(nullptr);
        KV::ResetFrameTimer();
        KV::SetTimeScale(1.0);
        KV::SetMouseButtons(0);
    }

    // One pass of the main loop over one fixed step of game time.
    void Pass(int n = 1)
    {
        for (int i = 0; i < n; ++i) {
            clock->Advance(kStepNanoseconds);
            game->Pass();
        }
    }
    void Push(const SDL_Event& event)
    {
        eventkit::Push(event, platform::GetNativeWindowId(game->GetWindow().GetHandle()));
    }
    std::pair<int, int> WindowPoint(Point at) const
    {
        const float w = static_cast<float>(game->GetWindow().GetClientWidth());
        const float h = static_cast<float>(game->GetWindow().GetClientHeight());
        return {static_cast<int>(w / 2.0f + at.x * w / 1920.0f), static_cast<int>(h / 2.0f - at.y * h / 1080.0f)};
    }

    std::unique_ptr<KV::ManualTimeSource> clock;
    std::unique_ptr<DrivenGame> game;
    std::unique_ptr<eventkit::ScriptedFocusOnly> focus;
    std::vector<Shown> frames;
};

TEST_F(SceneChangeFrames, PlayShowsNothingOfTheOverworldBeforeItsMap)
{
    Pass(5);
    const auto [x, y] = WindowPoint(kPlay);
    Push(eventkit::Motion(x, y));
    Push(eventkit::Button(true, SDL_BUTTON_LEFT, x, y));
    // One window message a pass: the press arrives in the second.
    for (int i = 0; i < 120 && game->CurrentScene() != OverworldSystem::kOverWorldScene; ++i)
        Pass();
    ASSERT_EQ(game->CurrentScene(), OverworldSystem::kOverWorldScene);
    Push(eventkit::Button(false, SDL_BUTTON_LEFT, x, y));
    Push(eventkit::Motion(2, 2));
    Pass(10);

    bool loadingSeen = false;
    for (std::size_t i = 0; i < frames.size(); ++i) {
        const Shown& f = frames[i];
        loadingSeen = loadingSeen || f.loading;
        EXPECT_FALSE(f.node && !f.overworld)
            << "frame " << i << " (scene \"" << f.scene << "\") shows the chapter 1 node without the overworld"
            << (f.loading ? ", on the loading screen" : "");
    }
    EXPECT_TRUE(loadingSeen) << "the loading screen was never shown";
    ASSERT_FALSE(frames.empty());
    EXPECT_TRUE(frames.back().node && frames.back().overworld) << "the overworld and its node at the end";
}

} // namespace
