// The widget components in the editor: their entries, and the widget inspector
// under a headless ImGui frame, with texture names dropped onto its fields as
// the resource browser drops them.
#include "ImGuiFrame.h"

#include "kv/ecs/EntityManager.h"
#include "kv/ecs/EventManager.h"
#include "kv/editor/ComponentEditorRegistry.h"
#include "kv/editor/GuiInspectors.h"
#include "kv/gui/GuiButton.h"
#include "kv/gui/GuiCheckBox.h"
#include "kv/gui/GuiWidget.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

namespace {

using KV::ComponentEditorRegistry;
using KV::Entity;
using KV::COMPONENT::GuiButton;
using KV::COMPONENT::GuiCheckBox;
using KV::COMPONENT::GuiWidget;

// Store with the three widget types, published for the editor callbacks, plus one headless ImGui
// frame reused by every step of a test.
class GuiInspectors : public ::testing::Test {
protected:
    GuiInspectors() : manager(&events) {
        manager.Initialize(nullptr, 64);
        manager.RegisterComponent<GuiWidget>();
        manager.RegisterComponent<GuiButton>();
        manager.RegisterComponent<GuiCheckBox>();
        KV::SetCurrentEntityManager(&manager);
    }
    ~GuiInspectors() override { KV::SetCurrentEntityManager(nullptr); }

    // Static because it only reads the global registry, not the fixture's store.
    static KV::ComponentEditorEntry& Entry(const char* name) {
        KV::ComponentEditorEntry* entry = ComponentEditorRegistry::Instance().Find(name);
        EXPECT_NE(entry, nullptr) << name;
        return *entry;
    }

    // Drags `text` from a source button drawn above the inspector and drops it
    // on the inspector's row `row` (0 "Enabled", 1 "Name", 2 "Normal", ...).
    void DropOnRow(Entity entity, const std::string& text, int row) {
        ImVec2 source{};
        ImVec2 fields{};
        // Redraws the same layout every frame, a 120 by 20 drag-source button and the widget
        // inspector directly below it, recording where each starts.
        const auto draw = [&] {
            ImGui::Button("drag", ImVec2(120, 20));
            source = ImGui::GetItemRectMin();
            if (ImGui::BeginDragDropSource()) {
                // The size includes the terminating zero, as the resource browser's payload does.
                ImGui::SetDragDropPayload("TextureSelected", text.c_str(), text.size() + 1);
                ImGui::EndDragDropSource();
            }
            // The cursor after the button is where the inspector's first row begins.
            fields = ImGui::GetCursorScreenPos();
            KV::GuiWidgetInspector(entity);
        };
        frame.Run(draw);
        const ImVec2 grab{source.x + 10, source.y + 10};
        // Centre of the wanted row: 40 pixels in, and row times the row pitch plus half a row
        // down; for example with a frame height of 19 and spacing of 4, row 2 lands at fields.y +
        // 2 * 23 + 9.5 = fields.y + 55.5.
        const ImVec2 target{fields.x + 40,
                            fields.y + ImGui::GetFrameHeightWithSpacing() * static_cast<float>(row) +
                                ImGui::GetFrameHeight() / 2};
        // The pointer rests on the source unpressed, is pressed, then moves 30 pixels while held,
        // past ImGui's drag threshold so a drag starts before reaching the target.
        frame.MouseAt(grab, false);
        frame.Run(draw);
        frame.MouseAt(grab, true);
        frame.Run(draw);
        frame.MouseAt(ImVec2(grab.x + 30, grab.y + 5), true);
        frame.Run(draw);
        frame.MouseAt(target, true);
        frame.Run(draw);
        // Releasing over the target row is the frame on which the drop is delivered; one more
        // frame is drawn afterwards.
        frame.MouseAt(target, false);
        frame.Run(draw);
        frame.Run(draw);
    }

