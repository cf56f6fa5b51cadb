// Reading and writing the members of components, shared by every area.
//
// Every member is checked before it is read. A member of another JSON type, or
// a number a float cannot hold (it would become an infinity that no scene can
// be written with again), is broken: its field keeps the value it had (the
// prototype's when a scene or prefab is read). An absent member is broken too,
// unless the reader was made with Absent::Silent. The component reports all of
// its broken members on one line of standard output.
#pragma once

#include "kv/core/Math.h"
#include "kv/ecs/Json.h"

#include <ostream> // the pretty writer streams into a std::ostream

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace KV::ComponentJson {

// True for a JSON number that stays finite as a float.
bool IsFloat(const JsonValue& value);

void WriteFloat(PrettyWriter& writer, const char* key, float value);
void WriteFloat3(PrettyWriter& writer, const char* key, const KMFLOAT3& value);
// The point as an object {"X", "Y", "Z"}; MemberReader::Point reads it back.
void WritePoint(PrettyWriter& writer, const char* key, const KMFLOAT3& point);

// Whether a member that is not there at all is reported.
enum class Absent { Broken, Silent };

class MemberReader {
public:
    MemberReader(const JsonValue& value, std::string_view typeName, Absent absent = Absent::Broken);
    MemberReader(const MemberReader&) = delete;
    MemberReader& operator=(const MemberReader&) = delete;
    // Prints the diagnostic line if anything was broken (a nested reader hands
    // its broken members to its parent instead).
    ~MemberReader();

    void Float(const char* key, float& out);
    // An array whose elements 0, 1 and 2 are numbers; later elements are ignored.
    void Float3(const char* key, KMFLOAT3& out);
    // An object {"X", "Y", "Z"}; each broken member is reported as "key.X" and
    // leaves only its own coordinate as it was.
    void Point(const char* key, KMFLOAT3& out);
    void Int(const char* key, std::int32_t& out);
    void Uint(const char* key, std::uint32_t& out);
    void Bool(const char* key, bool& out);
    // A string, copied into the array cut to fit with its terminating zero.
    void Text(const char* key, char* out, std::size_t size);
    // The member of any JSON type `isRightKind` accepts, or null (and reported
    // when broken).
    template <class Check>
    const JsonValue* Member(const char* key, Check isRightKind)
    {
        const JsonValue* member = Find(key);
        if (member == nullptr || !isRightKind(*member)) {
            Broken(key, member != nullptr);
            return nullptr;
        }
        return member;
    }
    // A reader of the member object `key` (e.g. a colour's "R", "G", "B"):
    // its broken members are reported on this reader's line as "key.member".
    MemberReader Nested(const char* key);

private:
    MemberReader(const JsonValue* value, MemberReader* parent, std::string prefix);
    const JsonValue* Find(const char* key);
    void Broken(const char* key, bool present = true);

    const JsonValue* value;
    std::string_view typeName;
    Absent absent;
    MemberReader* parent = nullptr;
    std::string prefix; // "key." for a nested reader
    bool isObject;
    std::string broken;
};

} // namespace KV::ComponentJson
