// The editor entry of Cursor, made beside the type because the editor's own
// registrations live below the game and cannot see it. Its inspector edits the
// picture path and takes image files dragged from the resource browser.
#include "game/menus/Cursor.h"

#include "kv/core/BoundedCopy.h"
#include "kv/ecs/ComponentOps.h"
#include "kv/editor/ComponentEditorRegistry.h"
#include "kv/editor/DragDrop.h"

#include <imgui.h>

#include <string>

namespace {

void CursorInspector(const KV::Entity& entity)
{
    if (!KV::HasComponent<Cursor>(nullptr, entity))
        return;
    Cursor cursor = KV::GetComponent<Cursor>(entity);
    const std::string before = cursor.Texture;

    ImGui::PushID("Texture");
    ImGui::InputText("Texture", cursor.Texture, sizeof cursor.Texture);
    std::string dropped;
    if (KV::AcceptDragDropString("TextureSelected", dropped) && dropped != before)
        cursor.SetTexture(dropped); // a path too long for the field is cut, never overrun
    ImGui::PopID();

    KV::SetComponent<Cursor>(entity, cursor);
}

const KV::ComponentEditorRegistration<Cursor> CursorEditor{"Cursor", {{"Texture", &Cursor::Texture}},
                                                           &CursorInspector};

} // namespace
