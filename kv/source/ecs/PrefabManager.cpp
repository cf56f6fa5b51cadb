/*
 * Loads prefab files from a folder into records of entity signatures and component bytes, and
 * answers lookups of them by name and by index. LoadPrefabsFrom picks the entries ending in the
 * prefab extension, reads each through JsonReader and passes the document to LoadPrefab, which has
 * a PrefabReader check its shape and build a Prefab; only complete records are appended and
 * entered in the name map. For each entity, a record stores the component types that carry a value
 * and one byte block holding their values back to back, each starting from the registered
 * prototype. EntityManager::InstantiatePrefab resolves an index to a record through the world's
 * PrefabManager.
 */
#include "kv/ecs/PrefabManager.h"

#include <cstring>
#include <memory>
#include <iostream>
#include <optional>
#include <stdexcept>
#include <utility>

#include "kv/ecs/WorldCore.h"
#include "kv/ecs/ComponentRegistry.h"
#include "kv/ecs/EntityManager.h"
#include "kv/ecs/JsonSerializer.h"
#include "platform/Files.h"

namespace KV {

namespace {

// Matched at the end of each directory entry; the prefab's name is the entry without it, so
// "Crate.prefab" is registered as "Crate".
constexpr std::string_view PrefabExtension = ".prefab";

// Room for one component record on the alignment every component type keeps,
// so its Deserialize can run on it before the bytes go into the prefab's block.
class AlignedRecord {
public:
    // Divides the size into whole chunks and adds one, so there are always at least size bytes:
    // with 16-byte chunks, a size of 40 gives 40/16+1 = 3 chunks (48 bytes), and a size of 0 still
    // gives one chunk.
    explicit AlignedRecord(std::size_t size) : chunks(std::make_unique<Chunk[]>(size / sizeof(Chunk) + 1)) {}
    void* Data() { return chunks.get(); }

private:
    // Each chunk is exactly as large as its alignment, so the array's start, and with it Data(),
    // is aligned for any scalar type.
    struct alignas(std::max_align_t) Chunk {
        std::byte bytes[alignof(std::max_align_t)];
    };
    std::unique_ptr<Chunk[]> chunks;
};

// Reads one prefab document into a record; any fault in the document's shape
// rejects the whole file (a prefab is one unit), while a single unusable
// component entry is skipped with a line of its own.
class PrefabReader {
public:
    // Keeps a reference to the caller's name for its report lines, so a reader must not outlive
    // that string; LoadPrefab builds one as a temporary for a single Read call.
    explicit PrefabReader(const std::string& name) : name(name) {}

