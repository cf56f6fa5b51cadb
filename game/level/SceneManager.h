// Changes scenes: on EVENT::ChangeScene it clears the world, loads the scene
// (optionally behind a one-frame loading screen), sets the time scale to 1 and
// publishes SceneEvent; on fadeDone it reloads its current scene and fades in.
// Handlers of ChangeScene that subscribed before it see the old world, those
// after it the new one. A level that cannot be loaded leads back to the
// overworld instead.
#pragma once

#include "kv/ecs/ComponentSystem.h"

#include <string>

struct fadeDone;
namespace EVENT {
struct ChangeScene;
}

class SceneManager : public KV::ComponentSystem {
public:
    static constexpr const char* MainMenuScene = "Resources\\Scenes\\MainMenu.scene";
    static constexpr const char* OverWorldScene = "Resources\\Scenes\\OverWorld.scene";

    ~SceneManager() override = default;

    void OnCreate(std::uint32_t capacity) override;
    void OnUpdate() override {}

    void OnChangeScene(EVENT::ChangeScene* event);
    void OnFadeDone(fadeDone* event);

    // Both false when the scene file could not be loaded (the world is then empty).
    bool LoadWithoutLoadingScreen(const std::string& scenePath);
    bool LoadWithLoadingScreen(const std::string& scenePath);

    std::string GetCurrentScene() const { return currentScene; }
    bool IsInGame() const { return inGame; }
    void SetInGame(bool value) { inGame = value; }
    // Where a menu screen's "back" button leads: the main menu when it was
    // reached more recently than the overworld.
    std::string GetBackTarget() const { return cameFromMainMenu ? MainMenuScene : OverWorldScene; }

private:
    bool Load(const std::string& scenePath);
    void PublishSceneEvent();

    std::string currentScene;
    bool cameFromMainMenu = false;
    bool inGame = false;
    bool showLoading = false;
};
