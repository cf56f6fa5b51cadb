// Starts the next wave: the spawner system advances its wave number.
#pragma once

#include "kv/ecs/Event.h"

struct LaunchWave : public KV::Event {};
