/*
 * Registers CameraControlData with the editor and writes and reads its bounds and speed as JSON.
 */
#include "game/cutscenes/CameraControlData.h"

#include "kv/ecs/ComponentJson.h"
#include "kv/editor/ComponentEditorRegistry.h"

namespace {

// These are editor labels; the JSON keys are written separately below.
const KV::ComponentEditorRegistration<CameraControlData> CameraControlDataEditor{
    "Camera Control Data",
    {{"Speed", &CameraControlData::Speed}, {"Max", &CameraControlData::Max}, {"Min", &CameraControlData::Min}}};

} // namespace

void CameraControlData::Serialize(KV::PrettyWriter& writer) const
{
    writer.StartObject();
    KV::ComponentJson::WritePoint(writer, "Min", Min);
    KV::ComponentJson::WritePoint(writer, "Max", Max);
    KV::ComponentJson::WriteFloat(writer, "Speed", Speed);
    writer.EndObject();
}

void CameraControlData::Deserialize(const KV::JsonValue& value)
{
    // Reset before reading, so a member the reader leaves untouched keeps 0 (Speed 1) rather than
    // a value from an earlier load.
    Min = {0.0f, 0.0f, 0.0f};
    Max = {0.0f, 0.0f, 0.0f};
    Speed = 1.0f;
    KV::ComponentJson::MemberReader reader(value, "CameraControlData");
    reader.Point("Min", Min);
    reader.Point("Max", Max);
    reader.Float("Speed", Speed);
}
