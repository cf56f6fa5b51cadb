// GUISystem in a real world under Xvfb: the mouse state set as the window's
// hooks set it, one fixed step and one frame per pass, events from the log and
// colours read back inside the camera pass.
#include "GuiWorld.h"

#include "kv/ecs/Disabled.h"
#include "kv/render/ScreenToWorld.h"

#include <gtest/gtest.h>

#include <filesystem>

using namespace KV;
using namespace guitest;
using COMPONENT::GuiButton;
using COMPONENT::GuiCheckBox;
using COMPONENT::GuiWidget;
using Lines = std::vector<std::string>;

namespace {

using GUISystemTest = GuiWorldTest;

TEST_F(GUISystemTest, ButtonStatesFollowTheMouse) {
    const Entity b = AddButton("b");
    struct Row {
        bool over;
        bool down;
        bool presetClicked; // the stored flags set to (false, true) before the pass
        Lines events;
        Rgb colour;
        bool hovered, clicked;
    } rows[] = {
        {true, false, false, {"hover b"}, Green, true, false},
        {true, true, false, {"press b", "click b"}, Blue, true, true},
        {true, true, false, {"hover b"}, Green, true, false},
        {true, true, false, {"hover b"}, Green, true, false},
        {true, false, false, {"hover b"}, Green, true, false},
        {false, false, false, {"exit b"}, Red, false, false},
        {false, false, false, {}, Red, false, false},
        {true, true, true, {"press b"}, Blue, true, true},
        {false, true, false, {"exit b"}, Red, false, false},
    };
    int n = 0;
    for (const Row& row : rows) {
        if (row.presetClicked) {
            GuiButton preset;
            preset.clicked = true;
            entities->SetComponent(b, preset);
        }
        MouseAt(row.over ? 10 : 200, row.over ? -10 : 200);
        Left(row.down);
        EXPECT_EQ(Frame(), row.events) << "pass " << n;
        EXPECT_EQ(probe->pixel, row.colour) << "pass " << n;
        EXPECT_EQ(ButtonOf(b).hovered, row.hovered) << "pass " << n;
        EXPECT_EQ(ButtonOf(b).clicked, row.clicked) << "pass " << n;
        ++n;
    }
    EXPECT_TRUE(log->namesZeroFilled);
    for (WorldCore* w : log->worlds)
        EXPECT_EQ(w, world.get());
}

TEST_F(GUISystemTest, ButtonHeldAtTheFirstPassCountsAsAPress) {
    AddButton("b");
    MouseAt(0, 0);
    Left(true);
    EXPECT_EQ(Frame(), (Lines{"press b", "click b"}));
}

TEST_F(GUISystemTest, CheckBoxFlipsOncePerPressAndShowsItsValueFromBeforeThePass) {
    const Entity box = AddWidget(Widget("box"), 0, 0, 0, GuiCheckBox(false));
    struct Row {
        bool down;
        bool checkedAfter;
        Rgb colour;
    } rows[] = {
        {true, true, Red},    // pressed: the value before the pass selects normal
        {true, true, Blue},   // held: no flip, checked shows active
        {false, true, Blue},  // released
        {true, false, Blue},  // second press flips back, still shown checked
        {false, false, Red},
    };
    MouseAt(0, 0);
    int n = 0;
    for (const Row& row : rows) {
        Left(row.down);
        EXPECT_EQ(Frame(), Lines{}) << "pass " << n;
        EXPECT_EQ(entities->GetComponent<GuiCheckBox>(box).checked, row.checkedAfter) << "pass " << n;
        EXPECT_EQ(probe->pixel, row.colour) << "pass " << n;
        ++n;
    }
}

TEST_F(GUISystemTest, ButtonWithACheckBoxIsNotFlippedButShowsItsValue) {
    const Entity e = AddWidget(Widget("both"), 0, 0, 0, GuiButton{}, GuiCheckBox(true));
    MouseAt(0, 0);
    Frame();
    EXPECT_EQ(probe->pixel, Blue);
    Left(true);
    EXPECT_EQ(Frame(), (Lines{"press both", "click both"}));
    EXPECT_TRUE(entities->GetComponent<GuiCheckBox>(e).checked);
}

TEST_F(GUISystemTest, EveryWidgetUnderTheMouseIsHandledLowerDepthFirst) {
    struct Case {
        float firstZ, secondZ;
        Lines events;
    } cases[] = {
        {0.5f, -0.5f, {"press second", "click second", "press first", "click first"}},
        {0.0f, 0.0f, {"press first", "click first", "press second", "click second"}},
    };
    for (const Case& c : cases) {
        world->Clear();
        AddCamera({0, 0, 0});
        AddButton("first", 0, 0, c.firstZ);
        AddButton("second", 20, 0, c.secondZ);
        Left(false);
        MouseAt(200, 200);
        Frame();
        MouseAt(10, 0);
        Left(true);
        EXPECT_EQ(Frame(), c.events) << c.firstZ << " " << c.secondZ;
    }
}

TEST_F(GUISystemTest, DisabledWidgetIsIgnoredAndKeepsItsFlags) {
    GuiWidget widget = Widget("off");
    widget.enabled = false;
    const Entity e = AddWidget(widget, 0, 0, 0, GuiButton{});
    GuiButton hovered;
    hovered.hovered = true;
    entities->SetComponent(e, hovered);
    MouseAt(0, 0);
    Left(true);
    EXPECT_EQ(Frame(), Lines{});
    EXPECT_EQ(probe->pixel, (Rgb{0, 0, 0}));
    EXPECT_TRUE(ButtonOf(e).hovered);
    // Enabled again away from the mouse: the exit comes now.
    widget.enabled = true;
    entities->SetComponent(e, widget);
    MouseAt(200, 200);
    EXPECT_EQ(Frame(), (Lines{"exit off"}));
}

TEST_F(GUISystemTest, DisabledSystemDrawsStatesButChangesNothing) {
    const Entity b = AddButton("b");
    const Entity box = AddWidget(Widget("box"), 300, 0, 0, GuiCheckBox(false));
    gui->Disable();
    MouseAt(0, 0);
    Left(true);
    EXPECT_EQ(Frame(), Lines{});
    EXPECT_EQ(probe->pixel, Blue);
    EXPECT_FALSE(ButtonOf(b).hovered);
    Frame();
    EXPECT_EQ(probe->pixel, Green);
    MouseAt(300, 0);
    Left(false);
    Frame();
    Left(true);
    Frame();
    EXPECT_FALSE(entities->GetComponent<GuiCheckBox>(box).checked);
}

TEST_F(GUISystemTest, WithoutACurrentCameraNothingHappensButTheMouseIsStored) {
    AddButton("b");
    MouseAt(0, 0);
    Left(true);
    world->UpdateStep();
    log->Take();
    // A pass outside any camera's turn: no camera carries CurrentCamera.
    gui->PostRender();
    EXPECT_EQ(log->Take(), Lines{});
    EXPECT_EQ(gui->GetPreviousMouse().buttons, static_cast<std::uint64_t>(platform::MK_LBUTTON));
    // The press was taken by that pass.
    EXPECT_EQ(Frame(), (Lines{"hover b"}));
}

TEST_F(GUISystemTest, HitTestBordersBelongToTheWidget) {
    // A 2 x 1 widget; the seam shifts the viewport by fractions of a pixel to
    // put the mouse on and just past the borders. Sizes of powers of two keep
    // the conversion exact.
    width = 1024;
    height = 512;
    COMPONENT::Camera settings = entities->GetComponent<COMPONENT::Camera>(camera);
    settings.Width = 1024.0f;
    settings.Height = 512.0f;
    entities->SetComponent(camera, settings);
    AddWidget(Widget("w"), 0, 0, 0, GuiButton{});
    EntityQuery widgets{With<GuiWidget>()};
    entities->RefreshQuery(widgets);
    entities->SetComponent(widgets.GetEntities()[0], COMPONENT::Transform({0, 0, 0}, {0, 0, 0}, {2, 1, 1}));
    struct Case {
        int x, y;
        float shiftX, shiftY;
        bool hit;
    } cases[] = {{1, 0, 0, 0, true},    {-1, 0, 0, 0, true},       {0, 0, 0, 0.5f, true},
                 {0, 0, 0, -0.5f, true}, {1, 0, -0.001f, 0, false}, {0, 0, 0, 0.51f, false}};
    for (const Case& c : cases) {
        SetViewportReader([&] {
            return KMFLOAT4{c.shiftX, c.shiftY, static_cast<float>(width), static_cast<float>(height)};
        });
        MouseAt(c.x, c.y);
        const Lines events = Frame();
        EXPECT_EQ(!events.empty() && events.front() == "hover w", c.hit)
            << c.x << "," << c.y << " shifted " << c.shiftX << "," << c.shiftY;
    }
    SetViewportReader({});
}

TEST_F(GUISystemTest, UntexturedWidgetIsDrawnWhiteWithoutAnySprite) {
    // No sprite has set the program's "color": the widget pass sets it.
    AddWidget(GuiWidget("plain", "", "", "", 1.0f), 0, 0, 0);
    AddWidget(GuiWidget("missing", "Resources\\Textures\\NoSuchFile.png", "", "", 1.0f), 300, 0, 0);
    Frame();
    EXPECT_EQ(probe->pixel, White);
    probe->x = 300;
    Frame();
    EXPECT_EQ(probe->pixel, White);
}

// A menu changing scene from a click handler: the pass stops, the remaining
// buttons publish nothing, the commands queued for the old ones come to
// nothing, and the next frame shows the new scene.
class SceneChangeTest : public GuiWorldTest {
protected:
    void SetUp() override {
        GuiWorldTest::SetUp();
        world->Clear();
        AddCamera({0, 1, 1});
        AddButton("next");
        scenePath = (folder / "next.scene").string();
        SaveScene(*world, scenePath);
        world->Clear();
        camera = AddCamera({0, 0, 0});
        AddButton("one", 0, 0, 0.1f);
        AddButton("two", 10, 0, 0.2f);
        AddButton("three", 20, 0, 0.3f);
        MouseAt(200, 200);
        Frame();
    }

