// The game's application object: registers the game's systems, shows the logo
// splash, loads the main menu and pauses the sound when the window loses focus.
#pragma once

#include "kv/app/Game.h"

#include "platform/Window.h"

#include <cstdint>
#include <string>
#include <vector>

class GameWorld : public KV::Game
{
public:
    void Init() override;

    // Starts decoding, on worker threads, the pictures start-up shows or
    // loads (the splash, the cards, the main menu, the prefabs), so that it
    // goes on while the window and the GL driver come up. Called by the
    // program's entry before the game is made; start-up is the same without it.
    static void PrefetchStartUpPictures();

    // The names it decodes for a program in the folder, in order. Entries that
    // are folders and files that cannot be read add nothing.
    static std::vector<std::string> StartUpPictureNames(const std::string& folder);

    // The logo splash (one update and one frame), then the main-menu scene.
    // False when the main menu could not be loaded.
    bool ShowStartScene();

    // True when start-up could not show the main menu: Init has said so in a
    // message box and asked the loop to end before it starts.
    bool StartFailed() const { return startFailed; }

    // Message hook: pauses the sound on focus loss and resumes it on focus gain;
    // focus loss during a level opens the pause menu.
    static void OnWindowActivate(platform::WindowHandle window, std::uint32_t message, std::uint64_t wParam,
                                 std::int64_t lParam);

    static constexpr const char* kLogoTexture = "Resources\\Textures\\Quillmark_Eastholm_WEB_WHITE.png";
    static constexpr const char* kMainMenuScene = "Resources\\Scenes\\MainMenu.scene";
    static constexpr const char* kTitle = "Tessaril";

private:
    // The game systems, in their fixed registration order.
    void RegisterGameSystems();

    bool startFailed = false;
};