    KV::EventManager events;
    KV::EntityManager manager;
    ImGuiFrame frame;
};

TEST_F(GuiInspectors, EntriesTestAddAndRemoveTheirTypes) {
    const Entity entity = manager.CreateEntity();
    KV::CommandBuffer commands;
    for (const char* name : {"Gui Widget", "Gui Button", "Gui Check Box"}) {
        // None of the three types is present before the adds.
        EXPECT_FALSE(Entry(name).has.front()(entity)) << name;
        Entry(name).add.front()(entity, commands);
    }
    // All three adds were queued; one playback applies them together.
    commands.Playback(manager);
    for (const char* name : {"Gui Widget", "Gui Button", "Gui Check Box"})
        EXPECT_TRUE(Entry(name).has.front()(entity)) << name;
    // The editor's add carries the defaults.
    EXPECT_TRUE(manager.GetComponent<GuiWidget>(entity).enabled);
    // An alpha of 1 rather than 0 tells a default-constructed widget from a zeroed record.
    EXPECT_EQ(manager.GetComponent<GuiWidget>(entity).alpha, 1.0f);
    EXPECT_FALSE(manager.GetComponent<GuiCheckBox>(entity).checked);
    for (const char* name : {"Gui Widget", "Gui Button", "Gui Check Box"})
        Entry(name).remove.front()(entity, commands);
    commands.Playback(manager);
    for (const char* name : {"Gui Widget", "Gui Button", "Gui Check Box"})
        EXPECT_FALSE(Entry(name).has.front()(entity)) << name;
}

TEST_F(GuiInspectors, DroppedTextureReplacesTheFieldItLandsOn) {
    const char* dropped = "Resources\\Textures\\UI\\Dropped.png";
    // Rows 2 to 4 are the Normal, Active and Hover fields; each pass uses a fresh entity so only
    // the field under the drop changes.
    for (int row = 2; row <= 4; ++row) {
        const Entity entity = manager.CreateEntity(GuiWidget("w", "normal.png", "active.png", "hover.png", 0.5f));
        DropOnRow(entity, dropped, row);
        const GuiWidget after = manager.GetComponent<GuiWidget>(entity);
        // Only the landed field takes the dropped name; the other textures, the name and alpha
        // stay as constructed.
        EXPECT_STREQ(after.normal, row == 2 ? dropped : "normal.png") << row;
        EXPECT_STREQ(after.active, row == 3 ? dropped : "active.png") << row;
        EXPECT_STREQ(after.hover, row == 4 ? dropped : "hover.png") << row;
        EXPECT_STREQ(after.name, "w");
        EXPECT_EQ(after.alpha, 0.5f);
    }
}

TEST_F(GuiInspectors, LongDropIsCutToTheField) {
    const Entity entity = manager.CreateEntity(GuiWidget("w", "normal.png", "", "", 1.0f));
    DropOnRow(entity, std::string(400, 'd'), 2);
    // A 400-character drop is stored as its first 255 characters.
    EXPECT_EQ(std::string(manager.GetComponent<GuiWidget>(entity).normal), std::string(255, 'd'));
}

TEST_F(GuiInspectors, CheckBoxEntryEditsItsValueInPlace) {
    const Entity entity = manager.CreateEntity(GuiCheckBox(false));
    const auto draw = [&] { Entry("Gui Check Box").inspect.front()(entity); };
    frame.Run(draw);
    const ImVec2 box{8 + ImGui::GetFrameHeight() / 2, 27 + ImGui::GetFrameHeight() / 2};
    // Hover, press and release at the same point over three frames so ImGui sees a whole click on
    // the checkbox.
    frame.MouseAt(box, false);
    frame.Run(draw);
    frame.MouseAt(box, true);
    frame.Run(draw);
    frame.MouseAt(box, false);
    frame.Run(draw);
    // The checked state is read back from the store after the click.
    EXPECT_TRUE(manager.GetComponent<GuiCheckBox>(entity).checked);
}

} // namespace
