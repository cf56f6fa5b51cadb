// The scene file: EntityManager's writer and reader of the whole entity
// population, shared components first, then every archetype with its entity
// count and the values of its saved component types.
//
// The reader takes any document: whatever is malformed is reported in one
// line on standard output and left out, at the smallest unit that keeps every
// loaded entity whole (a shared type's block, an archetype, a column).
#include <cstdint>
#include <exception>
#include <iostream>
#include <memory>
#include <sstream>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "kv/ecs/ComponentRegistry.h"
#include "kv/ecs/EntityManager.h"
#include "kv/ecs/SceneEvents.h"
#include "kv/ecs/Selected.h"

namespace KV {

namespace {

// Writes the registered name with its explicit length, so the reader's IndexOfName sees the same
// text.
void WriteName(PrettyWriter& writer, std::int32_t type)
{
    const std::string_view name = ComponentRegistry::NameAt(type);
    writer.String(name.data(), static_cast<rapidjson::SizeType>(name.size()));
}

// Lines from the writer name no file; the reader uses SourceReport instead.
void Report(const std::string& what)
{
    std::cout << "Scene: " << what << '\n';
}

// The reader's lines, each naming the file read when it has a name.
class SourceReport {
public:
    // An empty source drops the quotes and the name, giving plain "Scene: " lines.
    explicit SourceReport(std::string_view source)
        : prefix(source.empty() ? std::string("Scene: ") : "Scene \"" + std::string(source) + "\": ")
    {
    }
    void operator()(const std::string& what) const { std::cout << prefix << what << '\n'; }

private:
    std::string prefix;
};

// Copies using the stored length, so the whole string is kept even if it holds null characters;
// the caller must have checked IsString.
std::string NameOf(const JsonValue& text)
{
    return std::string(text.GetString(), text.GetStringLength());
}

// Instances of each shared type read by this load, by type: the file's
// "Data Index" counts from the first instance this load appended.
struct SharedInstances {
    // first is the table index of the first instance this load appended for the type, and count is
    // how many it appended. For example, a table already holding 3 instances that gets 2 more has
    // first 3 and count 2, so a file "Data Index" of 1 means table index 4.
    std::int32_t first = 0;
    std::int32_t count = 0;
};
using SharedIndex = std::unordered_map<std::int32_t, SharedInstances>;

// One usable element of an archetype's "Component Data".
struct Column {
    std::int32_t type = -1;
    // Taken from the registry; it decides whether values points to "Data Index" or "Data".
    bool shared = false;
    const JsonValue* values = nullptr; // "Data" or "Data Index"
};

// The checked form of one archetype object; `valid` is false when it must be
// left out whole.
struct ArchetypeBlock {
    // Set only at the end of CheckArchetype, after every entry has passed, so any early return
    // leaves the block invalid.
    bool valid = false;
    Signature signature;
    std::uint32_t entityCount = 0;
    std::vector<Column> columns;
};

// Returns nullptr when the key is absent; the caller must pass an object.
const JsonValue* Member(const JsonValue& object, const char* key)
{
    const auto found = object.FindMember(key);
    return found == object.MemberEnd() ? nullptr : &found->value;
}

// Structural faults invalidate the whole archetype, while a column of an unknown, unlisted or
// repeated type is just dropped. number is the archetype's position in the file and is used only
// in report lines. The values pointers point into archetype, so the block is usable only while the
// document lives.
ArchetypeBlock CheckArchetype(const JsonValue& archetype, std::size_t number, const SourceReport& report)
{
    ArchetypeBlock block;
    const std::string where = "archetype " + std::to_string(number);
    if (!archetype.IsObject()) {
        report(where + " is not an object; skipped");
        return block;
    }
    const JsonValue* names = Member(archetype, "Archetype Signature");
    const JsonValue* count = Member(archetype, "EntityCount");
    const JsonValue* components = Member(archetype, "Component Data");
    // All three members are checked before any is read, and one line covers whichever is missing.
    if (!names || !names->IsArray() || !count || !count->IsUint() || !components || !components->IsArray()) {
        report(where + " lacks an \"Archetype Signature\" array, an unsigned \"EntityCount\" or a "
                       "\"Component Data\" array; skipped");
        return block;
    }
    for (const JsonValue& name : names->GetArray()) {
        if (!name.IsString()) {
            report(where + " has a signature entry that is not a string; skipped");
            return block;
        }
        const std::int32_t type = ComponentRegistry::IndexOfName(std::string_view(name.GetString(), name.GetStringLength()));
        // An unknown type is left out of the signature: the entities hold only
        // what this program can store and query.
        if (type < 0)
            report(where + ": unknown component type \"" + NameOf(name) + "\" is not stored");
        else
            block.signature.insert(type);
    }
    block.entityCount = count->GetUint();

    // A column without a "Type" string, or whose "Data" or "Data Index" is not an array,
    // invalidates the whole archetype rather than just that column.
    for (const JsonValue& component : components->GetArray()) {
        const JsonValue* typeName = component.IsObject() ? Member(component, "Type") : nullptr;
        if (!typeName || !typeName->IsString()) {
            report(where + " has a \"Component Data\" entry without a \"Type\" string; skipped");
            return block;
        }
        const std::string name = NameOf(*typeName);
        Column column;
        column.type = ComponentRegistry::IndexOfName(name);
        if (column.type < 0)
            continue; // already reported with the signature, or data for a type this program lacks
        if (!block.signature.contains(column.type)) {
            report(where + ": \"" + name + "\" is not in its signature; its data is skipped");
            continue;
        }
        // The first entry for a type wins; later ones are reported and dropped.
        bool repeated = false;
        for (const Column& earlier : block.columns)
            repeated = repeated || earlier.type == column.type;
        if (repeated) {
            report(where + ": \"" + name + "\" is listed twice; the second entry is skipped");
            continue;
        }
        column.shared = ComponentRegistry::IsShared(column.type);
        column.values = Member(component, column.shared ? "Data Index" : "Data");
        if (!column.values || !column.values->IsArray()) {
            report(where + ": \"" + name + "\" has no \"" + (column.shared ? "Data Index" : "Data") +
                   "\" array; skipped");
            return block;
        }
        // An empty array is accepted silently, since a tag writes one; a non-empty array shorter
        // than the count is reported, and entities past its end keep defaults. A longer array is
        // accepted, and its extra values are never read.
        const rapidjson::SizeType size = column.values->Size();
        if (size != 0 && size < block.entityCount)
            report(where + ": \"" + name + "\" holds " + std::to_string(size) + " values for " +
                   std::to_string(block.entityCount) + " entities; the rest keep their defaults");
        block.columns.push_back(column);
    }
    block.valid = true;
    return block;
}

// More entities than any pool of the signature can take, or than a scene can
// sensibly hold, mark a broken count rather than a scene to build.
constexpr std::uint32_t MaxEntitiesPerArchetype = 1u << 20;

// Pools absent from the store are not checked, and each present pool must have free room for all
// count entities: a pool of capacity 1000 holding 990 refuses 20 entities. Counts above 1048576
// are refused outright.
bool HasRoomFor(const ComponentStore& store, const Signature& signature, std::uint32_t count)
{
    if (count > MaxEntitiesPerArchetype)
        return false;
    for (const std::int32_t type : signature) {
        const ComponentPool* pool = store.FindPool(type);
        if (pool && pool->Capacity() - pool->Count() < count)
            return false;
    }
    return true;
}

// The numbers a value writes, in order: a non-finite number held by a
// component is saved as its prototype's number at the same place.
template <class Value>
std::vector<double> NumbersOf(const Value& value)
{
    // Serializes into a discarded stream only to collect every number the value writes, in write
    // order.
    std::vector<double> numbers;
    std::ostringstream discarded;
    JsonOutputStream stream(discarded);
    PrettyWriter writer(stream);
    // With no fallback list and a silent report, nothing is substituted while collecting.
    writer.SetFallbacks(nullptr, [](std::string_view) {});
    writer.RecordNumbers(&numbers);
    value.Serialize(writer);
    return numbers;
}

// Writes the value with the prototype's numbers standing in for non-finite
// ones, each reported with the owner, the type and the member.
template <class Value>
void WriteChecked(PrettyWriter& writer, const Value& value, const std::vector<double>& fallbacks,
                  const std::string& owner, std::int32_t type)
{
    // The report lambda captures owner and type by reference, so the fallbacks are cleared after
    // Serialize and the writer keeps no reference past this call.
    writer.SetFallbacks(&fallbacks, [&](std::string_view key) {
        Report(owner + ", \"" + std::string(ComponentRegistry::NameAt(type)) + "\": member \"" + std::string(key) +
               "\" is not a finite number; the prototype's value is written");
    });
    value.Serialize(writer);
    writer.SetFallbacks(nullptr, nullptr);
}

std::string EntityName(Entity entity)
{
    // Gives the index and the generation, for example "entity 12.3".
    return "entity " + std::to_string(entity.index) + "." + std::to_string(entity.generation);
}

} // namespace

// Writes shared instances before archetypes, in the order Deserialize reads them, because
// archetype "Data Index" values refer to positions in the shared arrays.
void EntityManager::Serialize(PrettyWriter& writer)
{
    // Selection is the editor's state, not the scene's.
    const std::int32_t selected = ComponentRegistry::IndexOf<Selected>();
    // Types with a negative index, and Selected, are left out of both the signature and the data,
    // so loaded entities fall into an archetype without Selected.
    const auto saved = [selected](std::int32_t type) { return type >= 0 && type != selected; };

    writer.StartObject();
    writer.Key("Background Music");
    // Deserialize reads "NULL" as no song, so a saved scene requests none.
    writer.String("NULL");
    writer.Key("Entities Alive");
    writer.Uint(GetAliveCount());

    writer.Key("SharedComponent");
    writer.StartArray();
    // Every instance of a table is written in table order, so an instance's table index equals its
    // position in this "Data" array, which the "Data Index" values written below rely on.
    for (const std::int32_t type : sharedStore_.TableTypes()) {
        // A table without instances says nothing: an empty world writes an
        // empty array whatever shared types the program registers.
        const SharedComponentTable* table = sharedStore_.FindTable(type);
        if (!table || table->instances.empty())
            continue;
        writer.StartObject();
        writer.Key("Type");
        WriteName(writer, type);
        writer.Key("Data");
        writer.StartArray();
        const ISharedComponentData* prototype = ComponentRegistry::GetSharedPrototype(type);
        // The prototype's numbers are gathered once per type and used for every instance; with no
        // prototype the list is empty.
        const std::vector<double> fallbacks = prototype ? NumbersOf(*prototype) : std::vector<double>{};
        std::size_t number = 0;
        for (const auto& instance : table->instances)
            WriteChecked(writer, *instance, fallbacks, "shared instance " + std::to_string(number++), type);
        writer.EndArray();
        writer.EndObject();
    }
    writer.EndArray();

    writer.Key("Archetypes");
    writer.StartArray();
    // Archetypes with no entities are left out, so this writer never emits an EntityCount of 0.
    for (std::int32_t archetype = 0; archetype < GetArchetypeCount(); ++archetype) {
        const std::vector<Entity>& entities = GetArchetypeEntities(archetype);
        if (entities.empty())
            continue;
        const Signature& signature = GetArchetypeSignature(archetype);
        writer.StartObject();
        writer.Key("Archetype Signature");
        writer.StartArray();
        for (const std::int32_t type : signature) {
            if (saved(type))
                WriteName(writer, type);
        }
        writer.EndArray();
        writer.Key("EntityCount");
        writer.Uint64(entities.size());
        writer.Key("Component Data");
        writer.StartArray();
        for (const std::int32_t type : signature) {
            // A type that is saved but not serializable stays in the signature with no "Component
            // Data" entry, and the reader then gives that component its default.
            if (!saved(type) || !ComponentRegistry::IsSerializable(type))
                continue;
            writer.StartObject();
            writer.Key("Type");
            WriteName(writer, type);
            if (ComponentRegistry::IsShared(type)) {
                writer.Key("Data Index");
                writer.StartArray();
                // One table index per entity, in the same order as the entities.
                for (const Entity entity : entities)
                    writer.Int(sharedStore_.GetInstanceIndex(type, entity));
                writer.EndArray();
            } else {
                writer.Key("Data");
                writer.StartArray();
                const void* prototype = ComponentRegistry::PrototypeBytes(type);
                const std::vector<double> fallbacks =
                    prototype ? NumbersOf(*ComponentRegistry::AsComponent(type, prototype)) : std::vector<double>{};
                for (const Entity entity : entities) {
                    // An entity without a slot for the type adds no element.
                    if (const void* slot = store_->GetComponentData(entity, type))
                        WriteChecked(writer, *ComponentRegistry::AsComponent(type, slot), fallbacks, EntityName(entity),
                                     type);
                }
                writer.EndArray();
            }
            writer.EndObject();
        }
        writer.EndArray();
        writer.EndObject();
    }
    writer.EndArray();
    writer.EndObject();
}

// Checks only for an object with an "Archetypes" array; everything else is left to Deserialize.
bool EntityManager::IsScene(const JsonValue& document)
{
    if (!document.IsObject())
        return false;
    const JsonValue* archetypes = Member(document, "Archetypes");
    return archetypes && archetypes->IsArray();
}

// Reads in the writer's order: the music, then the shared instances that the archetypes' "Data
// Index" values need, then the archetypes. Each fault is reported and skips only its own part, and
// entities created before a fault stay.
void EntityManager::Deserialize(const JsonDocument& document, std::string_view source)
{
    const SourceReport report(source);
    if (!document.IsObject()) {
        report("the document is not a JSON object; nothing loaded");
        return;
    }

    const JsonValue* music = Member(document, "Background Music");
    // A missing song is only reported; "NULL" publishes nothing, and any other string is published
    // as the song to play.
    if (!music || !music->IsString())
        report("\"Background Music\" is missing or not a string; no song requested");
    else if (std::string_view(music->GetString(), music->GetStringLength()) != "NULL")
        Publish<EVENT::SongPlayEvent>(NameOf(*music));

    SharedIndex shared;
    const JsonValue* sharedBlocks = Member(document, "SharedComponent");
    if (!sharedBlocks || !sharedBlocks->IsArray()) {
        report("\"SharedComponent\" is not an array (sharedcomarr.IsArray()); no shared components loaded");
    } else {
        for (const JsonValue& block : sharedBlocks->GetArray()) {
            const JsonValue* typeName = block.IsObject() ? Member(block, "Type") : nullptr;
            const JsonValue* values = block.IsObject() ? Member(block, "Data") : nullptr;
            if (!typeName || !typeName->IsString() || !values || !values->IsArray()) {
                report("a \"SharedComponent\" entry lacks a \"Type\" string or a \"Data\" array; skipped");
                continue;
            }
            const std::int32_t type = ComponentRegistry::IndexOfName(NameOf(*typeName));
            const ISharedComponentData* prototype = ComponentRegistry::GetSharedPrototype(type);
            // A type needs both a shared prototype and a table in the store; otherwise its block
            // is dropped whole.
            if (!prototype || !sharedStore_.FindTable(type)) {
                report("\"" + NameOf(*typeName) + "\" is not a registered shared component; its data is skipped");
                continue;
            }
            for (const JsonValue& value : values->GetArray()) {
                // Each value is read into a fresh clone of the prototype, so reading always starts
                // from the prototype's state.
                std::unique_ptr<ISharedComponentData> instance(prototype->Clone());
                try {
                    instance->Deserialize(value);
                } catch (const std::exception& error) {
                    report("a \"" + NameOf(*typeName) + "\" instance could not be read (" + error.what() +
                           "); its default is used");
                    // A failed read is replaced by a new clone rather than kept half read. The
                    // instance is still appended, so later instances keep the positions their
                    // "Data Index" values refer to.
                    instance.reset(prototype->Clone());
                }
                const std::int32_t index = sharedStore_.AddInstance(type, std::move(instance));
                // try_emplace sets first only for the type's first appended instance; later ones
                // just raise count.
                auto [entry, added] = shared.try_emplace(type, SharedInstances{index, 0});
                ++entry->second.count;
            }
        }
    }

    const JsonValue* archetypes = Member(document, "Archetypes");
    if (!archetypes || !archetypes->IsArray()) {
        report("\"Archetypes\" is not an array (archetypes.IsArray()); no entities loaded");
        return;
    }
    std::size_t number = 0;
    for (const JsonValue& archetype : archetypes->GetArray()) {
        const ArchetypeBlock block = CheckArchetype(archetype, number++, report);
        // Invalid blocks and empty archetypes are skipped before FindOrAddArchetype is called, so
        // neither adds an archetype.
        if (!block.valid || block.entityCount == 0)
            continue;
        // The room check covers the whole count up front, so an archetype that fails it creates no
        // entities.
        if (!HasRoomFor(*store_, block.signature, block.entityCount)) {
            report("archetype " + std::to_string(number - 1) + ": " + std::to_string(block.entityCount) +
                   " entities do not fit in the store; skipped");
            continue;
        }

        const ArchetypeHandle handle{FindOrAddArchetype(block.signature),
                                     static_cast<std::int32_t>(block.signature.size())};
        // One flag per column, so a bad "Data Index" is reported once per archetype column, not
        // once per entity.
        std::vector<bool> reported(block.columns.size(), false);
        for (std::uint32_t i = 0; i < block.entityCount; ++i) {
            const Entity entity = CreateEntityInArchetype(handle);
            // An entity that is not alive ends this archetype's loop; later archetypes are still
            // tried.
            if (!IsAlive(entity))
                break;
            for (std::size_t c = 0; c < block.columns.size(); ++c) {
                const Column& column = block.columns[c];
                // Entity i reads element i; past the array's end the entity has no value for this
                // column.
                const bool hasValue = i < column.values->Size();
                if (column.shared) {
                    // contains is checked first so operator[] never inserts; a type with no loaded
                    // instances gets a count of 0, which fails every index.
                    const SharedInstances loaded = shared.contains(column.type) ? shared[column.type] : SharedInstances{};
                    const JsonValue* index = hasValue ? &(*column.values)[i] : nullptr;
                    // The index must be an unsigned number below the loaded count: with 2 loaded
                    // instances, 0 and 1 map to first and first+1, and 2 is rejected.
                    if (index && index->IsUint() && index->GetUint() < static_cast<std::uint32_t>(loaded.count)) {
                        sharedStore_.SetInstanceIndex(entity, column.type,
                                                      loaded.first + static_cast<std::int32_t>(index->GetUint()));
                    } else if (!reported[c]) {
                        reported[c] = true;
                        report("a \"Data Index\" of \"" + std::string(ComponentRegistry::NameAt(column.type)) +
                               "\" names no loaded instance; those entities have none");
                    }
                    continue;
                }
                const std::int32_t type = column.type;
                if (!store_->GetComponentData(entity, type))
                    continue; // a handler took the component away again
                if (!hasValue) {
                    // No value (a tag writes none): the slot keeps the default.
                    Publish<EVENT::ComponentCreateEvent>(entity, *ComponentRegistry::TypeAt(type));
                    continue;
                }
                try {
                    store_->ReadComponent(entity, type, (*column.values)[i]);
                } catch (const std::exception& error) {
                    report("a \"" + std::string(ComponentRegistry::NameAt(type)) + "\" value could not be read (" +
                           error.what() + "); its default is used");
                    // On a throw, the slot is overwritten with the prototype bytes, and handlers
                    // are told of the component just as on the default path.
                    store_->SetComponentData(entity, type, ComponentRegistry::PrototypeBytes(type));
                    Publish<EVENT::ComponentCreateEvent>(entity, *ComponentRegistry::TypeAt(type));
                }
            }
        }
    }
}

} // namespace KV
