// Prefabs: groups of entities with prepared component values, read once from
// the ".prefab" files of "Resources\Prefabs" beside the program and found by
// file name. Instantiation (EntityManager::InstantiatePrefab) copies the
// prepared bytes into the pools without touching JSON again.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "kv/core/ScriptBehaviourManager.h"
#include "kv/ecs/Json.h"
#include "kv/ecs/PrefabRecord.h"

namespace KV {

class PrefabManager : public ScriptBehaviourManager {
public:
    PrefabManager();

    void ResetQueries() override {}
    void Shutdown() override {}
    void Initialize(WorldCore* world, std::uint32_t capacity) override;

    // Reads every ".prefab" file of "Resources\Prefabs" beside the program, in
    // name order. Earlier records stay.
    void LoadPrefabs();
    // The same over any folder (written with '\' or '/').
    void LoadPrefabsFrom(const std::string& folder);
    // Adds one prefab from its file's text under `name`. A broken file adds
    // nothing and is reported in one line; returns whether it was added.
    bool LoadPrefab(const std::string& name, std::string_view text);
    bool LoadPrefab(const std::string& name, const JsonDocument& document);

    // Index of the prefab loaded from the file `name` + ".prefab", or -1 (with a
    // diagnostic line) when no such prefab was loaded.
    std::int32_t GetPrefabIndex(const char* name) const;
    // The record at `index`, or nullptr for an index no prefab has.
    const Prefab* GetPrefab(std::int32_t index) const;
    std::size_t PrefabCount() const { return prefabs.size(); }

    WorldCore* GetWorld() const { return world; }
    std::uint32_t GetCapacity() const { return capacity; }
    bool IsInitialized() const { return initialized; }
    const std::string& ExecutableFolder() const { return executableFolder; }

private:
    WorldCore* world = nullptr;
    std::uint32_t capacity = 0;
    bool initialized = false;
    std::unordered_map<std::string, std::int32_t> prefabIndexMap;
    std::vector<Prefab> prefabs;
    std::string executableFolder;
};

} // namespace KV
