// Lifts the pause that SetPause asked for.
#pragma once

#include "kv/ecs/Event.h"

struct SetUnPause : public KV::Event {};
