// A played card's flying picture reached its target and was destroyed.
#pragma once

#include "kv/ecs/Event.h"

struct CardUsedDestruct : KV::Event {};
