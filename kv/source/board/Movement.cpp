/*
 * Saves and restores a unit's four speed values as JSON floats, writing MovementSpeed,
 * AttackSpeed, Base_speed and Speed under their own names and reading them back by the same keys
 * through a BoardJson::MemberReader.
 */
#include "kv/board/Movement.h"

#include "BoardJson.h"

namespace KV::COMPONENT {

void Movement::Serialize(PrettyWriter& writer) const {
    writer.StartObject();
    BoardJson::WriteFloat(writer, "MovementSpeed", MovementSpeed);
    BoardJson::WriteFloat(writer, "AttackSpeed", AttackSpeed);
    BoardJson::WriteFloat(writer, "Base_speed", Base_speed);
    BoardJson::WriteFloat(writer, "Speed", Speed);
    writer.EndObject();
}

void Movement::Deserialize(const JsonValue& value) {
    BoardJson::MemberReader reader(value, TypeName);
    reader.Float("MovementSpeed", MovementSpeed);
    reader.Float("AttackSpeed", AttackSpeed);
    reader.Float("Base_speed", Base_speed);
    reader.Float("Speed", Speed);
}

} // namespace KV::COMPONENT