    // Checks the root shape first and then reads every entity; the first entity with a bad shape
    // turns the whole result into nullopt, so no part of a partly read document reaches the
    // caller.
    std::optional<Prefab> Read(const JsonValue& document)
    {
        if (!document.IsObject())
            return Reject("the file is not a JSON object");
        const auto root = document.FindMember("Prefab");
        if (root == document.MemberEnd() || !root->value.IsObject())
            return Reject("\"Prefab\" is missing or not an object");
        const JsonValue& prefab = root->value;
        const auto count = prefab.FindMember("EntityCount");
        if (count == prefab.MemberEnd() || !count->value.IsUint())
            return Reject("\"EntityCount\" is missing or not an unsigned integer");
        const auto entities = prefab.FindMember("Entity Data");
        if (entities == prefab.MemberEnd() || !entities->value.IsArray())
            return Reject("\"Entity Data\" is missing or not an array");

        Prefab record;
        for (const JsonValue& entity : entities->value.GetArray()) {
            if (!ReadEntity(entity, record))
                return std::nullopt;
        }
        // The count is read after the entities so it can be checked against how many were stored:
        // an "EntityCount" of 5 over 3 entity objects is warned about and becomes 3, while a
        // smaller count is kept as written.
        record.entityCount = count->value.GetUint();
        if (record.entityCount > record.entityData.size()) {
            Warn("\"EntityCount\" " + std::to_string(record.entityCount) + " exceeds the " +
                 std::to_string(record.entityData.size()) + " entities stored; only those are made");
            record.entityCount = static_cast<std::uint32_t>(record.entityData.size());
        }
        return record;
    }

private:
    // Builds the signature from the type names, then keeps the usable "Component Data" entries and
    // packs their values into one block; the signature and the block are appended together, so
    // signatures[i] and entityData[i] always describe the same entity. Returns false only for
    // shape faults, after reporting them.
    bool ReadEntity(const JsonValue& entity, Prefab& record)
    {
        if (!entity.IsObject())
            return Reject("an \"Entity Data\" element is not an object").has_value();
        const auto names = entity.FindMember("Archetype Signature");
        if (names == entity.MemberEnd() || !names->value.IsArray())
            return Reject("\"Archetype Signature\" is missing or not an array").has_value();
        const auto components = entity.FindMember("Component Data");
        if (components == entity.MemberEnd() || !components->value.IsArray())
            return Reject("\"Component Data\" is missing or not an array").has_value();

        Signature signature;
        for (const JsonValue& typeName : names->value.GetArray()) {
            if (!typeName.IsString())
                return Reject("an \"Archetype Signature\" entry is not a string").has_value();
            const std::string_view text(typeName.GetString(), typeName.GetStringLength());
            const std::int32_t index = ComponentRegistry::IndexOfName(text);
            if (index < 0)
                Warn("unknown component type \"" + std::string(text) + "\" in the signature");
            signature.insert(index);
        }

        // Which entries carry a value: pooled types of the signature, each once.
        std::vector<std::int32_t> types;
        // values stays parallel to types: entry i is the JSON that is read into a component of
        // type types[i].
        std::vector<const JsonValue*> values;
        for (const JsonValue& component : components->value.GetArray()) {
            const JsonValue* data = nullptr;
            // ResolveComponent is given the types taken so far, so a repeated type is caught
            // against this entity's earlier entries only.
            const std::int32_t index = ResolveComponent(component, signature, types, data);
            if (index < 0)
                continue;
            types.push_back(index);
            values.push_back(data);
        }

        PrefabEntityData stored;
        // The block's size is the sum of the chosen types' sizes; for example, types of 12 and 8
        // bytes give 20. Reserving it lets every append land without reallocation, and the value
        // of types[i] starts at the sum of the sizes before it.
        std::size_t blockSize = 0;
        for (std::int32_t type : types)
            blockSize += ComponentRegistry::SizeAt(type);
        stored.values.reserve(blockSize);
        for (std::size_t i = 0; i < types.size(); ++i)
            AppendValue(types[i], *values[i], stored.values);
        // types is moved only after the loop that still reads it.
        stored.types = std::move(types);
        record.signatures.push_back(std::move(signature));
        record.entityData.push_back(std::move(stored));
        return true;
    }

