// The boss has been defeated.
#pragma once

#include "kv/ecs/Event.h"

struct OnBossEnd : public KV::Event {};
