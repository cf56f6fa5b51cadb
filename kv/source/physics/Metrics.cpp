/*
 * Saves and loads the three vectors of a Metrics component, total force, acceleration and
 * velocity, as float3 members under the same keys in both directions.
 */
#include "kv/physics/Metrics.h"

#include "kv/ecs/ComponentJson.h"

namespace KV::COMPONENT {

void Metrics::Serialize(PrettyWriter& writer) const {
    writer.StartObject();
    ComponentJson::WriteFloat3(writer, "TotalForce", TotalForce);
    ComponentJson::WriteFloat3(writer, "Acceleration", Acceleration);
    ComponentJson::WriteFloat3(writer, "Velocity", Velocity);
    writer.EndObject();
}

void Metrics::Deserialize(const JsonValue& value) {
    ComponentJson::MemberReader reader(value, TypeName);
    reader.Float3("TotalForce", TotalForce);
    reader.Float3("Acceleration", Acceleration);
    reader.Float3("Velocity", Velocity);
}

} // namespace KV::COMPONENT
