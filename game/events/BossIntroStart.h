// A boss introduction begins: the letterbox system shows the boss's overlay.
#pragma once

#include "kv/ecs/Event.h"

struct BossIntroStart : public KV::Event {};
