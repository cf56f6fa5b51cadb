// Published when a left press closes an open card information box.
#pragma once

#include "kv/ecs/Event.h"

namespace EVENT {

struct InfoBoxCloseEvent : KV::Event {};

} // namespace EVENT
