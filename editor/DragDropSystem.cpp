/*
 * Moves each setter's argument into its member, so a held payload is replaced whole.
 */
#include "editor/DragDropSystem.h"

#include <utility>

namespace KV {

void DragDropSystem::SetPayload(std::string text)
{
    payload = std::move(text);
    text.clear();
}

void DragDropSystem::SetPayloadExtra(std::string text)
{
    payloadExtra = std::move(text);
    text.clear();
}

} // namespace KV
