// One typed uniform value of a Renderer's uniform set. Values are shared: every
// copy of a set holds handles to the same value objects, so a value changed
// through one copy is seen by all.
#pragma once

#include "kv/core/Math.h"
#include "kv/render/UniformType.h"

#include <cstdint>
#include <memory>

namespace KV {

template <class T> struct UniformTypeOf;
template <> struct UniformTypeOf<bool> { static constexpr UniformType value = UniformType::Bool; };
template <> struct UniformTypeOf<std::int32_t> { static constexpr UniformType value = UniformType::Int; };
template <> struct UniformTypeOf<std::uint32_t> { static constexpr UniformType value = UniformType::UInt; };
template <> struct UniformTypeOf<float> { static constexpr UniformType value = UniformType::Float; };
template <> struct UniformTypeOf<double> { static constexpr UniformType value = UniformType::Double; };
template <> struct UniformTypeOf<KMFLOAT2> { static constexpr UniformType value = UniformType::Vec2; };
template <> struct UniformTypeOf<KMFLOAT3> { static constexpr UniformType value = UniformType::Vec3; };
template <> struct UniformTypeOf<KMFLOAT4> { static constexpr UniformType value = UniformType::Vec4; };
template <> struct UniformTypeOf<KMFLOAT4X4> { static constexpr UniformType value = UniformType::Mat4; };

// What every value has whatever its type; code outside this header handles
// values through it.
struct ShaderValueBase {
    std::int32_t location = -1; // in the program the set was built for; -1 when inactive
    void* data = nullptr;       // this object's own value
    UniformType type = UniformType::Float;

    // Sends the value to the bound program with the glUniform call of its type.
    // A 4 x 4 matrix is held row by row and sent transposed.
    void Upload() const;

    // The value when it is of type T, else null.
    template <class T> T* As() { return type == UniformTypeOf<T>::value ? static_cast<T*>(data) : nullptr; }
    template <class T> const T* As() const {
        return type == UniformTypeOf<T>::value ? static_cast<const T*>(data) : nullptr;
    }

protected:
    ShaderValueBase(std::int32_t location, UniformType type) : location(location), type(type) {}
    ShaderValueBase(const ShaderValueBase&) = delete;
    ShaderValueBase& operator=(const ShaderValueBase&) = delete;
    ~ShaderValueBase() = default;
};

template <class T> struct ShaderValue : ShaderValueBase {
    T value;

    ShaderValue(std::int32_t location, const T& initial) : ShaderValueBase(location, UniformTypeOf<T>::value), value(initial) {
        data = &value;
    }
};

using ShaderValueHandle = std::shared_ptr<ShaderValueBase>;

// A new value of the type with its default: true, 0, (0, 0), (0, 0, 0),
// (0, 0, 0, 1) or the identity matrix.
ShaderValueHandle MakeDefaultShaderValue(UniformType type, std::int32_t location);

template <class T> ShaderValueHandle MakeShaderValue(std::int32_t location, const T& value) {
    return std::make_shared<ShaderValue<T>>(location, value);
}

// Copies the value of `from` into `to` when both have one type; a value of
// another type is left as it is (it is never read past its own size).
void CopyShaderValue(const ShaderValueBase& from, ShaderValueBase& to);

} // namespace KV
