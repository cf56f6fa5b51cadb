#pragma once
// Files dropped onto a window that accepts them (DragAcceptFiles) arrive as
// one WM_DROPFILES message whose wParam is a drop handle.

#include <cstdint>
#include <string>

namespace platform {

// The number of files in the drop.
std::uint32_t DragQueryFileCount(std::uint64_t drop);

// The full path of the index-th dropped file; empty when there is none.
std::string DragQueryFile(std::uint64_t drop, std::uint32_t index);

// Releases the drop handle; the handle is dead afterwards.
void DragFinish(std::uint64_t drop);

} // namespace platform
