// Writes the menu and result scenes: a camera, a full-screen background and the
// buttons each screen needs, every button (and check box) a GUI widget with a
// (hidden) sprite.
#include "kv/ecs/EntityManager.h"
#include "kv/ecs/EventManager.h"
#include "kv/ecs/Json.h"
#include "kv/gui/GuiButton.h"
#include "kv/gui/GuiCheckBox.h"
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
    // A check box shows this while checked; a button while pressed (its normal
    // picture when none is given).
    const char* active = nullptr;
    bool checkBox = false;
};

struct Screen {
    const char* file;
    const char* background;
    std::vector<Button> buttons;
    // Far back, so that a dialog built over the screen (z -0.5) covers it.
    float backgroundDepth = -0.9f;
};

constexpr const char* kBack = "Resources\\UI\\BackButton.png";
constexpr const char* kIncrease = "Resources\\UI\\IncreaseVolume.png";
constexpr const char* kDecrease = "Resources\\UI\\DecreaseVolume.png";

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
    store.RegisterComponent<GuiCheckBox>();

    store.CreateEntity(Transform({0.0f, 0.0f, -1.0f}, {0.0f, 0.0f, 0.0f}, {1.0f, 1.0f, 1.0f}), WorldTransform(),
                       LocalToWorld(),
                       Camera({0.0f, 0.0f, 0.0f}, Camera::Orthographic, true, 0, {0.0f, 0.0f, 1.0f, 1.0f}, -1.0f,
                              1.0f, 90.0f, 1920.0f, 1080.0f));
    store.CreateEntity(Transform({0.0f, 0.0f, screen.backgroundDepth}, {0.0f, 0.0f, 0.0f}, {1920.0f, 1080.0f, 1.0f}),
                       WorldTransform(), LocalToWorld(), Sprite(screen.background, true));
    for (const Button& button : screen.buttons) {
        // The GUI system draws the button; its sprite stays off and only marks
        // it as one of the screen's own widgets.
        const Transform transform({button.x, button.y, 0.0f}, {0.0f, 0.0f, 0.0f}, {button.width, button.height, 1.0f});
        const GuiWidget widget(button.name, button.normal, button.active ? button.active : button.normal, button.hover,
                               1.0f);
        if (button.checkBox)
            store.CreateEntity(transform, WorldTransform(), LocalToWorld(), Sprite(button.normal, false), widget,
                               GuiCheckBox());
        else
            store.CreateEntity(transform, WorldTransform(), LocalToWorld(), Sprite(button.normal, false), widget,
                               GuiButton());
    }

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
        // Behind the chapter pictures the overworld lays over it (z -0.95).
        {"OverWorld.scene", "Resources\\Textures\\Background\\Overworld.png",
         {{"OWMMenu", -800.0f, 380.0f, 185.0f, 260.0f, "Resources\\UI\\MenuButton.png",
           "Resources\\UI\\MenuButtonHover.png"}},
         -0.99f},
        // The rows of the picture: music above, effects below, the numbers
        // between each pair of buttons, the check box under them.
        {"OptionScene.scene", "Resources\\UI\\OptionsBack.png",
         {back,
          {"voldown", 80.0f, 135.0f, 120.0f, 120.0f, kDecrease, kDecrease},
          {"volup", 400.0f, 135.0f, 120.0f, 120.0f, kIncrease, kIncrease},
          {"sfxdown", 80.0f, -135.0f, 120.0f, 120.0f, kDecrease, kDecrease},
          {"sfxup", 400.0f, -135.0f, 120.0f, 120.0f, kIncrease, kIncrease},
          {"OFullScren", 240.0f, -350.0f, 134.0f, 98.0f, "Resources\\UI\\FullscreenCheckbox.png",
           "Resources\\UI\\FullscreenTick.png", "Resources\\UI\\FullscreenTick.png", true}}},
        // The picture keeps its upper left corner free for the back button.
        {"HowToPlayScreen.scene", "Resources\\UI\\HowScreen.png",
         {{"HTPBack", -815.0f, 400.0f, 120.0f, 120.0f, kBack, kBack}}},
    };
    for (const Screen& screen : screens)
        if (!Write(argv[1], screen)) {
            std::cout << "cannot write " << screen.file << "\n";
            return 1;
        }
    return 0;
}
