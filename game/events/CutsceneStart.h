// A scripted cutscene begins: card play is locked and the letterbox bars come in.
#pragma once

#include "kv/ecs/Event.h"

struct CutsceneStart : public KV::Event {};
