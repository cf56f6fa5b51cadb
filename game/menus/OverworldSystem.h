// The level-select map between the main menu and the levels. Keeps the chapter
// progress (1 to 4) for the program's whole run; winning a level advances it.
// On top of whatever scene is loaded it builds, in its own update, the chapter
// pictures and the level nodes of the current progress; pressing a node enters
// its level. Its handlers and its update run in every scene, so the test keys
// (numeric keypad 2: every chapter open; 9: one chapter on) work anywhere.
#pragma once

#include "kv/app/Input.h"
#include "kv/ecs/ComponentSystem.h"
#include "kv/ecs/Entity.h"
#include "kv/ecs/EntityEvents.h"
#include "kv/gui/ButtonEvents.h"

#include <cstdint>
#include <vector>

namespace EVENT {
struct ChangeScene;
}

class OverworldSystem : public KV::ComponentSystem {
public:
    static constexpr std::int32_t kLastChapter = 4;
    static constexpr std::uint64_t kKeyAllChapters = 0x62; // numeric keypad 2
    static constexpr std::uint64_t kKeyNextChapter = 0x69; // numeric keypad 9

    static constexpr const char* kOverWorldScene = "Resources\\Scenes\\OverWorld.scene";
    static constexpr const char* kMainMenuScene = "Resources\\Scenes\\MainMenu.scene";
    static constexpr const char* kMenuButton = "OWMMenu";
    static constexpr const char* kNodeTexture = "Resources\\UI\\Node.png";
    static constexpr const char* kNodeHoverTexture = "Resources\\UI\\NodeActive.png";

    // A level node: its button name, where it stands and the scene it enters.
    struct Node {
        const char* name;
        float x, y;
        const char* scene;
    };
    static constexpr Node kNodes[] = {
        {"Tutorial", -617.0f, -109.0f, "Resources\\Scenes\\Tutorial2.scene"},
        {"Level1", -45.0f, -289.0f, "Resources\\Scenes\\Level1.scene"},
        {"Level2", 585.0f, 45.0f, "Resources\\Scenes\\Level2.scene"},
    };

    ~OverworldSystem() override = default;

    void OnCreate(std::uint32_t capacity) override;
    void OnUpdate() override;

    void OnChangeScene(EVENT::ChangeScene* event);
    void OnButtonPress(KV::EVENT::OnButtonPressEvent* event);
    void OnEntityClear(KV::EVENT::EntityClearEvent* event);

    // One chapter on, to at most 4; the map is rebuilt on the next entry.
    void AdvanceProgress();
    // Stored unchecked.
    void SetProgress(std::int32_t progress) { chapterProgress = progress; }
    std::int32_t GetProgress() const { return chapterProgress; }

    const std::vector<KV::Entity>& GetNodeEntities() const { return nodeEntities; }
    const std::vector<KV::Entity>& GetMapImageEntities() const { return mapImageEntities; }

private:
    // Removes what the last build made and forgets it.
    void RemoveMap();
    // The pictures, then the nodes, of the current progress.
    void BuildMap();
    void EnterLevel(const char* scenePath);

    std::vector<KV::Entity> nodeEntities;
    std::vector<KV::Entity> mapImageEntities;
    std::int32_t chapterProgress = 1;
    bool rebuildMap = false;
    KV::KeyboardState previousKeys;
};
