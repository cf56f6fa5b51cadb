/*
 * Reads the file list of a drop by the number WM_DROPFILES carried; after DragFinish, or for an
 * unknown number, the count is 0 and every name is empty.
 */
#include "platform/Drop.h"

#include "EventTranslation.h"

namespace platform {

std::uint32_t DragQueryFileCount(std::uint64_t drop)
{
    const auto* files = detail::FindDrop(drop);
    return files ? static_cast<std::uint32_t>(files->size()) : 0;
}

std::string DragQueryFile(std::uint64_t drop, std::uint32_t index)
{
    const auto* files = detail::FindDrop(drop);
    return files && index < files->size() ? (*files)[index] : std::string();
}

void DragFinish(std::uint64_t drop)
{
    detail::EraseDrop(drop);
}

} // namespace platform
