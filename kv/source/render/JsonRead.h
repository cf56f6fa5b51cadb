// Checked reads of JSON members for the render components: a member of the
// wrong kind is reported on standard output once and treated as absent.
#pragma once

#include "kv/ecs/Json.h"

#include <cstddef>
#include <cstring>
#include <iostream>
#include <string_view>

namespace KV::detail {

// The member, or null when it is absent or (reported) of the wrong kind.
template <class Check>
const JsonValue* Member(const JsonValue& object, const char* component, const char* key, Check isRightKind) {
    if (!object.IsObject())
        return nullptr;
    const auto found = object.FindMember(key);
    if (found == object.MemberEnd())
        return nullptr;
    if (!isRightKind(found->value)) {
        std::cout << component << ": member \"" << key << "\" has the wrong type; its default is used\n";
        return nullptr;
    }
    return &found->value;
}

inline float ReadFloat(const JsonValue& object, const char* component, const char* key, float fallback) {
    const JsonValue* v = Member(object, component, key, [](const JsonValue& m) { return m.IsNumber(); });
    return v ? v->GetFloat() : fallback;
}

inline bool ReadBool(const JsonValue& object, const char* component, const char* key, bool fallback) {
    const JsonValue* v = Member(object, component, key, [](const JsonValue& m) { return m.IsBool(); });
    return v ? v->GetBool() : fallback;
}

// Copies the string member into the array, cut to fit with its terminating zero.
inline void ReadText(const JsonValue& object, const char* component, const char* key, char* out, std::size_t size,
                     std::string_view fallback) {
    const JsonValue* v = Member(object, component, key, [](const JsonValue& m) { return m.IsString(); });
    const std::string_view text = v ? std::string_view(v->GetString(), v->GetStringLength()) : fallback;
    const std::size_t n = text.size() < size ? text.size() : size - 1;
    std::memcpy(out, text.data(), n);
    out[n] = '\0';
}

} // namespace KV::detail
