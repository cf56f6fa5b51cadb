#include "kv/physics/ConstForce.h"

#include "kv/ecs/ComponentJson.h"

namespace KV::COMPONENT {

ConstForce::ConstForce(const KMFLOAT3& from, const KMFLOAT3& to, float time)
    : TotalLifeTime(time), age(0.0f), active(true) {
    // A move of no duration would divide by zero and leave an infinite velocity
    // in the record; it moves nothing instead.
    if (time > 0.0f) {
        LinearForce = KMFLOAT3((to.x - from.x) / time, (to.y - from.y) / time, (to.z - from.z) / time);
    }
}

void ConstForce::Serialize(PrettyWriter& writer) const {
    writer.StartObject();
    ComponentJson::WriteFloat3(writer, "LinearForce", LinearForce);
    ComponentJson::WriteFloat(writer, "TotalLifeTime", TotalLifeTime);
    ComponentJson::WriteFloat(writer, "age", age);
    writer.Key("active");
    writer.Bool(active);
    writer.EndObject();
}

void ConstForce::Deserialize(const JsonValue& value) {
    ComponentJson::MemberReader reader(value, TypeName);
    reader.Float3("LinearForce", LinearForce);
    reader.Float("TotalLifeTime", TotalLifeTime);
    reader.Float("age", age);
    reader.Bool("active", active);
}

} // namespace KV::COMPONENT
