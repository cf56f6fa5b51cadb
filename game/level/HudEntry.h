// The elements of one unit's health panel.
#pragma once

#include "kv/ecs/Entity.h"

struct HudEntry {
    KV::Entity unit;
    KV::Entity root; // the frame; the other four hang on it
    KV::Entity healthBack;
    KV::Entity energyBack;
    KV::Entity healthFill;
    KV::Entity classIcon;
};
