/*
 * Converts a SpawnerComponent to and from a scene's JSON object, one key per member.
 */
#include "game/level/SpawnerComponent.h"

#include "kv/ecs/ComponentJson.h"

void SpawnerComponent::Serialize(KV::PrettyWriter& writer) const
{
    writer.StartObject();
    writer.Key("Class Type");
    writer.Uint(ClassType);
    writer.Key("Wave");
    writer.Int(Wave);
    writer.Key("Spawn Delay");
    // The delay is widened to double for the writer.
    writer.Double(static_cast<double>(SpawnDelay));
    writer.EndObject();
}

void SpawnerComponent::Deserialize(const KV::JsonValue& value)
{
    KV::ComponentJson::MemberReader reader(value, TypeName);
    // The temporary starts from the current class, so a read that fails stores back the same
    // value.
    std::uint32_t classType = ClassType;
    reader.Uint("Class Type", classType);
    ClassType = static_cast<std::uint8_t>(classType);
    reader.Int("Wave", Wave);
    reader.Float("Spawn Delay", SpawnDelay);
}
