/*
 * Saves and loads mass, restitution, layer and the ResolveCollisiion flag as one JSON object. The
 * key "ResolveCollisiion" is spelled the same in both methods, and changing it in only one would
 * stop saved values from loading.
 */
#include "kv/physics/PhyObjProperties.h"

#include "kv/ecs/ComponentJson.h"

namespace KV::COMPONENT {

void PhyObjProperties::Serialize(PrettyWriter& writer) const {
    writer.StartObject();
    ComponentJson::WriteFloat(writer, "Mass", Mass);
    ComponentJson::WriteFloat(writer, "Restitution", Restitution);
    writer.Key("Layer");
    writer.Int(Layer);
    writer.Key("ResolveCollisiion");
    writer.Bool(ResolveCollisiion);
    writer.EndObject();
}

void PhyObjProperties::Deserialize(const JsonValue& value) {
    ComponentJson::MemberReader reader(value, TypeName);
    reader.Float("Mass", Mass);
    reader.Float("Restitution", Restitution);
    reader.Int("Layer", Layer);
    reader.Bool("ResolveCollisiion", ResolveCollisiion);
}

} // namespace KV::COMPONENT
