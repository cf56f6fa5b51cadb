// Published each time a right press on a hand card opens the card information box.
#pragma once

#include "kv/ecs/Event.h"

namespace EVENT {

struct InfoBoxOutEvent : KV::Event {};

} // namespace EVENT
