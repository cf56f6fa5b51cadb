// Published in every camera pass that shows the card tool tip.
#pragma once

#include "kv/ecs/Event.h"

namespace EVENT {

struct ToolTipOutEvent : KV::Event {};

} // namespace EVENT
