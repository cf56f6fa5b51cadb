// Editor entries of the level-flow components: the spawner's class (a combo
// over the enemy classes) and its wave. The delay is not shown.
#include "game/level/SpawnerComponent.h"

#include "kv/ecs/ComponentOps.h"
#include "kv/editor/ComponentEditorRegistry.h"

#include <imgui.h>

#include <cstdint>

namespace {

void DrawSpawnerInspector(const KV::Entity& entity)
{
    if (!KV::HasComponent<SpawnerComponent>(nullptr, entity))
        return;
    SpawnerComponent copy = KV::GetComponent<SpawnerComponent>(entity);
    static const char* const kClasses[] = {"Warrior", "Healer", "Crossbow Man", "Cavalry", "Impaler"};
    // A stored class beyond the list shows no item and stays until one is picked.
    int classType = copy.ClassType;
    if (ImGui::Combo("Class Type", &classType, kClasses, IM_ARRAYSIZE(kClasses)))
        copy.ClassType = static_cast<std::uint8_t>(classType);
    ImGui::InputInt("Wave Number", &copy.Wave, 1, 100);
    KV::SetComponent<SpawnerComponent>(entity, copy);
}

const bool spawnerEditor = [] {
    KV::ComponentEditorRegistry::Register<SpawnerComponent>("Spawner", &DrawSpawnerInspector);
    return true;
}();

} // namespace
