// Editor entries of the combat components: the floating text ("Damage UI")
// and the visual effect ("Effects Data"), each with its reflected fields in the
// order the inspector lists them.
#include "kv/combat/DamageUIData.h"
#include "kv/combat/EffectsData.h"
#include "kv/editor/ComponentEditorRegistry.h"

namespace KV {

using COMPONENT::DamageUIData;
using COMPONENT::EffectsData;

namespace {

// EffectsData is filed under the display name "Effects Data" with eight rows. Each row pairs an
// inspector label with a member pointer, so a label change alters only what the editor shows,
// never which member is edited. The object is built during this file's static initialisation.
const ComponentEditorRegistration<EffectsData> EffectsDataEditor{"Effects Data",
                                                                 {
                                                                     {"Rotation", &EffectsData::Rotation},
                                                                     {"Scale", &EffectsData::Scale},
                                                                     {"Direction", &EffectsData::Direction},
                                                                     {"Update Transform", &EffectsData::UpdateTransform},
                                                                     {"Following Target", &EffectsData::FollowingTarget},
                                                                     {"Is Dead", &EffectsData::IsDead},
                                                                     {"Current Life", &EffectsData::CurrentLife},
                                                                     {"Life Time", &EffectsData::LifeTime},
                                                                 }};

// Labels such as "Is Dead", "Direction" and "Life Time" repeat those of Effects Data but point at
// DamageUIData's own members, including its lower-case isDead.
const ComponentEditorRegistration<DamageUIData> DamageUIEditor{"Damage UI",
                                                               {
                                                                   {"Is Dead", &DamageUIData::isDead},
                                                                   {"Direction", &DamageUIData::Direction},
                                                                   {"Current Life", &DamageUIData::CurrentLife},
                                                                   {"Life Time", &DamageUIData::LifeTime},
                                                               }};

} // namespace

} // namespace KV