    std::vector<GuiButton> Buttons() {
        EntityQuery query{With<GuiButton>()};
        entities->RefreshQuery(query);
        return query.GetComponents<GuiButton>();
    }

    std::string scenePath;
};

TEST_F(SceneChangeTest, FirstClickLoadingAnotherSceneSilencesTheOthers) {
    log->after = [&](const std::string& line) {
        if (line == "click one") {
            world->Clear();
            world->LoadScene(scenePath);
        }
    };
    MouseAt(15, 0);
    Left(true);
    EXPECT_EQ(Frame(), (Lines{"press one", "click one"}));
    EXPECT_EQ(gui->GetPreviousMouse().buttons, static_cast<std::uint64_t>(platform::MK_LBUTTON));
    log->after = nullptr;

    Left(false);
    EXPECT_EQ(Frame(), (Lines{"hover next"}));
    // Cyan clear colour around the new scene's button.
    probe->x = 200;
    Frame();
    EXPECT_EQ(probe->pixel, (Rgb{0, 255, 255}));
    probe->x = 0;
    Frame();
    EXPECT_EQ(probe->pixel, Green);
}

// The whole frame of widgets is drawn before any handler runs. A handler that
// changes the scene ends the frame: no system drawn after the widgets reads
// it, and the frame is not presented, so the screen keeps the last frame,
// every widget drawn, while the new scene loads, and the frame after shows the
// new scene alone.
TEST_F(SceneChangeTest, AClickThatChangesTheSceneLeavesTheLastFrameUntilTheNewOneIsDrawn) {
    AddButton("far", 300, 0, 0.4f);
    probe->x = 300;
    Frame();
    EXPECT_EQ(probe->pixel, Red) << "the far button, on the screen before the click";
    log->after = [&](const std::string& line) {
        if (line == "click one") {
            world->Clear();
            world->LoadScene(scenePath);
        }
    };
    const int passes = probe->passes;
    const std::uint64_t presented = world->GetPresentedFrameCount();
    MouseAt(15, 0);
    Left(true);
    EXPECT_EQ(Frame(), (Lines{"press one", "click one"}));
    EXPECT_EQ(probe->passes, passes) << "a pass after the clear saw the frame of the old scene";
    EXPECT_EQ(world->GetPresentedFrameCount(), presented) << "the frame of the old scene was presented after the clear";
    log->after = nullptr;

    Left(false);
    MouseAt(200, 200);
    Frame();
    EXPECT_EQ(probe->pixel, (Rgb{0, 255, 255})) << "the new scene's clear colour where the far button was";
    EXPECT_EQ(world->GetPresentedFrameCount(), presented + 1);
}

TEST_F(SceneChangeTest, CommandsQueuedForClearedButtonsComeToNothing) {
    log->after = [&](const std::string& line) {
        if (line == "click two") {
            world->Clear();
            world->LoadScene(scenePath);
        }
    };
    MouseAt(15, 0);
    Left(true);
    // "one" queued its new flags before the clear.
    EXPECT_EQ(Frame(), (Lines{"press one", "click one", "press two", "click two"}));
    const std::vector<GuiButton> buttons = Buttons();
    ASSERT_EQ(buttons.size(), 1u);
    EXPECT_FALSE(buttons[0].hovered);
    EXPECT_FALSE(buttons[0].clicked);
}

} // namespace
