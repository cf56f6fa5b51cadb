/*
 * Registers CutsceneData's level and started flag with the editor and writes and reads them as a
 * two-member JSON object.
 */
#include "game/cutscenes/CutsceneData.h"

#include "kv/ecs/ComponentJson.h"
#include "kv/editor/ComponentEditorRegistry.h"

namespace KV::COMPONENT {

namespace {

const ComponentEditorRegistration<CutsceneData> CutsceneDataEditor{
    "Cutscene data", {{"Level", &CutsceneData::level}, {"Has Game Started", &CutsceneData::hasGameStarted}}};

} // namespace

void CutsceneData::Serialize(PrettyWriter& writer) const
{
    writer.StartObject();
    writer.Key("hasGameStarted");
    writer.Bool(hasGameStarted);
    writer.Key("level");
    writer.Int(level);
    writer.EndObject();
}

void CutsceneData::Deserialize(const JsonValue& value)
{
    // Both fields are reset first, so a member the reader leaves untouched reads as not started
    // with NoLevel (-1).
    hasGameStarted = false;
    level = NoLevel;
    ComponentJson::MemberReader reader(value, "CutsceneData");
    reader.Bool("hasGameStarted", hasGameStarted);
    reader.Int("level", level);
}

} // namespace KV::COMPONENT
