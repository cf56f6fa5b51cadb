// The "Component Inspector" window over the entity chosen in the "Entities"
// window: its sections, the name field, the add list with its filter, and
// removal through a section's close button, all through injected input.
#include "EditorWorld.h"

#include "editor/ComponentInspectorSystem.h"
#include "editor/EntityInspectorSystem.h"

#include "kv/ecs/SystemData.h"
#include "kv/editor/ComponentEditorRegistry.h"
#include "kv/gui/GuiCheckBox.h"
#include "kv/transform/Transform.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>

namespace {

using namespace editortest;
using KV::COMPONENT::Transform;

class ComponentInspectorTest : public EditorWorldTest {
protected:
    void SetUp() override
    {
        EditorWorldTest::SetUp();
        // GuiCheckBox is registered here so the add-and-remove test has a component to put on the
        // crate and take off again.
        entities->RegisterComponent<KV::COMPONENT::GuiCheckBox>();
        // The "Entities" window is where SelectCrate clicks, and a selection made there is what
        // this inspector shows.
        world->AddSystem<Engine::EntityInspectorSystem>();
        inspector = world->AddSystem<Engine::ComponentInspectorSystem>();
        crate = entities->CreateEntity(Engine::SystemData("Crate"), Transform({1, 2, 3}, {0, 0, 0}, {1, 1, 1}));
        // One frame lays out both windows before any test searches for text or clicks on it.
        Frame();
    }

    // Chooses the crate in the "Entities" window.
    void SelectCrate()
    {
        // The crate has no parent, so its row label is drawn, and clicking it then drawing one
        // frame should leave the Selected tag on it.
        Click(At("Crate"));
        Frame();
        ASSERT_TRUE(entities->HasComponent<KV::Selected>(crate));
    }

    // Into this window's "Filter" field, right of the "Entities" window's.
    void ClickFilter()
    {
        std::optional<Box> filter = Find("Filter");
        // Both windows draw a "Filter" label. If the first one found lies left of x = 640, it is
        // taken to be the Entities window's, and the second one is used instead.
        if (filter && filter->min.x < 640.0f)
            filter = Find("Filter", 1);
        ASSERT_TRUE(filter.has_value());
        // ImGui draws a field's label to the right of its box, so 40 pixels left of the label
        // lands inside the input box.
        Click(ImVec2(filter->min.x - 40.0f, filter->Centre().y));
    }

    static ImGuiWindow* ScrollingRegion()
    {
        // The compare covers only the 53 characters of the literal, because ImGui names a child
        // window after its parent, a slash and the child's name, and may add an id after that.
        for (ImGuiWindow* window : GImGui->Windows)
            if (std::strncmp(window->Name, "Component Inspector/ComponentInspectorScrollingRegion", 53) == 0)
                return window;
        return nullptr;
    }
    // The close button at the right end of a section's header.
    static ImVec2 CloseButtonOf(const std::string& section)
    {
        ImGuiWindow* region = ScrollingRegion();
        // If the region is missing, the expectation fails and the point becomes -50, which is off
        // the window, so the click hits nothing.
        EXPECT_NE(region, nullptr);
        const ImGuiStyle& style = ImGui::GetStyle();
        // The right edge of the work area, less the frame padding and half a font size, is the
        // centre of a close square one font size wide at the header's right end.
        return ImVec2(region ? region->WorkRect.Max.x - style.FramePadding.x - ImGui::GetFontSize() / 2 : -50.0f,
                      At(section).y);
    }

