/*
 * Registers the CameraPanner dead zone with the editor and writes and reads its two corner
 * distances as JSON.
 */
#include "game/cutscenes/CameraPanner.h"

#include "kv/ecs/ComponentJson.h"
#include "kv/editor/ComponentEditorRegistry.h"

namespace {

const KV::ComponentEditorRegistration<CameraPanner> CameraPannerEditor{
    "Camera Panner", {{"Minimum", &CameraPanner::Minimum}, {"Maximum", &CameraPanner::Maximum}}};

} // namespace

void CameraPanner::Serialize(KV::PrettyWriter& writer) const
{
    writer.StartObject();
    KV::ComponentJson::WritePoint(writer, "Minimum", Minimum);
    KV::ComponentJson::WritePoint(writer, "Maximum", Maximum);
    writer.EndObject();
}

void CameraPanner::Deserialize(const KV::JsonValue& value)
{
    // Both points are reset first, so a member the reader leaves untouched reads as 0 instead of a
    // value from an earlier load.
    Minimum = {0.0f, 0.0f, 0.0f};
    Maximum = {0.0f, 0.0f, 0.0f};
    KV::ComponentJson::MemberReader reader(value, "CameraPanner");
    reader.Point("Minimum", Minimum);
    reader.Point("Maximum", Maximum);
}