    // The type index of a usable "Component Data" entry and its value, or -1.
    std::int32_t ResolveComponent(const JsonValue& component, const Signature& signature,
                                  const std::vector<std::int32_t>& taken, const JsonValue*& data)
    {
        if (!component.IsObject()) {
            Warn("a \"Component Data\" entry is not an object; skipped");
            return -1;
        }
        const auto type = component.FindMember("Type");
        if (type == component.MemberEnd() || !type->value.IsString()) {
            Warn("a \"Component Data\" entry has no \"Type\" string; skipped");
            return -1;
        }
        const std::string typeName(type->value.GetString(), type->value.GetStringLength());
        const std::int32_t index = ComponentRegistry::IndexOfName(typeName);
        if (index < 0) {
            Warn("unknown component type \"" + typeName + "\"; its data is skipped");
            return -1;
        }
        // Each rejection returns -1 with its own line, so a bad entry costs only that entry and
        // the entity is still stored.
        if (!ComponentRegistry::IsPooled(index)) {
            Warn("\"" + typeName + "\" is not a pooled component; its data is skipped");
            return -1;
        }
        if (!signature.contains(index)) {
            Warn("\"" + typeName + "\" is not in the entity's signature; its data is skipped");
            return -1;
        }
        // A linear scan over the earlier entries: the first entry for a type wins.
        for (std::int32_t earlier : taken) {
            if (earlier == index) {
                Warn("\"" + typeName + "\" is listed twice; the second entry is skipped");
                return -1;
            }
        }
        // A missing or non-array "Data" still yields the type, with data pointing at the reader's
        // null value, which AppendValue takes as keeping the prototype unchanged.
        const auto values = component.FindMember("Data");
        if (values == component.MemberEnd() || !values->value.IsArray()) {
            Warn("\"" + typeName + "\" has no \"Data\" value; its default is kept");
            data = &nullValue;
            return index;
        }
        if (values->value.Empty()) {
            data = &nullValue; // a tag writes an empty "Data": it keeps its default
            return index;
        }
        // Only the first element of "Data" is read; any further elements are ignored.
        data = &values->value[0];
        return index;
    }

    // Appends the prototype, read from the value; a value the component cannot
    // read leaves the prototype whole rather than half read.
    void AppendValue(std::int32_t type, const JsonValue& value, std::vector<std::byte>& block)
    {
        const std::uint32_t size = ComponentRegistry::SizeAt(type);
        const void* prototype = ComponentRegistry::PrototypeBytes(type);
        // The value is staged in aligned storage because it is read through AsComponent as a live
        // component, whereas offsets inside the byte block are not kept aligned.
        AlignedRecord record(size);
        std::memcpy(record.Data(), prototype, size);
        if (!value.IsNull()) {
            try {
                // Only exceptions derived from std::exception are caught here, and the warning
                // passes on their what() text.
                ComponentRegistry::AsComponent(type, record.Data())->Deserialize(value);
            } catch (const std::exception& error) {
                Warn("\"" + std::string(ComponentRegistry::NameAt(type)) + "\" could not be read (" + error.what() +
                     "); its default is kept");
                std::memcpy(record.Data(), prototype, size);
            }
        }
        const auto* bytes = static_cast<const std::byte*>(record.Data());
        // Exactly size bytes are appended; the extra room from the chunk rounding is not copied.
        block.insert(block.end(), bytes, bytes + size);
    }

    // Reject and Warn each print one line prefixed with the prefab's name; only Reject's line says
    // the file is skipped.
    std::optional<Prefab> Reject(const std::string& reason)
    {
        std::cout << "Prefab \"" << name << "\" skipped: " << reason << '\n';
        return std::nullopt;
    }

    void Warn(const std::string& what) { std::cout << "Prefab \"" << name << "\": " << what << '\n'; }

