#include "kv/ecs/ComponentJson.h"

#include <cmath>
#include <limits>

#include <iostream>

namespace KV::ComponentJson {

void WriteFloat(PrettyWriter& writer, const char* key, float value) {
    writer.Key(key);
    writer.Double(static_cast<double>(value));
}

void WriteFloat3(PrettyWriter& writer, const char* key, const KMFLOAT3& value) {
    writer.Key(key);
    writer.StartArray();
    writer.Double(static_cast<double>(value.x));
    writer.Double(static_cast<double>(value.y));
    writer.Double(static_cast<double>(value.z));
    writer.EndArray();
}

MemberReader::MemberReader(const JsonValue& value_, std::string_view typeName_)
    : value(value_), typeName(typeName_), isObject(value_.IsObject()) {}

MemberReader::~MemberReader() {
    if (!isObject) {
        std::cout << "Component \"" << typeName
                  << "\": its JSON value is not an object; keeping the previous values\n";
    } else if (!broken.empty()) {
        std::cout << "Component \"" << typeName << "\": member(s) " << broken
                  << " missing or malformed; keeping their previous values\n";
    }
}

const JsonValue* MemberReader::Find(const char* key) {
    if (!isObject) {
        return nullptr;
    }
    const auto member = value.FindMember(key);
    return member == value.MemberEnd() ? nullptr : &member->value;
}

void MemberReader::Broken(const char* key) {
    if (!isObject) {
        return;
    }
    if (!broken.empty()) {
        broken += ", ";
    }
    broken += '"';
    broken += key;
    broken += '"';
}

namespace {

// A number a float can hold: anything larger would become infinity, which the
// writer cannot put back into JSON, so the scene could not be saved again.
bool IsFloatNumber(const JsonValue& value) {
    return value.IsNumber() && std::fabs(value.GetDouble()) <= std::numeric_limits<float>::max();
}

} // namespace

void MemberReader::Float(const char* key, float& out) {
    const JsonValue* member = Find(key);
    if (member == nullptr || !IsFloatNumber(*member)) {
        return Broken(key);
    }
    out = static_cast<float>(member->GetDouble());
}

void MemberReader::Float3(const char* key, KMFLOAT3& out) {
    const JsonValue* member = Find(key);
    if (member == nullptr || !member->IsArray() || member->Size() < 3 || !IsFloatNumber((*member)[0]) ||
        !IsFloatNumber((*member)[1]) || !IsFloatNumber((*member)[2])) {
        return Broken(key);
    }
    out = KMFLOAT3(static_cast<float>((*member)[0].GetDouble()),
                   static_cast<float>((*member)[1].GetDouble()),
                   static_cast<float>((*member)[2].GetDouble()));
}

void MemberReader::Int(const char* key, std::int32_t& out) {
    const JsonValue* member = Find(key);
    if (member == nullptr || !member->IsInt()) {
        return Broken(key);
    }
    out = member->GetInt();
}

void MemberReader::Uint(const char* key, std::uint32_t& out) {
    const JsonValue* member = Find(key);
    if (member == nullptr || !member->IsUint()) {
        return Broken(key);
    }
    out = member->GetUint();
}

void MemberReader::Bool(const char* key, bool& out) {
    const JsonValue* member = Find(key);
    if (member == nullptr || !member->IsBool()) {
        return Broken(key);
    }
    out = member->GetBool();
}

} // namespace KV::ComponentJson
