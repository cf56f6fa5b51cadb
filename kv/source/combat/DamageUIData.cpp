/*
 * Writes the damage-text component's fields to a JSON object and reads them back, with the reader
 * scoped to this component's type name.
 */
#include "kv/combat/DamageUIData.h"

#include "kv/ecs/ComponentJson.h"

namespace KV::COMPONENT {

void DamageUIData::Serialize(PrettyWriter& writer) const {
    writer.StartObject();
    ComponentJson::WriteFloat3(writer, "Direction", Direction);
    ComponentJson::WriteFloat(writer, "LifeTime", LifeTime);
    ComponentJson::WriteFloat(writer, "CurrentLife", CurrentLife);
    writer.Key("isDead");
    writer.Bool(isDead);
    writer.EndObject();
}

void DamageUIData::Deserialize(const JsonValue& value) {
    ComponentJson::MemberReader reader(value, TypeName);
    reader.Float3("Direction", Direction);
    reader.Float("LifeTime", LifeTime);
    reader.Float("CurrentLife", CurrentLife);
    bool dead = false;
    reader.Bool("isDead", dead);
    // A false value leaves isDead as it was, so loading can mark a text dead but never clear the
    // flag.
    if (dead)
        isDead = true;
}

} // namespace KV::COMPONENT
