#include "game/cutscenes/CameraPanner.h"

#include "kv/ecs/ComponentJson.h"
#include "kv/editor/ComponentEditorRegistry.h"

namespace {

const KV::ComponentEditorRegistration<CameraPanner> CameraPannerEditor{
    "Camera Panner", {{"Minimum", &CameraPanner::Minimum}, {"Maximum", &CameraPanner::Maximum}}};

void WritePoint(KV::PrettyWriter& writer, const char* key, const KV::KMFLOAT3& point)
{
    writer.Key(key);
    writer.StartObject();
    KV::ComponentJson::WriteFloat(writer, "X", point.x);
    KV::ComponentJson::WriteFloat(writer, "Y", point.y);
    KV::ComponentJson::WriteFloat(writer, "Z", point.z);
    writer.EndObject();
}

void ReadPoint(KV::ComponentJson::MemberReader& reader, const char* key, KV::KMFLOAT3& point)
{
    KV::ComponentJson::MemberReader nested = reader.Nested(key);
    nested.Float("X", point.x);
    nested.Float("Y", point.y);
    nested.Float("Z", point.z);
}

} // namespace

void CameraPanner::Serialize(KV::PrettyWriter& writer) const
{
    writer.StartObject();
    WritePoint(writer, "Minimum", Minimum);
    WritePoint(writer, "Maximum", Maximum);
    writer.EndObject();
}

void CameraPanner::Deserialize(const KV::JsonValue& value)
{
    Minimum = {0.0f, 0.0f, 0.0f};
    Maximum = {0.0f, 0.0f, 0.0f};
    KV::ComponentJson::MemberReader reader(value, "CameraPanner");
    ReadPoint(reader, "Minimum", Minimum);
    ReadPoint(reader, "Maximum", Maximum);
}
