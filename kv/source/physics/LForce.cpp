/*
 * Saves and loads an LForce's linear force, entity id, lifetime and age. Each goes through the
 * ComponentJson helpers except EntityID, which is written as an unsigned JSON integer and read
 * back with reader.Uint. The keys in the two methods must stay the same.
 */
#include "kv/physics/LForce.h"

#include "kv/ecs/ComponentJson.h"

namespace KV::COMPONENT {

void LForce::Serialize(PrettyWriter& writer) const {
    writer.StartObject();
    ComponentJson::WriteFloat3(writer, "LinearForce", LinearForce);
    writer.Key("EntityID");
    writer.Uint(EntityID);
    ComponentJson::WriteFloat(writer, "TotalLifeTime", TotalLifeTime);
    ComponentJson::WriteFloat(writer, "age", age);
    writer.EndObject();
}

void LForce::Deserialize(const JsonValue& value) {
    ComponentJson::MemberReader reader(value, TypeName);
    reader.Float3("LinearForce", LinearForce);
    reader.Uint("EntityID", EntityID);
    reader.Float("TotalLifeTime", TotalLifeTime);
    reader.Float("age", age);
}

} // namespace KV::COMPONENT
