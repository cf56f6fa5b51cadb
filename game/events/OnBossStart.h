// The boss fight begins.
#pragma once

#include "kv/ecs/Event.h"

struct OnBossStart : public KV::Event {};
