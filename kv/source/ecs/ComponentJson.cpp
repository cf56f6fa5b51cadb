/*
 * Writes vectors and points as JSON and reads component members back through MemberReader. A read
 * leaves its output untouched when the member is missing or has the wrong type, and the reader
 * collects the names of such members. A root reader prints one message when it is destroyed.
 * Readers made by Nested print nothing of their own; they add their broken names, prefixed with
 * the object key, to their parent's list. Problems are therefore reported only after the whole
 * component has been read.
 */
#include "kv/ecs/ComponentJson.h"

#include "kv/core/BoundedCopy.h"

#include <cmath>
#include <iostream>
#include <utility>

namespace KV::ComponentJson {

bool IsFloat(const JsonValue& value) {
    // The value must also stay finite once narrowed, so a double such as 1e39, beyond float range,
    // is rejected.
    return value.IsNumber() && std::isfinite(static_cast<float>(value.GetDouble()));
}

void WriteFloat(PrettyWriter& writer, const char* key, float value) {
    writer.Key(key);
    writer.Double(static_cast<double>(value));
}

void WriteFloat3(PrettyWriter& writer, const char* key, const KMFLOAT3& value) {
    writer.Key(key);
    // A Float3 is written as a three-element array, while WritePoint uses an object with X, Y and
    // Z keys; the readers expect these same shapes.
    writer.StartArray();
    writer.Double(static_cast<double>(value.x));
    writer.Double(static_cast<double>(value.y));
    writer.Double(static_cast<double>(value.z));
    writer.EndArray();
}

void WritePoint(PrettyWriter& writer, const char* key, const KMFLOAT3& point) {
    writer.Key(key);
    writer.StartObject();
    WriteFloat(writer, "X", point.x);
    WriteFloat(writer, "Y", point.y);
    WriteFloat(writer, "Z", point.z);
    writer.EndObject();
}

MemberReader::MemberReader(const JsonValue& value_, std::string_view typeName_, Absent absent_)
    : value(&value_), typeName(typeName_), absent(absent_), isObject(value_.IsObject()) {}

MemberReader::MemberReader(const JsonValue* value_, MemberReader* parent_, std::string prefix_)
    : value(value_), typeName(parent_->typeName), absent(parent_->absent), parent(parent_),
      prefix(std::move(prefix_)), isObject(value_ != nullptr && value_->IsObject()) {}

MemberReader::~MemberReader() {
    if (parent != nullptr) {
        return; // reported through the parent
    }
    // A value that is not an object gives one message for the whole component instead of listing
    // each member.
    if (!isObject) {
        std::cout << "Component \"" << typeName
                  << "\": its JSON value is not an object; keeping the previous values\n";
    } else if (!broken.empty()) {
        std::cout << "Component \"" << typeName << "\": member(s) " << broken
                  << " missing or malformed; keeping their previous values\n";
    }
}

MemberReader MemberReader::Nested(const char* key) {
    const JsonValue* member = Find(key);
    // A member that exists but is not an object is marked broken once, under its own key. The
    // nested reader then gets null, so none of its reads change anything.
    if (member != nullptr && !member->IsObject()) {
        Broken(key);
        member = nullptr;
    }
    // An absent object leaves every member absent: reported (once, under the
    // object's own name) only when absent members count as broken.
    if (member == nullptr && isObject && absent == Absent::Broken && Find(key) == nullptr) {
        Broken(key, false);
    }
    // A null member yields a reader whose isObject is false and whose Broken calls return at once,
    // so the inner members of a missing object are not listed one by one.
    return MemberReader(member, this, std::string(key) + '.');
}

const JsonValue* MemberReader::Find(const char* key) {
    if (!isObject) {
        return nullptr;
    }
    const auto member = value->FindMember(key);
    return member == value->MemberEnd() ? nullptr : &member->value;
}

void MemberReader::Broken(const char* key, bool present) {
    // Nothing to read in a value that is not an object (said once for the whole
    // value) or in a nested object that is absent (said for the object).
    if (!isObject || (!present && absent == Absent::Silent)) {
        return;
    }
    // A nested reader adds names to its parent's list and a root reader to its own, separated by
    // commas, as in "Speed", "Position.X".
    std::string& list = parent != nullptr ? parent->broken : broken;
    if (!list.empty()) {
        list += ", ";
    }
    list += '"';
    list += prefix;
    list += key;
    list += '"';
}

void MemberReader::Float(const char* key, float& out) {
    if (const JsonValue* member = Member(key, IsFloat)) {
        out = static_cast<float>(member->GetDouble());
    }
}

void MemberReader::Float3(const char* key, KMFLOAT3& out) {
    const JsonValue* member = Member(key, [](const JsonValue& v) {
        // Needs at least three numbers that stay finite as floats; elements past the third are
        // ignored.
        return v.IsArray() && v.Size() >= 3 && IsFloat(v[0]) && IsFloat(v[1]) && IsFloat(v[2]);
    });
    if (member != nullptr) {
        out = KMFLOAT3(static_cast<float>((*member)[0].GetDouble()), static_cast<float>((*member)[1].GetDouble()),
                       static_cast<float>((*member)[2].GetDouble()));
    }
}

void MemberReader::Point(const char* key, KMFLOAT3& out) {
    MemberReader nested = Nested(key);
    nested.Float("X", out.x);
    nested.Float("Y", out.y);
    nested.Float("Z", out.z);
}

void MemberReader::Int(const char* key, std::int32_t& out) {
    if (const JsonValue* member = Member(key, [](const JsonValue& v) { return v.IsInt(); })) {
        out = member->GetInt();
    }
}

void MemberReader::Uint(const char* key, std::uint32_t& out) {
    if (const JsonValue* member = Member(key, [](const JsonValue& v) { return v.IsUint(); })) {
        out = member->GetUint();
    }
}

void MemberReader::Bool(const char* key, bool& out) {
    if (const JsonValue* member = Member(key, [](const JsonValue& v) { return v.IsBool(); })) {
        out = member->GetBool();
    }
}

void MemberReader::Text(const char* key, char* out, std::size_t size) {
    if (const JsonValue* member = Member(key, [](const JsonValue& v) { return v.IsString(); })) {
        CopyBounded(out, size, std::string_view(member->GetString(), member->GetStringLength()));
    }
}

} // namespace KV::ComponentJson
