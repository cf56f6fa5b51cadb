// Any bytes as a prefab file, then every prefab it yields instantiated into an
// emptied store: the prepared values must fit the pools they are copied into.
#include "FuzzSetup.h"
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "FuzzStore.h"
#include "kv/ecs/PrefabManager.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    static fuzzing::FuzzStore store;
    KV::PrefabManager prefabs;
    prefabs.LoadPrefab("Fuzz", std::string_view(reinterpret_cast<const char*>(data), size));
    store.manager.Clear();
    for (std::size_t i = 0; i < prefabs.PrefabCount(); ++i)
        store.manager.InstantiatePrefab(*prefabs.GetPrefab(static_cast<std::int32_t>(i)));
    store.manager.Clear();
    return 0;
}
