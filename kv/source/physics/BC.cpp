/*
 * Saves and loads a BC's radius and position offset through the ComponentJson helpers, using the
 * same keys in both directions.
 */
#include "kv/physics/BC.h"

#include "kv/ecs/ComponentJson.h"

namespace KV::COMPONENT {

void BC::Serialize(PrettyWriter& writer) const {
    writer.StartObject();
    ComponentJson::WriteFloat(writer, "Radius", Radius);
    ComponentJson::WriteFloat3(writer, "PositionOffset", PositionOffset);
    writer.EndObject();
}

void BC::Deserialize(const JsonValue& value) {
    ComponentJson::MemberReader reader(value, TypeName);
    reader.Float("Radius", Radius);
    reader.Float3("PositionOffset", PositionOffset);
}

} // namespace KV::COMPONENT
