// Space turned the tactical pause off.
#pragma once

#include "kv/ecs/Event.h"

struct OnTacticalPauseDisabled : public KV::Event {};
