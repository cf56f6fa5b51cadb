// The canvas base through a small canvas of its own, drawn by the ImGui host
// of a world holding Level1.scene, with the pointer injected as window-system
// events.
#include "EditorSceneWorld.h"

#include "editor/CanvasSystem.h"

#include "kv/editor/ImGuiSystem.h"

#include <imgui.h>
#include <imgui_internal.h>

#include <string>

namespace {

using namespace editortest;

// A canvas with no update logic of its own: it records the name of each element the base hands to
// DrawElement, so a test can read which elements a frame drew and in what order, and it makes
// DrawCanvas callable from the host.
class TestCanvas : public Engine::CanvasSystem {
public:
    explicit TestCanvas(void* owner) : CanvasSystem(owner) {}
    void OnUpdate() override {}
    void DrawElement(const Engine::CanvasElement& element) override { drawn.push_back(element.name); }
    void Draw() { DrawCanvas(); }

    std::vector<std::string> drawn;
};

class Canvas : public EditorSceneTest {
protected:
    void SetUp() override
    {
        EditorSceneTest::SetUp();
        // The fixture itself is the owner, which the first test reads back through GetOwner; the
        // menu-bar callback then has the ImGui host call Draw in each frame, and the pass below
        // makes the first such frame.
        canvas = world->AddSystem<TestCanvas>(this);
        world->GetSystem<KV::ImGuiSystem>()->AddMenuBar(KV::ImGuiCallback(canvas, &TestCanvas::Draw));
        Pass();
    }

    TestCanvas* canvas = nullptr;
};

// Pinned elements stay where the canvas places them, so their windows can be checked pixel by
// pixel.
constexpr int kPinned = ImGuiWindowFlags_NoMove | ImGuiWindowFlags_NoResize;

TEST_F(Canvas, MouseQueriesUseTheElementRectangleEdgesIncluded)
{
    EXPECT_EQ(canvas->GetOwner(), this);
    // Placed at 0.25 x 1280 + 10 = 330 and 0.5 x 720 - 20 = 340, and sized 0.5 x 1280 = 640 by
    // 0.25 x 720 = 180, so its right and bottom edges fall at 970 and 520.
    canvas->AddElement("Panel", 0.25f, 0.5f, 0.5f, 0.25f, kPinned, false, 10.0f, -20.0f, 0.0f, 0.0f);
    Pass();
    ASSERT_EQ(ImGui::GetIO().DisplaySize.x, 1280.0f);
    ImGuiWindow* window = ImGui::FindWindowByName("Panel");
    ASSERT_NE(window, nullptr);
    EXPECT_FLOAT_EQ(window->Pos.x, 330.0f);
    EXPECT_FLOAT_EQ(window->Pos.y, 340.0f);
    EXPECT_FLOAT_EQ(window->Size.x, 640.0f);
    EXPECT_FLOAT_EQ(window->Size.y, 180.0f);

    struct Case {
        Pixel at;
        Uint8 button; // 0: none
        bool over, clicked;
    };
    // Each edge pixel and the one just past it: 970 and 330 count as over, while 971 and 329 do
    // not. Only a left press inside the element counts as a click.
    const Case cases[] = {
        {{970, 520}, 0, true, false},
        {{971, 520}, 0, false, false},
        {{330, 340}, 0, true, false},
        {{329, 340}, 0, false, false},
        {{600, 400}, SDL_BUTTON_LEFT, true, true},
        {{600, 400}, SDL_BUTTON_RIGHT, true, false},
        {{100, 100}, SDL_BUTTON_LEFT, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.at.x) + "," + std::to_string(c.at.y));
        // No pass runs between the injected events and the queries below, and each press is
        // released before the next case begins.
        MoveTo(c.at);
        if (c.button != 0)
            Press(c.at, c.button);
        EXPECT_EQ(canvas->IsMouseOver(), c.over);
        EXPECT_EQ(canvas->IsClicked(), c.clicked);
        // The program-wide answers are expected to match this canvas's own answers.
        EXPECT_EQ(Engine::CanvasSystem::IsAnyMouseOver(), c.over);
        EXPECT_EQ(Engine::CanvasSystem::IsAnyClicked(), c.clicked);
        if (c.button != 0)
            Release(c.at, c.button);
    }

    // A closed canvas reports no pointer over it, with no pass needed after closing.
    canvas->SetOpen(false);
    MoveTo({600, 400});
    EXPECT_FALSE(canvas->IsMouseOver());
    EXPECT_FALSE(Engine::CanvasSystem::IsAnyMouseOver());
}

