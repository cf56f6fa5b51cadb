/*
 * Writes the Transform component as a JSON object of position, rotation and scale float triples,
 * and reads the same three members back through a member reader labelled with TypeName.
 */
#include "kv/physics/Transform.h"

#include "kv/ecs/ComponentJson.h"

namespace KV::COMPONENT {

void Transform::Serialize(PrettyWriter& writer) const {
    writer.StartObject();
    ComponentJson::WriteFloat3(writer, "position", position);
    ComponentJson::WriteFloat3(writer, "rotation", rotation);
    ComponentJson::WriteFloat3(writer, "scale", scale);
    writer.EndObject();
}

void Transform::Deserialize(const JsonValue& value) {
    ComponentJson::MemberReader reader(value, TypeName);
    reader.Float3("position", position);
    reader.Float3("rotation", rotation);
    reader.Float3("scale", scale);
}

} // namespace KV::COMPONENT
