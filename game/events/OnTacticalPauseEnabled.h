// Space turned the tactical pause on.
#pragma once

#include "kv/ecs/Event.h"

struct OnTacticalPauseEnabled : public KV::Event {};
