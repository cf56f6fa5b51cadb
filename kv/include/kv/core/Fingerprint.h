// A 64-bit digest of the values fed to it, in order: two equal sequences give
// the same digest, and a change anywhere almost surely gives another. Values are
// fed field by field (never whole records, whose padding bytes are undefined).
#pragma once

#include "kv/core/Math.h"

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string_view>
#include <type_traits>

namespace KV {

class Fingerprint {
public:
    void AddBytes(const void* data, std::size_t size)
    {
        const auto* bytes = static_cast<const unsigned char*>(data);
        for (std::size_t i = 0; i < size; ++i) {
            value ^= bytes[i];
            value *= kPrime;
        }
        // The length closes the field, so "ab" + "c" differs from "a" + "bc".
        Mix(size);
    }

    template <class T>
        requires std::is_arithmetic_v<T> || std::is_enum_v<T>
    void Add(T number)
    {
        AddBytes(&number, sizeof number);
    }

    // A text held in a fixed array: up to its end or its first NUL.
    void AddText(const char* text, std::size_t capacity) { AddBytes(text, ::strnlen(text, capacity)); }
    void AddText(std::string_view text) { AddBytes(text.data(), text.size()); }

    void Add(const KMFLOAT2& v) { AddAll(v.x, v.y); }
    void Add(const KMFLOAT3& v) { AddAll(v.x, v.y, v.z); }
    void Add(const KMFLOAT4& v) { AddAll(v.x, v.y, v.z, v.w); }
    void Add(const KMFLOAT4X4& m) { AddBytes(m.m, sizeof m.m); }

    std::uint64_t Value() const { return value; }

private:
    static constexpr std::uint64_t kOffset = 14695981039346656037ull;
    static constexpr std::uint64_t kPrime = 1099511628211ull;

    template <class... Ts> void AddAll(Ts... numbers) { (Add(numbers), ...); }
    void Mix(std::uint64_t number)
    {
        value ^= number + 0x9E3779B97F4A7C15ull + (value << 6) + (value >> 2);
        value *= kPrime;
    }

    std::uint64_t value = kOffset;
};

} // namespace KV
