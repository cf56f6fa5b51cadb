// Reading and writing the members of the transform and physics components.
// Every member is checked before it is read: a member that is missing or of
// another JSON type leaves its field as it was (the prototype's value when a
// scene or prefab is read), and the component reports all of its broken
// members on one line of standard output.
#pragma once

#include "kv/core/Math.h"
#include "kv/ecs/Json.h"

#include <ostream> // the pretty writer streams into a std::ostream

#include <cstdint>
#include <string>
#include <string_view>

namespace KV::ComponentJson {

void WriteFloat(PrettyWriter& writer, const char* key, float value);
void WriteFloat3(PrettyWriter& writer, const char* key, const KMFLOAT3& value);

class MemberReader {
public:
    MemberReader(const JsonValue& value, std::string_view typeName);
    MemberReader(const MemberReader&) = delete;
    MemberReader& operator=(const MemberReader&) = delete;
    // Prints the diagnostic line if anything was broken.
    ~MemberReader();

    void Float(const char* key, float& out);
    // An array whose elements 0, 1 and 2 are numbers; later elements are ignored.
    void Float3(const char* key, KMFLOAT3& out);
    void Int(const char* key, std::int32_t& out);
    void Uint(const char* key, std::uint32_t& out);
    void Bool(const char* key, bool& out);

private:
    const JsonValue* Find(const char* key);
    void Broken(const char* key);

    const JsonValue& value;
    std::string_view typeName;
    bool isObject;
    std::string broken;
};

} // namespace KV::ComponentJson
