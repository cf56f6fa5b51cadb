/*
 * Registers the Font component's inspector and draws it. The three fields are edited on a copy of
 * the component, and the copy is written back to the entity each time the inspector runs.
 */
#include "kv/editor/TextInspectors.h"

#include "kv/core/BoundedCopy.h"
#include "kv/ecs/ComponentOps.h"
#include "kv/editor/ComponentEditorRegistry.h"
#include "kv/editor/DragDrop.h"
#include "kv/text/Font.h"

#include <imgui.h>

#include <string>

namespace KV {

using COMPONENT::Font;

namespace {

const ComponentEditorRegistration<Font> FontEditor{
    "Font", {{"Font", &Font::font}, {"Text", &Font::text}, {"Color", &Font::color}}, &FontInspector};

} // namespace

void FontInspector(const Entity& entity) {
    if (!HasComponent<Font>(nullptr, entity))
        return;
    Font font = GetComponent<Font>(entity);

    ImGui::PushID("Font");
    ImGui::InputText("Font", font.font, sizeof font.font);
    std::string dropped;
    // A string dropped from a "FontSelected" drag source replaces the font name, but only when it
    // differs from the current one.
    if (AcceptDragDropString("FontSelected", dropped) && dropped != font.font)
        CopyBounded(font.font, dropped);
    ImGui::PopID();

    ImGui::PushID("Text");
    ImGui::InputText("Text", font.text, sizeof font.text);
    ImGui::PopID();

    // In ImGui, a minimum and maximum that are both 0 leave the colour unclamped.
    ImGui::DragFloat4("Color", &font.color.x, 1.0f, 0.0f, 0.0f, "%.3f");

    SetComponent<Font>(entity, font);
}

} // namespace KV
