/*
 * Saves and loads an AABB's half width, half height and position offset through the ComponentJson
 * helpers. Serialize writes the same keys that Deserialize reads, so renaming a key means changing
 * both methods.
 */
#include "kv/physics/AABB.h"

#include "kv/ecs/ComponentJson.h"

namespace KV::COMPONENT {

void AABB::Serialize(PrettyWriter& writer) const {
    writer.StartObject();
    ComponentJson::WriteFloat(writer, "HalfWidth", HalfWidth);
    ComponentJson::WriteFloat(writer, "HalfHeight", HalfHeight);
    ComponentJson::WriteFloat3(writer, "PositionOffset", PositionOffset);
    writer.EndObject();
}

void AABB::Deserialize(const JsonValue& value) {
    ComponentJson::MemberReader reader(value, TypeName);
    reader.Float("HalfWidth", HalfWidth);
    reader.Float("HalfHeight", HalfHeight);
    reader.Float3("PositionOffset", PositionOffset);
}

} // namespace KV::COMPONENT
