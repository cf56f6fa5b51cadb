// Writes the menu and result scenes: a camera, a full-screen background and the
// buttons each screen needs, every button a GUI widget with a (hidden) sprite.
#include "kv/ecs/EntityManager.h"
#include "kv/ecs/EventManager.h"
#include "kv/ecs/Json.h"
#include "kv/gui/GuiButton.h"
#include "kv/gui/GuiWidget.h"
#include "kv/render/Camera.h"
#include "kv/render/Renderer.h"
#include "kv/transform/LocalToWorld.h"
#include "kv/transform/Transform.h"
#include "kv/transform/WorldTransform.h"

#include <fstream>
#include <iostream>
#include <string>
#include <vector>

using namespace KV;
using namespace KV::COMPONENT;

namespace {

struct Button {
    const char* name;
    float x, y, width, height;
    const char* normal;
    const char* hover;
};

struct Screen {
    const char* file;
    const char* background;
    std::vector<Button> buttons;
};

constexpr const char* kBack = "Resources\\UI\\BackButton.png";

Renderer Sprite(const char* texture, bool enabled)
{
    return Renderer(texture, 1.0f, "Resources\\Shaders\\PositionTexColorVertexShader.vs",
                    "Resources\\Shaders\\TexColorFragmentShader.fs", "Sprite", 4, enabled);
}

bool Write(const std::string& folder, const Screen& screen)
{
    EventManager events;
    EntityManager store(&events, 1u << 16);
    store.Initialize(nullptr, 4096);
    store.RegisterComponent<Transform>();
    store.RegisterComponent<WorldTransform>();
    store.RegisterComponent<LocalToWorld>();
    store.RegisterComponent<Camera>();
    store.RegisterComponent<Renderer>();
    store.RegisterComponent<GuiWidget>();
    store.RegisterComponent<GuiButton>();

    store.CreateEntity(Transform({0.0f, 0.0f, -1.0f}, {0.0f, 0.0f, 0.0f}, {1.0f, 1.0f, 1.0f}), WorldTransform(),
                       LocalToWorld(),
                       Camera({0.0f, 0.0f, 0.0f}, Camera::Orthographic, true, 0, {0.0f, 0.0f, 1.0f, 1.0f}, -1.0f,
                              1.0f, 90.0f, 1920.0f, 1080.0f));
    // Far back, so that a dialog built over the screen (z -0.5) covers it.
    store.CreateEntity(Transform({0.0f, 0.0f, -0.9f}, {0.0f, 0.0f, 0.0f}, {1920.0f, 1080.0f, 1.0f}),
                       WorldTransform(), LocalToWorld(), Sprite(screen.background, true));
    for (const Button& button : screen.buttons)
        // The GUI system draws the button; its sprite stays off and only marks
        // it as one of the screen's own widgets.
        store.CreateEntity(Transform({button.x, button.y, 0.0f}, {0.0f, 0.0f, 0.0f},
                                     {button.width, button.height, 1.0f}),
                           WorldTransform(), LocalToWorld(), Sprite(button.normal, false),
                           GuiWidget(button.name, button.normal, button.normal, button.hover, 1.0f), GuiButton());

    const std::string path = folder + "/" + screen.file;
    std::ofstream file(path, std::ios::binary);
    JsonOutputStream stream(file);
    PrettyWriter writer(stream);
    writer.SetIndent(' ', 4);
    store.Serialize(writer);
    file << "\n";
    return static_cast<bool>(file);
}

} // namespace

int main(int argc, char** argv)
{
    if (argc != 2) {
        std::cout << "usage: tessaril_scenegen <Resources/Scenes folder>\n";
        return 2;
    }
    const Button back{"HTPBack", -700.0f, 400.0f, 120.0f, 120.0f, kBack, kBack};
    const std::vector<Screen> screens = {
        {"MainMenu.scene", "Resources\\Textures\\Background\\MainMenuBackground.png",
         {{"MMOverWorld", -460.0f, -230.0f, 185.0f, 260.0f, "Resources\\UI\\Main Menu\\Play.png",
           "Resources\\UI\\Main Menu\\PlayHover.png"},
          {"MMOptions", -230.0f, -230.0f, 185.0f, 260.0f, "Resources\\UI\\Main Menu\\Options.png",
           "Resources\\UI\\Main Menu\\OptionsHover.png"},
          {"MMHTP", 0.0f, -230.0f, 185.0f, 260.0f, "Resources\\UI\\Main Menu\\HowToPlay.png",
           "Resources\\UI\\Main Menu\\HowToPlayHover.png"},
          {"MMCredit", 230.0f, -230.0f, 185.0f, 260.0f, "Resources\\UI\\Main Menu\\Credits.png",
           "Resources\\UI\\Main Menu\\CreditsHover.png"},
          {"MMQuit", 460.0f, -230.0f, 185.0f, 260.0f, "Resources\\UI\\Main Menu\\Quit.png",
           "Resources\\UI\\Main Menu\\QuitHover.png"}}},
        {"CreditScreen.scene", "Resources\\UI\\Credits.png", {back}},
        {"GameWin.scene", "Resources\\UI\\GameWin.png", {back}},
        {"GameWinCredit.scene", "Resources\\UI\\GameWinCredits.png", {back}},
        {"GameLose.scene", "Resources\\UI\\GameLose.png", {back}},
        {"OverWorld.scene", "Resources\\Textures\\Background\\Overworld.png", {}},
    };
    for (const Screen& screen : screens)
        if (!Write(argv[1], screen)) {
            std::cout << "cannot write " << screen.file << "\n";
            return 1;
        }
    return 0;
}
