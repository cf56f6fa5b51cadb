// One term of a query, a command or an archetype lookup: a component type by its
// registry index, and whether an entity must have it or must not.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string_view>
#include <typeinfo>

#include "kv/ecs/ComponentRegistry.h"

namespace KV {

struct ComponentType {
    // Any mode other than Excluded counts as Required (0 included).
    static constexpr std::int32_t Required = 1;
    static constexpr std::int32_t Excluded = 2;

    std::int32_t mode = Required;
    // -1 when the type was not registered when the term was built; the index is
    // fixed then and does not follow a later registration.
    std::int32_t typeIndex = -1;
    const std::type_info* type = nullptr;
    std::size_t typeHash = 0;
    // The type's own name (its TypeName) when the term was built from the type;
    // lets a diagnostic name a type that was never registered.
    std::string_view typeName{};

    bool IsExcluded() const { return mode == Excluded; }

    // The name only describes the type: terms of the same type are equal.
    friend bool operator==(const ComponentType& a, const ComponentType& b)
    {
        return a.mode == b.mode && a.typeIndex == b.typeIndex && a.type == b.type && a.typeHash == b.typeHash;
    }
    friend bool operator<(const ComponentType& a, const ComponentType& b) { return a.typeIndex < b.typeIndex; }
};

inline ComponentType MakeComponentType(const std::type_info& type, std::int32_t mode = ComponentType::Required)
{
    return ComponentType{mode, ComponentRegistry::IndexOf(type), &type, type.hash_code()};
}

template <class T>
ComponentType MakeComponentType(std::int32_t mode = ComponentType::Required)
{
    std::string_view name{};
    if constexpr (requires { std::string_view{T::TypeName}; })
        name = T::TypeName;
    return ComponentType{mode, ComponentRegistry::IndexOf<T>(), &typeid(T), typeid(T).hash_code(), name};
}

// Shorthands for query terms: {With<Transform>(), Without<Disabled>()}.
template <class T>
ComponentType With()
{
    return MakeComponentType<T>(ComponentType::Required);
}

template <class T>
ComponentType Without()
{
    return MakeComponentType<T>(ComponentType::Excluded);
}

} // namespace KV