    const std::string& name;
    // A default-constructed JsonValue, which is null; its address is handed out for entries that
    // keep their default, and it lives as long as the reader.
    const JsonValue nullValue;
};

} // namespace

// The executable's folder is read once at construction; LoadPrefabs builds its default folder from
// it.
PrefabManager::PrefabManager() : executableFolder(platform::ExecutableFolder()) {}

// Stores the owning world and reserves room for as many prefab records as the entity capacity,
// then records that capacity and marks the manager initialized.
void PrefabManager::Initialize(WorldCore* owner, std::uint32_t entityCapacity)
{
    world = owner;
    prefabs.reserve(entityCapacity);
    capacity = entityCapacity;
    initialized = true;
}

void PrefabManager::LoadPrefabs()
{
    // Prefabs are looked up under Resources\Prefabs beside the executable, with backslash
    // separators.
    LoadPrefabsFrom(executableFolder + "\\Resources\\Prefabs");
}

void PrefabManager::LoadPrefabsFrom(const std::string& folder)
{
    for (const std::string& entry : platform::ListDirectory(folder)) {
        // An entry no longer than the extension is skipped, so one named only ".prefab", which
        // would give an empty name, is never loaded.
        if (entry.size() <= PrefabExtension.size() || !entry.ends_with(PrefabExtension))
            continue;
        const std::string path = folder + "\\" + entry;
        const std::string name = entry.substr(0, entry.size() - PrefabExtension.size());
        // An unreadable file, or a folder named like a prefab, is passed over
        // with its line: the files after it are still sound.
        JsonReader file(path);
        // A file that could not be read is reported with the platform's description of the read
        // result, and one that was read but did not parse gets the JSON line instead.
        if (!file.IsOpen()) {
            std::cout << "Prefab \"" << name << "\" skipped: \"" << platform::NativePath(path) << "\" "
                      << platform::DescribeFileRead(file.ReadResult()) << '\n';
            continue;
        }
        if (!file.IsValid()) {
            std::cout << "Prefab \"" << name << "\" skipped: the file is not valid JSON\n";
            continue;
        }
        // A failure inside LoadPrefab is reported there, so the loop just moves on.
        LoadPrefab(name, file.GetDocument());
    }
}

// Parses text held in memory with the same checks as a file: a parse error, or a document left
// null, rejects it before its shape is read.
bool PrefabManager::LoadPrefab(const std::string& name, std::string_view text)
{
    JsonDocument document;
    ParseJson(document, text);
    if (document.HasParseError() || document.IsNull()) {
        std::cout << "Prefab \"" << name << "\" skipped: the file is not valid JSON\n";
        return false;
    }
    return LoadPrefab(name, document);
}

bool PrefabManager::LoadPrefab(const std::string& name, const JsonDocument& document)
{
    // The reader is a temporary, and its reference to name is used only within this statement.
    std::optional<Prefab> prefab = PrefabReader(name).Read(document);
    if (!prefab)
        return false;
    // The map gets the record's position in prefabs, which is the index that GetPrefab and
    // InstantiatePrefab take; records are only appended, so earlier indices keep their meaning.
    prefabs.push_back(std::move(*prefab));
    prefabIndexMap.emplace(name, static_cast<std::int32_t>(prefabs.size() - 1));
    return true;
}

std::int32_t PrefabManager::GetPrefabIndex(const char* name) const
{
    // A null name is treated as not found rather than looked up, and the report shows "(none)".
    const auto found = name ? prefabIndexMap.find(name) : prefabIndexMap.end();
    if (found == prefabIndexMap.end()) {
        std::cout << "Prefab not found: " << (name ? name : "(none)") << '\n';
        return -1;
    }
    return found->second;
}

const Prefab* PrefabManager::GetPrefab(std::int32_t index) const
{
    // Any negative or past-the-end index yields nullptr with no report; callers such as
    // InstantiatePrefab report it themselves.
    if (index < 0 || static_cast<std::size_t>(index) >= prefabs.size())
        return nullptr;
    return &prefabs[static_cast<std::size_t>(index)];
}

// Lives here rather than with the entity store: it is the one place where the
// store meets the prefab records' owner.
Entity EntityManager::InstantiatePrefab(std::int32_t prefabIndex)
{
    // A missing world, a world without a PrefabManager, and an index with no record all end in the
    // same InvalidEntity path.
    const PrefabManager* prefabManager = world_ ? world_->GetSystem<PrefabManager>() : nullptr;
    const Prefab* prefab = prefabManager ? prefabManager->GetPrefab(prefabIndex) : nullptr;
    if (!prefab) {
        // -1 is the lookup's answer for an unknown name, already reported there.
        if (prefabIndex >= 0)
            std::cout << "No prefab has the index " << prefabIndex << "; nothing instantiated\n";
        // Every negative index returns silently; only a non-negative index that names no record
        // prints a line first.
        return InvalidEntity;
    }
    // The record overload does the building, and the record stays owned by the PrefabManager.
    return InstantiatePrefab(*prefab);
}

} // namespace KV
