/*
 * Keeps one process-wide table of component types, giving each registration the next index in
 * order. It offers lookups by type and by name, and per-index queries for size, form, save flag
 * and prototypes. The table is a function-local static built on first use, so registrations from
 * static initialisers of other files find it ready. Each pooled prototype lives in raw aligned
 * storage owned by its entry, with a non-owning pointer to its IComponentData base; shared
 * prototypes are owned objects.
 */
#include "kv/ecs/ComponentRegistry.h"

#include <memory>
#include <string>
#include <typeindex>
#include <unordered_map>
#include <vector>

namespace KV {
namespace {

struct PrototypeDeleter {
    // Must equal the alignment given to AllocatePrototype, since the aligned delete has to match
    // the aligned new that produced the block.
    std::size_t alignment;
    // Pooled prototypes are plain records: only their memory is released.
    void operator()(const void* bytes) const
    {
        ::operator delete(const_cast<void*>(bytes), std::align_val_t{alignment});
    }
};

struct Entry {
    const std::type_info* type = nullptr;
    std::string_view name;
    std::uint32_t size = 0;
    bool shared = false;
    bool serializable = false; // true on the first entry of a type registered as saved
    // The alignment of 1 here is never used, because a unique_ptr does not call its deleter while
    // it is null.
    std::unique_ptr<const void, PrototypeDeleter> pooledBytes{nullptr, PrototypeDeleter{1}};
    // Points into pooledBytes and does not own it; the distance between the two is the offset
    // AsComponent applies to pool slots.
    const IComponentData* pooledPrototype = nullptr;
    std::unique_ptr<const ISharedComponentData> sharedPrototype;
};

struct Registry {
    std::vector<Entry> entries;
    std::unordered_map<std::type_index, std::int32_t> byType; // first index per type
    // emplace keeps an existing key, so a repeated name stays bound to its first index. Names are
    // views, so their characters must outlive the registry.
    std::unordered_map<std::string_view, std::int32_t> byName;
    std::int32_t registrations = 0;
};

Registry& Instance()
{
    static Registry registry;
    return registry;
}

const Entry* EntryAt(std::int32_t index)
{
    Registry& registry = Instance();
    if (index < 0 || static_cast<std::size_t>(index) >= registry.entries.size())
        return nullptr;
    // The address is good only until the next Add, which may grow the vector and move every entry.
    return &registry.entries[static_cast<std::size_t>(index)];
}

} // namespace

void* ComponentRegistry::AllocatePrototype(std::size_t size, std::size_t alignment)
{
    return ::operator new(size, std::align_val_t{alignment});
}

std::int32_t ComponentRegistry::Add(const std::type_info& type, std::string_view name, std::uint32_t size,
                                    ComponentForm form, Prototype prototype)
{
    Registry& registry = Instance();
    ++registry.registrations;

    const auto index = static_cast<std::int32_t>(registry.entries.size());
    Entry entry;
    entry.type = &type;
    entry.name = name;
    entry.size = size;
    entry.shared = form == ComponentForm::Shared;
    if (prototype.pooledBytes) {
        entry.pooledBytes = {prototype.pooledBytes, PrototypeDeleter{prototype.pooledAlignment}};
        entry.pooledPrototype = prototype.pooled;
    }
    // Takes ownership of the shared prototype, which is deleted together with the entry.
    entry.sharedPrototype.reset(prototype.shared);
    registry.entries.push_back(std::move(entry));

    // For a repeated type, emplace returns the existing element, so first names the type's first
    // index. For example, a type added at 0 as unsaved and again at 3 as saved marks entry 0
    // serializable, not entry 3.
    const auto [first, inserted] = registry.byType.emplace(std::type_index(type), index);
    registry.byName.emplace(name, index);
    // The saved list receives the first index of the type, whichever entry asks.
    if (form != ComponentForm::NotSaved)
        registry.entries[static_cast<std::size_t>(first->second)].serializable = true;
    (void)inserted;
    return index;
}

std::int32_t ComponentRegistry::IndexOf(const std::type_info& type)
{
    const Registry& registry = Instance();
    auto found = registry.byType.find(std::type_index(type));
    return found == registry.byType.end() ? -1 : found->second;
}

std::int32_t ComponentRegistry::IndexOfName(std::string_view name)
{
    const Registry& registry = Instance();
    auto found = registry.byName.find(name);
    return found == registry.byName.end() ? -1 : found->second;
}

const std::type_info* ComponentRegistry::TypeAt(std::int32_t index)
{
    const Entry* entry = EntryAt(index);
    return entry ? entry->type : nullptr;
}

std::string_view ComponentRegistry::NameAt(std::int32_t index)
{
    const Entry* entry = EntryAt(index);
    return entry ? entry->name : std::string_view{};
}

std::uint32_t ComponentRegistry::SizeAt(std::int32_t index)
{
    const Entry* entry = EntryAt(index);
    return entry ? entry->size : 0;
}

bool ComponentRegistry::IsSerializable(std::int32_t index)
{
    const Entry* entry = EntryAt(index);
    return entry && entry->serializable;
}

bool ComponentRegistry::IsShared(std::int32_t index)
{
    const Entry* entry = EntryAt(index);
    return entry && entry->shared;
}

bool ComponentRegistry::IsPooled(std::int32_t index)
{
    const Entry* entry = EntryAt(index);
    // Any valid non-shared entry counts as pooled, even one registered without a prototype.
    return entry && !entry->shared;
}

const IComponentData* ComponentRegistry::GetPrototype(std::int32_t index)
{
    const Entry* entry = EntryAt(index);
    return entry ? entry->pooledPrototype : nullptr;
}

const void* ComponentRegistry::PrototypeBytes(std::int32_t index)
{
    const Entry* entry = EntryAt(index);
    return entry ? entry->pooledBytes.get() : nullptr;
}

IComponentData* ComponentRegistry::AsComponent(std::int32_t index, void* slot)
{
    const Entry* entry = EntryAt(index);
    if (!entry || !entry->pooledPrototype || !slot)
        return nullptr;
    // The base may not start the object; the prototype tells where it lies.
    const std::ptrdiff_t offset = reinterpret_cast<const std::byte*>(entry->pooledPrototype) -
                                  static_cast<const std::byte*>(entry->pooledBytes.get());
    // For example, if the prototype's base sits 8 bytes into its storage, a slot at address s
    // yields s + 8.
    return reinterpret_cast<IComponentData*>(static_cast<std::byte*>(slot) + offset);
}

const IComponentData* ComponentRegistry::AsComponent(std::int32_t index, const void* slot)
{
    // Reuses the mutable overload and returns its result as const.
    return AsComponent(index, const_cast<void*>(slot));
}

const ISharedComponentData* ComponentRegistry::GetSharedPrototype(std::int32_t index)
{
    const Entry* entry = EntryAt(index);
    return entry ? entry->sharedPrototype.get() : nullptr;
}

std::int32_t ComponentRegistry::Count()
{
    return static_cast<std::int32_t>(Instance().entries.size());
}

std::int32_t ComponentRegistry::RegistrationCount()
{
    return Instance().registrations;
}

} // namespace KV
