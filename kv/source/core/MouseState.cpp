#include "kv/core/MouseState.h"

namespace KV {

namespace {
// Constant-initialised, so a reader installed by a static initialiser of any
// other file is never overwritten.
MouseReader installedReader = nullptr;
} // namespace

bool MouseState::IsButtonDown(std::uint64_t mask) const
{
    return (buttons & mask) == mask;
}

bool MouseState::IsButtonUp(std::uint64_t mask) const
{
    return !IsButtonDown(mask);
}

void SetMouseReader(MouseReader reader)
{
    installedReader = reader;
}

MouseState ReadMouse()
{
    return installedReader ? installedReader() : MouseState{};
}

} // namespace KV
