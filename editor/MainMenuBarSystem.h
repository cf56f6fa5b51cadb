// The editor's main menu bar: "File" (a new empty world, open a scene, save
// the world to a scene, exit), "Debug" (the profiler and debug-log windows)
// and "View" (the colour style). Every world change keeps an editor camera in
// existence, and the bar's height goes to the ImGui host once, so windows
// placed at the top sit below it.
#pragma once

#include "kv/ecs/ComponentSystem.h"

#include <cstdint>
#include <string>

class MainMenuBarSystem : public KV::ComponentSystem
{
public:
    ~MainMenuBarSystem() override;

    void OnCreate(std::uint32_t capacity) override;
    void OnUpdate() override {}
    void OnDraw();
    void DrawFileMenu();
    void DrawDebugMenu();
    void DrawViewMenu();

    float GetHeight() const { return _height; }

    // What the file items do once chosen.
    void NewWorld();
    void OpenWorld();
    void SaveWorld();

    // The save path as the bar writes it: ".scene" appended unless the path
    // already ends with it (case-sensitive).
    static std::string ScenePath(std::string path);

private:
    void RemoveEditorCamera();

    bool _heightRegistered = false;
    float _height = 0.0f;
    bool registered = false;
};
