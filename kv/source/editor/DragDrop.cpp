/*
 * Lets an ImGui item act as a drop target for a named payload type and copies the payload into a
 * std::string, returning true only when a payload was accepted this frame.
 */
#include "kv/editor/DragDrop.h"

#include <cstring>

#include <imgui.h>

namespace KV {

bool AcceptDragDropString(const char* typeName, std::string& out)
{
    if (!ImGui::BeginDragDropTarget())
        return false;
    bool accepted = false;
    if (const ImGuiPayload* payload = ImGui::AcceptDragDropPayload(typeName))
    {
        // The payload is the dragged path's bytes, with or without a terminator.
        const char* data = static_cast<const char*>(payload->Data);
        // A negative DataSize counts as empty.
        std::size_t length = payload->DataSize > 0 ? static_cast<std::size_t>(payload->DataSize) : 0;
        if (data)
        {
            // The copy is cut at the first zero byte, so "a.png" followed by a terminator yields
            // "a.png"; without a zero byte, all DataSize bytes are kept.
            const void* zero = std::memchr(data, '\0', length);
            if (zero)
                length = static_cast<std::size_t>(static_cast<const char*>(zero) - data);
            out.assign(data, length);
            accepted = true;
        }
    }
    ImGui::EndDragDropTarget();
    return accepted;
}

} // namespace KV
