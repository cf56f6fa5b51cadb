// The letterbox and chapter-title sequence that opens a level has finished.
#pragma once

#include "kv/ecs/Event.h"

struct BlackBarEnd : public KV::Event {};
