// The editor entries of the pause menu's tags. They are made here, beside the
// types, because the editor's own registrations live below the game and cannot
// see them. The back-to-overworld dialog and the quit dialog share the entry
// "Quit Confirmation"; both are filed in this one place so that the dialog tag
// of the pause menu comes first whatever order the program's parts start in.
#include "game/menus/BackConfirmation.h"
#include "game/menus/PauseHTPConfirmation.h"
#include "game/menus/PauseMarker.h"
#include "game/menus/QuitConfirmation.h"

#include "kv/editor/ComponentEditorRegistry.h"

namespace {

const KV::ComponentEditorRegistration<PauseMarker> PauseMarkerEditor{"Pause Marker", {}};
const KV::ComponentEditorRegistration<PauseHTPConfirmation> PauseHTPConfirmationEditor{"Pause HTP Confirmation", {}};
const KV::ComponentEditorRegistration<BackConfirmation> BackConfirmationEditor{"Quit Confirmation", {}};
const KV::ComponentEditorRegistration<QuitConfirmation> QuitConfirmationEditor{"Quit Confirmation", {}};

} // namespace
