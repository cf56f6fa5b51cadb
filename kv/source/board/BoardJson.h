// Reading and writing the members of the board and unit records.
//
// Every member is checked before it is read. A member that is missing, of
// another JSON kind, or a number the field cannot hold leaves its field as it
// was (the prototype's value when a scene or prefab is read); the record
// reports all of its broken members on one line of standard output when the
// reader goes out of scope.
#pragma once

#include "kv/ecs/Json.h"

#include <cstdint>
#include <string>
#include <string_view>

namespace KV::BoardJson {

void WriteFloat(PrettyWriter& writer, const char* key, float value);
void WriteInt(PrettyWriter& writer, const char* key, std::int32_t value);
void WriteByte(PrettyWriter& writer, const char* key, std::uint8_t value);
void WriteBool(PrettyWriter& writer, const char* key, bool value);

class MemberReader {
public:
    MemberReader(const JsonValue& value, std::string_view typeName);
    MemberReader(const MemberReader&) = delete;
    MemberReader& operator=(const MemberReader&) = delete;
    // Prints the diagnostic line if anything was broken.
    ~MemberReader();

    // Any JSON number a float can hold, narrowed to float.
    void Float(const char* key, float& out);
    // An integer in the signed 32-bit range.
    void Int(const char* key, std::int32_t& out);
    // An integer in the unsigned 32-bit range; only its low 8 bits are kept
    // (257 reads as 1).
    void Byte(const char* key, std::uint8_t& out);
    void Bool(const char* key, bool& out);

    // The member of the current object whatever its kind, null when absent
    // (reported as missing).
    const JsonValue* Member(const char* key);
    // Adds a note of its own to the diagnostic line.
    void Report(std::string_view what);

    // Switches the lookups to `object` (an element of one of the record's
    // arrays), whose broken members are named with the prefix ("Actions[2].");
    // false, reported under the prefix, when it is not an object. End returns
    // to the record's own object.
    bool Begin(const JsonValue& object, std::string prefix);
    void End();

private:
    const JsonValue* Find(const char* key);
    void Broken(const char* key, const char* why);

    const JsonValue& record;
    const JsonValue* current;
    std::string prefix;
    std::string_view typeName;
    std::string broken;
};

} // namespace KV::BoardJson
