// Asks the pause menu to hold game time (time scale 0) until SetUnPause.
#pragma once

#include "kv/ecs/Event.h"

struct SetPause : public KV::Event {};
