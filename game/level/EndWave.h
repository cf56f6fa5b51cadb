// No spawner is left in the level (sent at most once per level).
#pragma once

#include "kv/ecs/Event.h"

struct EndWave : public KV::Event {};
