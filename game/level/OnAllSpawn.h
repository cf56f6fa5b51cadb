// The wave launched last has finished spawning.
#pragma once

#include "kv/ecs/Event.h"

struct OnAllSpawn : public KV::Event {};
