// What GUISystem tells the menus about its buttons. All four carry the widget's
// name (cut to 255 characters, the rest of the array zero) and the world of the
// publishing system; listeners tell buttons apart by name.
#pragma once

#include "kv/core/BoundedCopy.h"
#include "kv/ecs/Event.h"

#include <cstddef>
#include <string_view>

namespace KV {
class WorldCore;
}

namespace KV::EVENT {

struct ButtonEvent : Event {
    static constexpr std::size_t NameSize = 256;

    ButtonEvent(std::string_view name_, WorldCore* world_) : world(world_) { CopyBounded(name, name_); }

    char name[NameSize] = {};
    WorldCore* world = nullptr;
};

// In every pass in which the mouse is over the button without a fresh press.
struct OnButtonHoverEvent : ButtonEvent {
    using ButtonEvent::ButtonEvent;
};

// In the pass in which the left button goes down over the button.
struct OnButtonPressEvent : ButtonEvent {
    using ButtonEvent::ButtonEvent;
};

// Right after the press event, once per press.
struct OnButtonClickEvent : ButtonEvent {
    using ButtonEvent::ButtonEvent;
};

// In the first pass in which the mouse has left a hovered button.
struct OnButtonHoverExitEvent : ButtonEvent {
    using ButtonEvent::ButtonEvent;
};

} // namespace KV::EVENT
