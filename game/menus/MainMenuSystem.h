// The main menu's buttons: the overworld (behind a loading screen, after every
// texture has been read into the cache), the option, how-to-play and credit
// screens, and the quit dialog. A button with one of these names does the same
// in whatever scene holds it.
#pragma once

#include <string>

#include "game/menus/LoadingScreen.h"

#include "kv/ecs/ComponentSystem.h"
#include "kv/gui/ButtonEvents.h"

class MainMenuSystem : public KV::ComponentSystem {
public:
    static constexpr const char* kOverWorldScene = "Resources\\Scenes\\OverWorld.scene";
    static constexpr const char* kOptionScene = "Resources\\Scenes\\OptionScene.scene";
    static constexpr const char* kHowToPlayScene = "Resources\\Scenes\\HowToPlayScreen.scene";
    static constexpr const char* kCreditScene = "Resources\\Scenes\\CreditScreen.scene";
    static constexpr const char* kLoadingBackground = LoadingScreen::kBackground;
    static constexpr const char* kLoadingPicture = LoadingScreen::kPicture;
    // Below the program's folder; every picture under it is preloaded.
    static constexpr const char* kTextureFolder = "Resources\\Textures\\";

    void OnCreate(std::uint32_t capacity) override;
    void OnUpdate() override {}

    void OnButtonClick(KV::EVENT::OnButtonClickEvent* event);

    // One presented frame of the loading screen, then the texture preload.
    void ShowLoadingAndPreload();
    // Asks the texture cache for every .png, .dds, .jpg and .bmp below the
    // folder (a native path ending in a separator), depth first, under its name
    // relative to the program's folder. A folder that cannot be listed is
    // skipped; symbolic links are never followed. Returns the number of files
    // asked for.
    std::size_t PreloadTextureFolder(const std::string& folder);

private:
    void Request(const char* scenePath, bool showLoading);
    void OpenQuitDialog();
};