    // Kept so that tests can read GetAddableNames directly.
    Engine::ComponentInspectorSystem* inspector = nullptr;
    KV::Entity crate;
};

TEST_F(ComponentInspectorTest, ReportsNoSelectionAndMultipleSelections)
{
    EXPECT_TRUE(Find("No entities selected!").has_value());
    // Barrel gets only a name; selecting it with the crate makes two selections.
    const KV::Entity other = entities->CreateEntity(Engine::SystemData("Barrel"));
    entities->AddComponent<KV::Selected>(crate);
    entities->AddComponent<KV::Selected>(other);
    Frame();
    EXPECT_TRUE(Find("Multiple entities selected!").has_value());
    EXPECT_FALSE(Find("Transform").has_value());
}

TEST_F(ComponentInspectorTest, ShowsTheSectionsAndOffersEveryOtherNameSorted)
{
    SelectCrate();
    EXPECT_TRUE(SavePicture("editor_component_inspector.png"));
    EXPECT_TRUE(Find("Transform").has_value());
    EXPECT_TRUE(Find("Position").has_value());
    const std::vector<std::string>& names = inspector->GetAddableNames();
    EXPECT_EQ(names.size(), KV::ComponentEditorRegistry::Instance().GetEntries().size() - 1);
    EXPECT_TRUE(std::is_sorted(names.begin(), names.end()));
    ASSERT_FALSE(names.empty());
    // std::is_sorted on std::string compares bytes, so capitals sort before lower case and "AABB"
    // comes first.
    EXPECT_EQ(names.front(), "AABB");
    // Exactly one copy shows that the names hold no duplicates.
    EXPECT_EQ(std::count(names.begin(), names.end(), "Quit Confirmation"), 1);
    EXPECT_EQ(std::count(names.begin(), names.end(), "Transform"), 0);
    EXPECT_LT(std::find(names.begin(), names.end(), "Disabled"), std::find(names.begin(), names.end(), "Effects Data"));
}

TEST_F(ComponentInspectorTest, TheFilterKeepsCaseSensitiveMatches)
{
    SelectCrate();
    ClickFilter();
    // The filter is case-sensitive, so "Data" keeps names with a capital D and drops "Cutscene
    // data" and the rest of the lowercase "data" names.
    Type("Data");
    Frame();
    for (const char* shown : {"Camera Control Data", "Character Data", "Character Grid Data", "Effects Data",
                              "Terrain Data"})
        EXPECT_TRUE(Find(shown).has_value()) << shown;
    for (const char* hidden : {"Cutscene data", "Movement data", "AI data", "AABB"})
        EXPECT_FALSE(Find(hidden).has_value()) << hidden;
}

TEST_F(ComponentInspectorTest, EditsATransformFieldInTheEntity)
{
    SelectCrate();
    // Ctrl and a click turn the first of Position's three fields into a text field.
    const Box label = *Find("Position");
    ImGuiWindow* region = ScrollingRegion();
    ASSERT_NE(region, nullptr);
    const float left = region->WorkRect.Min.x;
    // The three fields span from the region's left edge to the label, less the inner spacing. The
    // first field's centre is then about a sixth of that width, so with a width of 300 the click
    // lands at left + 50.
    const float width = label.min.x - ImGui::GetStyle().ItemInnerSpacing.x - left;
    Ctrl(true);
    Click(ImVec2(left + width / 6, label.Centre().y));
    Ctrl(false);
    Type("12.5");
    const Transform t = entities->GetComponent<Transform>(crate);
    EXPECT_FLOAT_EQ(t.position.x, 12.5f);
    // y stays at 2, showing that only the first field changed.
    EXPECT_FLOAT_EQ(t.position.y, 2.0f);
}

TEST_F(ComponentInspectorTest, RenamesThroughTheNameField)
{
    SelectCrate();
    const Box label = *Find("Name");
    Click(ImVec2(label.min.x - 12.0f, label.Centre().y)); // after the end of the text
    Type("Lid");
    // The cursor sat after "Crate", so the typed text is appended, and the name buffer now reads
    // "CrateLid".
    EXPECT_STREQ(entities->GetComponent<Engine::SystemData>(crate).name, "CrateLid");
    Frame();
    EXPECT_TRUE(Find("CrateLid").has_value());
}

TEST_F(ComponentInspectorTest, AddsFromTheListAndRemovesWithTheSectionsCloseButton)
{
    SelectCrate();
    ClickFilter();
    // Typing "Check" narrows the add list so that "Gui Check Box" is shown and can be clicked.
    Type("Check");
    Click(At("Gui Check Box"));
    EXPECT_TRUE(entities->HasComponent<KV::COMPONENT::GuiCheckBox>(crate));
    Frame();
    EXPECT_TRUE(Find("Checked").has_value());
    const std::vector<std::string>& names = inspector->GetAddableNames();
    // Once on the entity, a component is no longer offered for adding.
    EXPECT_EQ(std::count(names.begin(), names.end(), "Gui Check Box"), 0);

    Click(CloseButtonOf("Gui Check Box"));
    EXPECT_FALSE(entities->HasComponent<KV::COMPONENT::GuiCheckBox>(crate));
    EXPECT_TRUE(entities->HasComponent<Transform>(crate));
    // The close button removes the component, yet the registry entry's open flag still reads true
    // afterwards.
    EXPECT_TRUE(KV::ComponentEditorRegistry::Instance().Find("Gui Check Box")->open);
    Frame();
    EXPECT_FALSE(Find("Checked").has_value());
    EXPECT_TRUE(Find("Gui Check Box").has_value()); // back in the add list
}

} // namespace
