// What the context menu tells its listeners: the name of the menu that was open
// and the text of the entry chosen in it. Listeners ignore the names and
// actions they do not handle.
#pragma once

#include "kv/ecs/Event.h"

#include <string>

namespace KV {

struct ContextEvent : Event {
    ContextEvent(const std::string& name_, const std::string& action_) : name(name_), action(action_) {}

    std::string name;
    std::string action;
};

} // namespace KV
