// A scripted cutscene has ended.
#pragma once

#include "kv/ecs/Event.h"

struct CutsceneEnd : public KV::Event {};
