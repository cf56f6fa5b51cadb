// The editor entry of EnergyBarInit. It is made here, beside the type, because
// the editor's own registrations live below the game and cannot see it.
#include "game/cards/EnergyBarInit.h"

#include "kv/editor/ComponentEditorRegistry.h"

namespace {

const KV::ComponentEditorRegistration<EnergyBarInit> EnergyBarInitEditor{"Energy Bar Initialise", {}};

} // namespace