TEST_F(Canvas, OnlyClosableElementsShowACloseButtonAndAClosedCanvasDrawsNothing)
{
    // The sixth argument alone decides whether the element's window gets a close button.
    canvas->AddElement("Closable", 0.1f, 0.1f, 0.3f, 0.3f, kPinned, true);
    canvas->AddElement("Other", 0.5f, 0.1f, 0.3f, 0.3f, kPinned, false);
    Pass();
    // After one pass each element has been drawn once, in the order it was added.
    EXPECT_EQ(canvas->drawn, (std::vector<std::string>{"Closable", "Other"}));
    ImGuiWindow* closable = ImGui::FindWindowByName("Closable");
    ImGuiWindow* other = ImGui::FindWindowByName("Other");
    ASSERT_NE(closable, nullptr);
    ASSERT_NE(other, nullptr);
    EXPECT_TRUE(closable->HasCloseButton);
    EXPECT_FALSE(other->HasCloseButton);
    // The close button clears the canvas's open flag (ImGui takes the
    // pointer's place from the window system, so it is not clicked here).
    canvas->SetOpen(false);
    canvas->drawn.clear();
    Pass();
    EXPECT_TRUE(canvas->drawn.empty());
    // Since nothing submits it this frame, the element's window is no longer active in ImGui.
    EXPECT_FALSE(closable->Active);
}

TEST_F(Canvas, MovableElementKeepsItsPlaceInFractionsOfTheDisplay)
{
    // Flags of 0 leave the window movable. Its place is read back as fractions of the 1280 x 720
    // display, while the offset stays in pixels.
    canvas->AddElement("Free", 0.5f, 0.5f, 0.2f, 0.2f, 0, false, 15.0f, 5.0f);
    Pass();
    ImGuiWindow* window = ImGui::FindWindowByName("Free");
    ASSERT_NE(window, nullptr);
    const auto element = canvas->FindElement("Free");
    ASSERT_TRUE(element.has_value());
    EXPECT_FLOAT_EQ(element->position[0], window->Pos.x / 1280.0f);
    EXPECT_FLOAT_EQ(element->position[1], window->Pos.y / 720.0f);
    EXPECT_FLOAT_EQ(element->size[0], window->Size.x / 1280.0f);
    EXPECT_FLOAT_EQ(element->positionOffset[0], 15.0f);
    // The rectangle of the queries lies at the window plus the offset.
    MoveTo({static_cast<int>(window->Pos.x) + 15, static_cast<int>(window->Pos.y) + 5});
    // With offsets of 15 and 5, the query rectangle starts 15 pixels to the right of the window,
    // so Pos.x + 10 falls outside it.
    EXPECT_TRUE(canvas->IsMouseOver());
    MoveTo({static_cast<int>(window->Pos.x) + 10, static_cast<int>(window->Pos.y) + 5});
    EXPECT_FALSE(canvas->IsMouseOver());
}

// This test runs without a fixture. Constructing a canvas enters it in the program-wide list and
// destroying it takes it out, and the list keeps construction order.
TEST(CanvasList, ElementsAndTheProgramWideList)
{
    EXPECT_FALSE(Engine::CanvasSystem::IsAnyMouseOver());
    auto first = std::make_unique<TestCanvas>(nullptr);
    auto second = std::make_unique<TestCanvas>(nullptr);
    auto third = std::make_unique<TestCanvas>(nullptr);
    using List = std::vector<Engine::CanvasSystem*>;
    EXPECT_EQ(Engine::CanvasSystem::Canvases(), (List{first.get(), second.get(), third.get()}));
    second.reset();
    EXPECT_EQ(Engine::CanvasSystem::Canvases(), (List{first.get(), third.get()}));

    first->AddElement("Twice", 0.1f, 0.1f, 0.1f, 0.1f, 0, false);
    first->AddElement("Once", 0.2f, 0.2f, 0.1f, 0.1f, 0, false);
    first->AddElement("Twice", 0.3f, 0.3f, 0.1f, 0.1f, 0, false);
    // When a name appears twice, the setter and RemoveElement act on the first match, so the
    // element left keeps its 0.3. A missing name is ignored and does not change the count.
    first->SetElementPosition("Twice", 0.4f, 0.4f);
    first->SetElementSize("Missing", 0.9f, 0.9f);
    first->RemoveElement("Twice");
    const std::vector<Engine::CanvasElement> left = first->GetElements();
    ASSERT_EQ(left.size(), 2u);
    EXPECT_EQ(left[0].name, "Once");
    EXPECT_EQ(left[1].name, "Twice");
    EXPECT_FLOAT_EQ(left[1].position[0], 0.3f);
    first->SetElementOffset("Once", 4.0f, 5.0f);
    EXPECT_FLOAT_EQ(first->FindElement("Once")->positionOffset[1], 5.0f);
    EXPECT_FALSE(first->FindElement("Missing").has_value());
    first->ClearElements();
    EXPECT_TRUE(first->GetElements().empty());

    first.reset();
    third.reset();
    EXPECT_TRUE(Engine::CanvasSystem::Canvases().empty());
}

} // namespace
