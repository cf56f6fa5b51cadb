#pragma once
// Turns one SDL event into the window messages it stands for.

#include "platform/Messages.h"

#include <SDL.h>

#include <cstdint>
#include <deque>
#include <string>
#include <vector>

namespace platform::detail {

// Appends the messages for the event (none, one or several) to `out`, and
// follows the button, modifier and cursor state from it.
void TranslateEvent(const SDL_Event& event, std::deque<Message>& out);

// The virtual-key code of a key, and whether it is an extended key; code 0 for
// keys without one.
struct VirtualKey {
    std::uint64_t code = 0;
    bool extended = false;
};
VirtualKey VirtualKeyOf(const SDL_Keysym& key);

// Cursor position in screen coordinates as followed from mouse events.
bool TrackedCursor(std::int32_t& x, std::int32_t& y);

// Drop handles made for WM_DROPFILES.
std::uint64_t NewDrop(std::vector<std::string> files);
const std::vector<std::string>* FindDrop(std::uint64_t drop);
void EraseDrop(std::uint64_t drop);

} // namespace platform::detail
