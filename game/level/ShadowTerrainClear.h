// Remove every terrain preview.
#pragma once

#include "kv/ecs/Event.h"

struct ShadowTerrainClear : public KV::Event {};
