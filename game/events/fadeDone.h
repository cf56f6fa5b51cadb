// A fade to black has reached full black.
#pragma once

#include "kv/ecs/Event.h"

struct fadeDone : public KV::Event {};
