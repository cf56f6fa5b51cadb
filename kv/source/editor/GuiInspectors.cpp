/*
 * Registers editor entries for the GUI widget, button and check box components, and gives the
 * widget an inspector of its own. The inspector copies the widget out of its entity and draws its
 * enabled flag and name through the reflected field map. It draws each of the three texture-name
 * buffers as a text field that also takes a dropped texture, then writes the whole copy back. The
 * button registers no fields, and the check box shows only its checked flag.
 */
#include "kv/editor/GuiInspectors.h"

#include "kv/core/BoundedCopy.h"
#include "kv/ecs/ComponentOps.h"
#include "kv/editor/ComponentEditorRegistry.h"
#include "kv/editor/DragDrop.h"
#include "kv/gui/GuiButton.h"
#include "kv/gui/GuiCheckBox.h"
#include "kv/gui/GuiWidget.h"

#include <imgui.h>

#include <string>

namespace KV {

using COMPONENT::GuiButton;
using COMPONENT::GuiCheckBox;
using COMPONENT::GuiWidget;

namespace {

const ComponentEditorRegistration<GuiWidget> GuiWidgetEditor{"Gui Widget",
                                                             {{"Enabled", &GuiWidget::enabled},
                                                              {"Name", &GuiWidget::name},
                                                              {"Normal", &GuiWidget::normal},
                                                              {"Active", &GuiWidget::active},
                                                              {"Hover", &GuiWidget::hover},
                                                              {"Alpha", &GuiWidget::alpha}},
                                                             &GuiWidgetInspector};

const ComponentEditorRegistration<GuiButton> GuiButtonEditor{"Gui Button", {}};

const ComponentEditorRegistration<GuiCheckBox> GuiCheckBoxEditor{"Gui Check Box",
                                                                 {{"Checked", &GuiCheckBox::checked}}};

// A text field over a texture name that also takes a dropped texture.
void EditTexture(const char* label, char (&field)[GuiWidget::TextSize]) {
    // The ID scope keeps each field's drop target apart from the other two texture fields.
    ImGui::PushID(label);
    ImGui::InputText(label, field, sizeof field);
    std::string dropped;
    if (AcceptDragDropString("TextureSelected", dropped))
        CopyBounded(field, dropped);
    ImGui::PopID();
}

} // namespace

void GuiWidgetInspector(const Entity& entity) {
    // An entity without a widget gets nothing drawn and nothing written.
    if (!HasComponent<GuiWidget>(nullptr, entity))
        return;
    GuiWidget widget = GetComponent<GuiWidget>(entity);
    {
        // The field map reflects the local copy, so reflected edits land in the copy written back
        // below.
        const TypeErase::FieldMap fields = TypeErase::Reflect(widget);
        // Only these two fields go through reflection; a name missing from the map is skipped
        // without a widget.
        for (const char* name : {"Enabled", "Name"})
            if (const auto found = fields.find(name); found != fields.end())
                TypeErase::DrawField(found->second);
    }
    EditTexture("Normal", widget.normal);
    EditTexture("Active", widget.active);
    EditTexture("Hover", widget.hover);
    // The copy is written back every frame, whether or not anything changed.
    SetComponent<GuiWidget>(entity, widget);
}

} // namespace KV
