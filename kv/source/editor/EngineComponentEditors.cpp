// Editor entries of the engine's own component types. Each type's reflected
// fields are listed with the display names the inspector shows.
#include "kv/audio/AudioComponents.h"
#include "kv/ecs/Disabled.h"
#include "kv/ecs/SystemData.h"
#include "kv/editor/ComponentEditorRegistry.h"

namespace KV {

namespace {

using COMPONENT::SFXSetting;
using COMPONENT::SongSetting;
using COMPONENT::TAG::Disabled;
using Engine::SystemData;

// The inspector edits an entity's name itself, so SystemData reflects its
// fields under an empty display name, which files no registry entry.
const ComponentEditorRegistration<SystemData> systemDataEditor{
    "", {{"name", &SystemData::name}, {"enabled", &SystemData::enabled}}};

const ComponentEditorRegistration<Disabled> disabledEditor{"Disabled", {}};

const ComponentEditorRegistration<SFXSetting> sfxSettingEditor{"SFX Setting",
                                                               {{"Min Pitch", &SFXSetting::minPitch},
                                                                {"Max Pitch", &SFXSetting::maxPitch},
                                                                {"Min Volume", &SFXSetting::minVolume},
                                                                {"Max Volume", &SFXSetting::maxVolume}}};

const ComponentEditorRegistration<SongSetting> songSettingEditor{"Song Setting",
                                                                 {{"Volume", &SongSetting::volume}}};

} // namespace

} // namespace KV
