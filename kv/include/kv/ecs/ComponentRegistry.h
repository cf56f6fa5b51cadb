// The process-wide registry of component types. A type's index is its position
// in registration order; archetype signatures, pools, queries and commands all
// speak in these indices, and files name types by their keyworded name.
//
// Registration does not look for an earlier entry: registering a type twice adds
// a second entry that no lookup ever reaches (lookups return the first match).
#pragma once

#include <cstdint>
#include <new>
#include <string_view>
#include <type_traits>
#include <typeinfo>

#include "kv/ecs/ComponentData.h"

namespace KV {

// How a type is kept: pooled and written into scenes, pooled only, or shared.
enum class ComponentForm { Saved, NotSaved, Shared };

template <class T>
concept PooledComponent = std::is_base_of_v<IComponentData, T> && std::is_default_constructible_v<T> &&
                          std::is_copy_constructible_v<T> && std::is_trivially_destructible_v<T> &&
                          requires { std::string_view{T::TypeName}; };

template <class T>
concept SharedComponent = std::is_base_of_v<ISharedComponentData, T> && std::is_default_constructible_v<T> &&
                          requires { std::string_view{T::TypeName}; };

class ComponentRegistry {
public:
    // Appends an entry for T and returns its index. Pooled types take Saved or
    // NotSaved; shared types are always registered as Shared (and saved).
    template <class T>
    static std::int32_t Register(ComponentForm form = DefaultForm<T>());

    // The first index registered for T, -1 while T is not registered.
    template <class T>
    static std::int32_t IndexOf();
    static std::int32_t IndexOf(const std::type_info& type);
    // Exact match of the keyworded name ("struct KV::COMPONENT::Transform"), -1 if none.
    static std::int32_t IndexOfName(std::string_view name);

    // Entry data; out-of-range indices give nullptr, "", 0 or false.
    static const std::type_info* TypeAt(std::int32_t index);
    static std::string_view NameAt(std::int32_t index);
    static std::uint32_t SizeAt(std::int32_t index);
    static bool IsSerializable(std::int32_t index);
    static bool IsShared(std::int32_t index);
    static bool IsPooled(std::int32_t index);
    // Default value of a pooled (resp. shared) type; nullptr for any other index.
    static const IComponentData* GetPrototype(std::int32_t index);
    static const ISharedComponentData* GetSharedPrototype(std::int32_t index);
    // The pooled prototype's whole object, SizeAt(index) bytes, for byte copies.
    static const void* PrototypeBytes(std::int32_t index);
    // The component held in a pool slot of a pooled type, through its base (so
    // that its own Serialize and Deserialize run); null for any other index.
    static IComponentData* AsComponent(std::int32_t index, void* slot);
    static const IComponentData* AsComponent(std::int32_t index, const void* slot);

    static std::int32_t Count();
    static std::int32_t RegistrationCount();

    template <class T>
    static constexpr ComponentForm DefaultForm()
    {
        return std::is_base_of_v<ISharedComponentData, T> ? ComponentForm::Shared : ComponentForm::Saved;
    }

private:
    struct Prototype {
        const void* pooledBytes = nullptr;            // owned bytes holding a default T
        std::size_t pooledAlignment = 0;
        const IComponentData* pooled = nullptr;       // the same object through its base
        const ISharedComponentData* shared = nullptr; // owned heap object
    };
    static std::int32_t Add(const std::type_info& type, std::string_view name, std::uint32_t size,
                            ComponentForm form, Prototype prototype);
    static void* AllocatePrototype(std::size_t size, std::size_t alignment);

    // IndexOf<T>'s answer, set by T's first registration: a plain load on the
    // paths that read components by id.
    template <class T>
    static inline std::int32_t firstIndex = -1;
};

template <class T>
std::int32_t ComponentRegistry::Register(ComponentForm form)
{
    std::int32_t index = -1;
    if constexpr (SharedComponent<T>) {
        (void)form;
        index = Add(typeid(T), T::TypeName, sizeof(T), ComponentForm::Shared, Prototype{nullptr, 0, nullptr, new T()});
    } else {
        static_assert(PooledComponent<T>,
                      "a component derives from IComponentData or ISharedComponentData, declares its TypeName "
                      "and holds only trivially copyable data");
        void* bytes = AllocatePrototype(sizeof(T), alignof(T));
        const T* object = ::new (bytes) T();
        if (form == ComponentForm::Shared)
            form = ComponentForm::Saved;
        index = Add(typeid(T), T::TypeName, sizeof(T), form, Prototype{bytes, alignof(T), object, nullptr});
    }
    // Entries are never removed, so the first index, once there, holds for good.
    if (firstIndex<T> < 0)
        firstIndex<T> = IndexOf(typeid(T));
    return index;
}

template <class T>
inline std::int32_t ComponentRegistry::IndexOf()
{
    return firstIndex<T>;
}

} // namespace KV
