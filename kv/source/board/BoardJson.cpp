/*
 * Implements the JSON helpers for board and unit records. Each Write function emits one key and
 * its value. MemberReader checks each member before storing it into a field, and collects every
 * problem into one string that its destructor prints. current is the object being read: the record
 * itself, an array element after Begin, or null after a failed Begin. While it is null, lookups
 * return nothing and report nothing.
 */
#include "BoardJson.h"

#include <cmath>
#include <iostream>
#include <limits>
#include <string>
#include <utility>

namespace KV::BoardJson {

void WriteFloat(PrettyWriter& writer, const char* key, float value) {
    writer.Key(key);
    writer.Double(static_cast<double>(value));
}

void WriteInt(PrettyWriter& writer, const char* key, std::int32_t value) {
    writer.Key(key);
    writer.Int(value);
}

void WriteByte(PrettyWriter& writer, const char* key, std::uint8_t value) {
    writer.Key(key);
    writer.Uint(value);
}

void WriteBool(PrettyWriter& writer, const char* key, bool value) {
    writer.Key(key);
    writer.Bool(value);
}

MemberReader::MemberReader(const JsonValue& value, std::string_view typeName_)
    : record(value), current(&value), typeName(typeName_) {}

MemberReader::~MemberReader() {
    if (!record.IsObject()) {
        // A record that is not an object gets only this line, since Report drops every other note
        // for it.
        std::cout << "Component \"" << typeName << "\": its JSON value is not an object; keeping the previous values\n";
    } else if (!broken.empty()) {
        std::cout << "Component \"" << typeName << "\": " << broken << "; keeping the previous values\n";
    }
}

bool MemberReader::Begin(const JsonValue& object, std::string prefix_) {
    prefix = std::move(prefix_);
    if (!object.IsObject()) {
        std::string name = prefix;
        // The trailing dot is dropped for the message, so "Actions[2]." is named "Actions[2]".
        if (!name.empty() && name.back() == '.')
            name.pop_back();
        Report("\"" + name + "\" is not an object");
        // With current null, the rest of this element's reads return without reporting each member
        // as missing.
        current = nullptr;
        return false;
    }
    current = &object;
    return true;
}

void MemberReader::End() {
    prefix.clear();
    current = &record;
}

void MemberReader::Report(std::string_view what) {
    if (!record.IsObject())
        return;
    // Notes are joined with ", " into the single line the destructor prints.
    if (!broken.empty())
        broken += ", ";
    broken += what;
}

void MemberReader::Broken(const char* key, const char* why) {
    Report("\"" + prefix + key + "\" " + why);
}

const JsonValue* MemberReader::Find(const char* key) {
    // current is null after a failed Begin, and is not an object when the record itself is not
    // one. Neither case adds a note here.
    if (current == nullptr || !current->IsObject())
        return nullptr;
    const auto member = current->FindMember(key);
    if (member == current->MemberEnd()) {
        Broken(key, "missing");
        return nullptr;
    }
    return &member->value;
}

const JsonValue* MemberReader::Member(const char* key) { return Find(key); }

void MemberReader::Float(const char* key, float& out) {
    const JsonValue* member = Find(key);
    if (member == nullptr)
        return;
    if (!member->IsNumber())
        return Broken(key, "is not a number");
    // Anything larger would become infinity, which the writer cannot put back.
    if (std::fabs(member->GetDouble()) > static_cast<double>(std::numeric_limits<float>::max()))
        return Broken(key, "is out of range");
    out = static_cast<float>(member->GetDouble());
}

void MemberReader::Int(const char* key, std::int32_t& out) {
    const JsonValue* member = Find(key);
    if (member == nullptr)
        return;
    // A number with a fraction or exponent, such as 2.0, is held as a double by RapidJSON and is
    // refused here.
    if (!member->IsInt64() && !member->IsUint64())
        return Broken(key, "is not an integer");
    // For example, 3000000000 passes the integer test above but fails this one.
    if (!member->IsInt())
        return Broken(key, "is out of range");
    out = member->GetInt();
}

void MemberReader::Byte(const char* key, std::uint8_t& out) {
    const JsonValue* member = Find(key);
    if (member == nullptr)
        return;
    if (!member->IsInt64() && !member->IsUint64())
        return Broken(key, "is not an integer");
    // Negative values fail here, as does 4294967296.
    if (!member->IsUint())
        return Broken(key, "is out of range");
    // For example, 300 & 0xFF stores 44.
    out = static_cast<std::uint8_t>(member->GetUint() & 0xFFu);
}

void MemberReader::Bool(const char* key, bool& out) {
    const JsonValue* member = Find(key);
    if (member == nullptr)
        return;
    if (!member->IsBool())
        return Broken(key, "is not true or false");
    out = member->GetBool();
}

} // namespace KV::BoardJson
