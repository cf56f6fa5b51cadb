// The whole input path under Xvfb: window-system mouse events injected into the
// platform's queue, pumped and dispatched to the window's mouse hook as the
// main loop does, then one step and one frame of a real world with widgets and
// picking.
#include "GuiWorld.h"

#include "platform/EventKit.h"
#include "platform/MessageIds.h"
#include "platform/Messages.h"

#include <gtest/gtest.h>

#include <algorithm>

using namespace KV;
using namespace guitest;
using Lines = std::vector<std::string>;

namespace {

class InjectedInputTest : public GuiWorldTest {
protected:
    static void SetUpTestSuite() {
        GuiWorldTest::SetUpTestSuite();
        window->AddMessageHook(&KV::MouseHook);
        eventkit::DrainUntilQuiet();
    }

    void SetUp() override {
        GuiWorldTest::SetUp();
        windowId = platform::GetNativeWindowId(window->GetHandle());
    }

    // Queues the event and dispatches what the platform hands over. The suites
    // share one X display with other test programs, whose windows may cover
    // ours under the real pointer at any moment: the pointer-left and focus
    // messages that come of it are not part of the injected input, and a
    // pointer leaving would clear the held button, so they are not delivered.
    void Inject(const SDL_Event& event) {
        ASSERT_TRUE(eventkit::Push(event, windowId));
        platform::Message message;
        while (platform::PeekMessage(message))
            if (message.message != platform::WM_MOUSELEAVE && message.message != platform::WM_ACTIVATE)
                platform::DispatchMessage(message);
    }

    // The window pixel of a world point.
    int PixelX(int x) const { return width / 2 + x; }
    int PixelY(int y) const { return height / 2 - y; }

    static long Count(const Lines& lines, const std::string& line) {
        return std::count(lines.begin(), lines.end(), line);
    }

    Uint32 windowId = 0;
};

TEST_F(InjectedInputTest, PressShowsActiveThenHoverAndClicksOnce) {
    const Entity start =
        AddWidget(Widget("Start"), 0, 0, 0, COMPONENT::GuiButton{}, COMPONENT::AABB(50, 50, {0, 0, 0}));
    log->Name(camera, "cam");
    Inject(eventkit::Motion(PixelX(10), PixelY(10)));
    Lines all = Frame();
    EXPECT_EQ(probe->pixel, Green);

    Inject(eventkit::Button(true, SDL_BUTTON_LEFT, PixelX(10), PixelY(10)));
    Lines pressed = Frame();
    EXPECT_EQ(probe->pixel, Blue);
    EXPECT_EQ(Count(pressed, "click Start"), 1);
    EXPECT_EQ(Count(pressed, "AllPress [Start] /cam"), 1);
    all.insert(all.end(), pressed.begin(), pressed.end());

    for (int held = 0; held < 2; ++held) {
        const Lines lines = Frame();
        EXPECT_EQ(probe->pixel, Green);
        EXPECT_EQ(Count(lines, "hover Start"), 1);
        all.insert(all.end(), lines.begin(), lines.end());
    }

    Inject(eventkit::Button(false, SDL_BUTTON_LEFT, PixelX(10), PixelY(10)));
    const Lines released = Frame();
    EXPECT_EQ(Count(released, "AllRelease [Start] /cam"), 1);
    EXPECT_EQ(Count(released, "Release Start /cam"), 1);
    all.insert(all.end(), released.begin(), released.end());
    EXPECT_EQ(Count(all, "click Start"), 1);
    EXPECT_TRUE(entities->GetComponent<COMPONENT::GuiButton>(start).hovered);
}

TEST_F(InjectedInputTest, ClickChangingSceneShowsTheNewSceneNextFrame) {
    world->Clear();
    AddCamera({1, 0, 1});
    AddButton("Back", 200, 0, 0);
    const std::string scene = (folder / "options.scene").string();
    SaveScene(*world, scene);
    world->Clear();
    AddCamera({0, 0, 0});
    AddButton("Options");
    log->after = [&](const std::string& line) {
        if (line == "click Options") {
            world->Clear();
            world->LoadScene(scene);
        }
    };
    Inject(eventkit::Motion(PixelX(0), PixelY(0)));
    Frame();
    Inject(eventkit::Button(true, SDL_BUTTON_LEFT, PixelX(0), PixelY(0)));
    EXPECT_EQ(Count(Frame(), "click Options"), 1);
    log->after = nullptr;
    Inject(eventkit::Button(false, SDL_BUTTON_LEFT, PixelX(0), PixelY(0)));
    EXPECT_EQ(Frame(), Lines{});
    EXPECT_EQ(probe->pixel, (Rgb{255, 0, 255}));
    probe->x = 200;
    Frame();
    EXPECT_EQ(probe->pixel, Red);
}

} // namespace
