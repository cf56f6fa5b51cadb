// Any bytes as a prefab file on disk, read the way the game loads its prefab
// folder (the file streamed through the JSON reader), then every prefab it
// yields instantiated into an emptied store. A second file beside it that is
// always sound must load whatever the first one holds.
#include "FuzzSetup.h"

#include <cstddef>
#include <cstdint>
#include <string>

#include "FuzzFiles.h"
#include "FuzzStore.h"
#include "kv/ecs/PrefabManager.h"

using fuzzing::Folder;
using fuzzing::WriteFile;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    static fuzzing::FuzzStore store;
    static const bool sound = [] {
        const std::string text =
            R"({"Prefab": {"EntityCount": 1, "Entity Data": [{"Archetype Signature": ["struct KV::COMPONENT::AABB"],)"
            R"( "Component Data": [{"Type": "struct KV::COMPONENT::AABB", "Data": [{"HalfWidth": 1.0,)"
            R"( "HalfHeight": 1.0, "PositionOffset": [0.0, 0.0, 0.0]}]}]}]}})";
        WriteFile(Folder() + "/Zz.prefab", text.data(), text.size());
        return true;
    }();
    (void)sound;
    WriteFile(Folder() + "/Fuzz.prefab", reinterpret_cast<const char*>(data), size);

    KV::PrefabManager prefabs;
    prefabs.LoadPrefabsFrom(Folder());
    if (prefabs.GetPrefabIndex("Zz") < 0)
        __builtin_trap(); // a broken file cost the sound one beside it
    store.manager.Clear();
    for (std::size_t i = 0; i < prefabs.PrefabCount(); ++i)
        store.manager.InstantiatePrefab(*prefabs.GetPrefab(static_cast<std::int32_t>(i)));
    store.manager.Clear();
    return 0;
}
