/*
 * Saves and restores a unit's combat numbers: health, physical and magical attack, range, three
 * integer attributes, Variance and Weight. Floats and integers each go through the matching
 * BoardJson writer. Deserialize reads every member by the key Serialize wrote it under.
 */
#include "kv/board/Stats.h"

#include "BoardJson.h"

namespace KV::COMPONENT {

void Stats::Serialize(PrettyWriter& writer) const {
    writer.StartObject();
    BoardJson::WriteFloat(writer, "BaseHealth", BaseHealth);
    BoardJson::WriteFloat(writer, "CurrentHealth", CurrentHealth);
    BoardJson::WriteFloat(writer, "BasePhyAtt", BasePhyAtt);
    BoardJson::WriteFloat(writer, "PhyAtt", PhyAtt);
    BoardJson::WriteFloat(writer, "BaseMagAtt", BaseMagAtt);
    BoardJson::WriteFloat(writer, "MagAtt", MagAtt);
    BoardJson::WriteInt(writer, "BaseRange", BaseRange);
    BoardJson::WriteInt(writer, "Range", Range);
    BoardJson::WriteInt(writer, "Courage", Courage);
    BoardJson::WriteInt(writer, "Stamina", Stamina);
    BoardJson::WriteInt(writer, "Faith", Faith);
    // Saved files have always held Variance ahead of Weight.
    BoardJson::WriteFloat(writer, "Variance", Variance);
    BoardJson::WriteInt(writer, "Weight", Weight);
    writer.EndObject();
}

// Each read uses the same key and the same float or int kind that Serialize used for that field,
// so a field added to one side needs the same key and kind on the other.
void Stats::Deserialize(const JsonValue& value) {
    BoardJson::MemberReader reader(value, TypeName);
    reader.Float("BaseHealth", BaseHealth);
    reader.Float("CurrentHealth", CurrentHealth);
    reader.Float("BasePhyAtt", BasePhyAtt);
    reader.Float("PhyAtt", PhyAtt);
    reader.Float("BaseMagAtt", BaseMagAtt);
    reader.Float("MagAtt", MagAtt);
    reader.Int("BaseRange", BaseRange);
    reader.Int("Range", Range);
    reader.Int("Courage", Courage);
    reader.Int("Stamina", Stamina);
    reader.Int("Faith", Faith);
    reader.Float("Variance", Variance);
    reader.Int("Weight", Weight);
}

} // namespace KV::COMPONENT
