#include "game/cutscenes/CameraControlData.h"

#include "kv/ecs/ComponentJson.h"
#include "kv/editor/ComponentEditorRegistry.h"

namespace {

const KV::ComponentEditorRegistration<CameraControlData> CameraControlDataEditor{
    "Camera Control Data",
    {{"Speed", &CameraControlData::Speed}, {"Max", &CameraControlData::Max}, {"Min", &CameraControlData::Min}}};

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

void CameraControlData::Serialize(KV::PrettyWriter& writer) const
{
    writer.StartObject();
    WritePoint(writer, "Min", Min);
    WritePoint(writer, "Max", Max);
    KV::ComponentJson::WriteFloat(writer, "Speed", Speed);
    writer.EndObject();
}

void CameraControlData::Deserialize(const KV::JsonValue& value)
{
    Min = {0.0f, 0.0f, 0.0f};
    Max = {0.0f, 0.0f, 0.0f};
    Speed = 1.0f;
    KV::ComponentJson::MemberReader reader(value, "CameraControlData");
    ReadPoint(reader, "Min", Min);
    ReadPoint(reader, "Max", Max);
    reader.Float("Speed", Speed);
}
