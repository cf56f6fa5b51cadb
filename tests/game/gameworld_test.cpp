// The whole program: GameWorld starts, shows the logo, loads the main menu,
// draws it every pass and ends cleanly when its window is closed.
#include "game/GameWorld.h"
#include "game/cards/BuffManagerSystem.h"
#include "game/cards/CardDockSystem.h"
#include "game/cards/CardFeedbackSystem.h"
#include "game/cards/CardManager.h"
#include "game/cards/CardPulseSystem.h"
#include "game/cards/CharacterController.h"
#include "game/cutscenes/BlackBarSystem.h"
#include "game/cutscenes/CamShakeSystem.h"
#include "game/cutscenes/CameraControlSystem.h"
#include "game/cutscenes/CameraFollowSystem.h"
#include "game/cutscenes/CutsceneSystem.h"
#include "game/cards/EnergySystem.h"
#include "game/cards/ToolTipSystem.h"
#include "game/cards/UsedCardAnimationSystem.h"
#include "game/level/BlackScreenFadeSystem.h"
#include "game/level/BossHudSystem.h"
#include "game/level/HUDSystem.h"
#include "game/level/SceneManager.h"
#include "game/level/SpawnerSystem.h"
#include "game/level/TerrainSystem.h"
#include "game/level/WaveSystem.h"
#include "game/level/ShadowTerrainSystem.h"
#include "game/menus/CursorSystem.h"
#include "game/menus/HTPMenuSystem.h"
#include "game/menus/MainMenuSystem.h"
#include "game/menus/OptionMenuSystem.h"
#include "game/level/TutorialStateSystem.h"
#include "game/level/TutorialSystem.h"
#include "game/menus/OverworldSystem.h"
#include "game/menus/PauseMenuSystem.h"
#include "game/menus/PauseOptionSystem.h"
#include "game/menus/QuitConfirmationMenuSystem.h"

#include "kv/board/BoardSystem.h"
#include "kv/board/PathfindingSystem.h"
#include "kv/combat/DamageUISystem.h"
#include "kv/combat/EffectsSystem.h"
#include "kv/combat/ProjectileSystem.h"

#include "kv/app/World.h"
#include "kv/render/ImageReaders.h"

#include "platform/Files.h"
#include "platform/MessageIds.h"
#include "platform/Messages.h"

#include <GL/glew.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <typeinfo>
#include <vector>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <unistd.h>
#include <iterator>

namespace {

// What the frame probe saw: the number of passes, the RGBA of the viewport's centre pixel on the
// closing pass, and the viewport's size.
struct FrameResult
{
    int passes = 0;
    std::array<unsigned char, 4> centre{};
    int width = 0;
    int height = 0;
};

// Drawn after every other drawable system of the main-menu camera: reads the
// frame's centre, then closes the window as a player would.
class FrameProbe : public KV::DrawableComponentSystem
{
public:
    FrameProbe(FrameResult* out, platform::WindowHandle target) : result(out), window(target) {}
    void OnUpdate() override {}
    void OnRender() override {}
    // Every pass is counted; only the tenth reads a pixel and closes the window. Later passes,
    // until the close is taken, only add to the count.
    void OnPostRender() override
    {
        // One message per pass: the frames go on until the close is taken.
        if (++result->passes != kPassesBeforeClose)
            return;
        GLint viewport[4] = {};
        glGetIntegerv(GL_VIEWPORT, viewport);
        result->width = viewport[2];
        result->height = viewport[3];
        // One pixel is read at the viewport's centre. GL counts rows from the bottom, so the
        // viewport's own offset is added on both axes.
        glReadPixels(viewport[0] + viewport[2] / 2, viewport[1] + viewport[3] / 2, 1, 1, GL_RGBA, GL_UNSIGNED_BYTE,
                     result->centre.data());
        // A destroy message is posted to the game window, which makes Run return, as a closed
        // window would.
        platform::PostMessage(window, platform::WM_DESTROY, 0, 0);
    }
    // The main-menu test requires at least this many passes before its checks.
    static constexpr int kPassesBeforeClose = 10;

private:
    FrameResult* result;
    platform::WindowHandle window;
};

// The probe is added after GameWorld::Init, so it is registered after all of the game's systems.
class ProbedGame : public GameWorld
{
public:
    explicit ProbedGame(FrameResult* out) : result(out) {}
    void Init() override
    {
        GameWorld::Init();
        GetWorld().AddSystem<FrameProbe>(result, GetWindow().GetHandle());
    }

private:
    FrameResult* result;
};

// Returns the RGBA of a picture file's centre texel. An unreadable or non-RGBA8 picture gives four
// zeros, whose zero alpha the caller checks for.
std::array<unsigned char, 4> PictureCentre(const std::string& relativePath)
{
    std::ifstream in(platform::ExecutableFolder() + "/" + platform::NativePath(relativePath), std::ios::binary);
    const std::vector<std::uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    std::string error;
    const auto image = KV::DecodeImage(bytes, error);
    if (!image || image->format != KV::TexelFormat::Rgba8)
        return {};
    // For a 1920 x 1080 picture, this is byte (540 * 1920 + 960) * 4.
    const std::size_t at = (static_cast<std::size_t>(image->height / 2) * image->width + image->width / 2) * 4;
    return {image->pixels[at], image->pixels[at + 1], image->pixels[at + 2], image->pixels[at + 3]};
}

TEST(GameWorld, DrawsTheMainMenuUntilTheWindowCloses)
{
    FrameResult result;
    int exitCode = -1;
    {
        // The game lives in its own scope, so it is destroyed before the results are checked.
        ProbedGame game(&result);
        ASSERT_TRUE(game.HasContext());
        exitCode = game.Run();
    }
    EXPECT_EQ(exitCode, 0);
    ASSERT_GE(result.passes, FrameProbe::kPassesBeforeClose);

    // The centre of the window shows the centre of the main-menu background.
    const auto expected = PictureCentre("Resources\\Textures\\Background\\MainMenuBackground.png");
    // Zero alpha means the picture could not be read.
    ASSERT_NE(expected[3], 0) << "the background picture is missing";
    // Only the colour channels are compared, within 12 levels, to allow for scaling and filtering.
    for (int channel = 0; channel < 3; ++channel)
        EXPECT_NEAR(result.centre[channel], expected[channel], 12) << "channel " << channel;
}

// Reads the first frame the world draws (the splash) and closes nothing.
struct SplashResult
{
    // Whether the first frame has been read, the viewport's size, and the bounding box of its lit
    // pixels in viewport coordinates (rows from the bottom). A box edge of -1 means nothing was
    // lit.
    bool drawn = false;
    int width = 0;
    int height = 0;
    int left = -1, right = -1, bottom = -1, top = -1; // lit pixels' bounding box
};

class SplashProbe : public KV::DrawableComponentSystem
{
public:
    explicit SplashProbe(SplashResult* out) : result(out) {}
    void OnUpdate() override {}
    void OnRender() override {}
    // Only the first post-render pass is read; later passes return at once.
    void OnPostRender() override
    {
        if (result->drawn)
            return;
        result->drawn = true;
        GLint viewport[4] = {};
        glGetIntegerv(GL_VIEWPORT, viewport);
        result->width = viewport[2];
        result->height = viewport[3];
        std::vector<unsigned char> pixels(static_cast<std::size_t>(viewport[2]) * viewport[3] * 4);
        // Rows are read tightly packed, to match a buffer of width * height * 4 bytes.
        glPixelStorei(GL_PACK_ALIGNMENT, 1);
        glReadPixels(viewport[0], viewport[1], viewport[2], viewport[3], GL_RGBA, GL_UNSIGNED_BYTE, pixels.data());
        for (int y = 0; y < viewport[3]; ++y)
            for (int x = 0; x < viewport[2]; ++x)
            {
                const unsigned char* p = &pixels[(static_cast<std::size_t>(y) * viewport[2] + x) * 4];
                // A pixel counts as lit when its R + G + B is at least 96.
                if (p[0] + p[1] + p[2] < 96)
                    continue;
                // The -1 start means the first lit pixel sets left and bottom. The max calls start
                // from -1 and need no special case.
                result->left = result->left < 0 ? x : std::min(result->left, x);
                result->right = std::max(result->right, x);
                result->bottom = result->bottom < 0 ? y : std::min(result->bottom, y);
                result->top = std::max(result->top, y);
            }
    }

private:
    SplashResult* result;
};

// The splash probe is added before GameWorld::Init, and the frame probe after it. The frame probe
// ends Run after its passes, and its result stays inside the game.
class SplashGame : public GameWorld
{
public:
    explicit SplashGame(SplashResult* out) : result(out) {}
    void Init() override
    {
        GetWorld().AddSystem<SplashProbe>(result);
        GameWorld::Init();
        // Closes the window a few passes later, ending Run.
        GetWorld().AddSystem<FrameProbe>(&frames, GetWindow().GetHandle());
    }

private:
    SplashResult* result;
    FrameResult frames;
};

// The logo is drawn whole, centred, on its first frame.
TEST(GameWorld, SplashLogoIsWholeAndCentred)
{
    SplashResult result;
    {
        SplashGame game(&result);
        ASSERT_TRUE(game.HasContext());
        // Run's exit code is not checked here.
        game.Run();
    }
    ASSERT_TRUE(result.drawn);
    ASSERT_GE(result.left, 0) << "nothing lit on the splash";
    SCOPED_TRACE("lit " + std::to_string(result.left) + ".." + std::to_string(result.right) + " x " +
                 std::to_string(result.bottom) + ".." + std::to_string(result.top) + " of " +
                 std::to_string(result.width) + " x " + std::to_string(result.height));
    // The logo's quad is centred at its full size (1525 x 445 of a 1920 x 1080
    // view): its lit pixels are where the picture's own lit pixels fall.
    std::ifstream in(platform::ExecutableFolder() + "/" + platform::NativePath(GameWorld::kLogoTexture),
                     std::ios::binary);
    const std::vector<std::uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    std::string error;
    const auto logo = KV::DecodeImage(bytes, error);
    ASSERT_TRUE(logo && logo->format == KV::TexelFormat::Rgba8) << error;
    // first and last are the leftmost and rightmost picture columns holding a texel with alpha
    // over 128. Each column stops at its first such texel.
    int first = -1, last = -1;
    for (int x = 0; x < static_cast<int>(logo->width); ++x)
        for (int y = 0; y < static_cast<int>(logo->height); ++y)
            if (logo->pixels[(static_cast<std::size_t>(y) * logo->width + x) * 4 + 3] > 128)
            {
                first = first < 0 ? x : first;
                last = x;
                break;
            }
    // The view is 1920 units wide. For a 1280-pixel window, the scale is 0.667 and the quad's left
    // edge is 640 - 1525 * 0.667 / 2 = 131.7.
    const double scale = result.width / 1920.0;
    const double quadLeft = result.width / 2.0 - 1525.0 * scale / 2.0;
    EXPECT_NEAR(result.left, quadLeft + first * scale, 3.0);
    EXPECT_NEAR(result.right, quadLeft + last * scale, 3.0);
    // Vertically, only the centre of the lit box is checked, against the window's centre within 2
    // % of its height.
    EXPECT_NEAR((result.bottom + result.top) / 2.0, result.height / 2.0, result.height * 0.02);
}

// The game registers its systems in a fixed order, which is also the order of
// their updates and event subscriptions.
class RegistrationProbe : public GameWorld {
public:
    // typeid on the dereferenced system gives its dynamic type, so each system is reported as its
    // own class rather than the base.
    std::vector<const std::type_info*> Registered() {
        std::vector<const std::type_info*> types;
        for (const auto& system : GetWorld().GetSystems())
            types.push_back(&typeid(*system));
        return types;
    }
};

TEST(GameSystemsOrder, TheGameSystemsPresentAreRegisteredInTheirOrder) {
    RegistrationProbe game;
    ASSERT_TRUE(game.HasContext());
    // Init is called directly, without Run, so no frame is drawn.
    game.Init();
    // One line per system, in the game's order; a system joins at its place.
    const std::vector<const std::type_info*> expected = {
        &typeid(BlackScreenFadeSystem),
        &typeid(KV::PathfindingSystem),
        &typeid(KV::BoardSystem),
        &typeid(KV::DamageUISystem),
        &typeid(KV::EffectsSystem),
        &typeid(KV::ProjectileSystem),
        &typeid(KV::CutsceneSystem),
        &typeid(BossHudSystem),
        &typeid(HUDSystem),
        &typeid(BuffManagerSystem),
        &typeid(EnergySystem),
        &typeid(SpawnerSystem),
        &typeid(WaveSystem),
        &typeid(TerrainSystem),
        &typeid(ShadowTerrainSystem),
        &typeid(CardDockSystem),
        &typeid(ToolTipSystem),
        &typeid(CardFeedbackSystem),
        &typeid(UsedCardAnimationSystem),
        &typeid(CursorSystem),
        &typeid(CamShakeSystem),
        &typeid(PauseMenuSystem),
        &typeid(PauseOptionSystem),
        &typeid(CardPulseSystem),
        &typeid(CameraFollowSystem),
        &typeid(BlackBarSystem),
        &typeid(QuitConfirmationMenuSystem),
        &typeid(MainMenuSystem),
        &typeid(HTPMenuSystem),
        &typeid(OverworldSystem),
        &typeid(SceneManager),
        &typeid(OptionMenuSystem),
        &typeid(CameraControlSystem),
        &typeid(TutorialStateSystem),
        &typeid(Engine::CardManager::CardManager),
        &typeid(Editor::Card::CharacterController),
        &typeid(TutorialSystem),
    };
    // The registered list is filtered to the listed types in registration order; systems not
    // listed are passed over.
    std::vector<const std::type_info*> found;
    for (const std::type_info* type : game.Registered())
        for (const std::type_info* wanted : expected)
            if (*type == *wanted)
                found.push_back(type);
    // A missing system or a type registered twice changes the count.
    ASSERT_EQ(found.size(), expected.size());
    for (std::size_t i = 0; i < expected.size(); ++i)
        EXPECT_EQ(*found[i], *expected[i]) << "position " << i << ": " << found[i]->name();
}

// The start-up picture list reads only the files the loaders read: a folder
// among the prefabs or in the main menu's place, and a file that opens but
// cannot be read, add nothing and end nothing.
TEST(StartUpPictures, FoldersAndUnreadableFilesArePassedOver)
{
    namespace fs = std::filesystem;
    // The folder is named after the process id, so concurrent runs do not share it, and it is
    // cleared of anything left by an earlier run.
    const fs::path root = fs::temp_directory_path() / ("tessaril_startup_" + std::to_string(::getpid()));
    fs::remove_all(root);
    // A folder named like a card picture.
    fs::create_directories(root / "Resources" / "Cards" / "Folder.png");
    fs::create_directories(root / "Resources" / "Prefabs" / "Inner");
    fs::create_directories(root / "Resources" / "Prefabs" / "Folder.prefab");
    // The main menu's scene name is taken by a folder here.
    fs::create_directories(root / "Resources" / "Scenes" / "MainMenu.scene");
    std::ofstream(root / "Resources" / "Cards" / "Fire.png") << "x";
    std::ofstream(root / "Resources" / "Prefabs" / "A.prefab") << R"({"Texture": "Resources\\Units\\A.png"})";
    // A link that opens but cannot be read.
    fs::create_symlink("/proc/self/mem", root / "Resources" / "Prefabs" / "B.prefab");
    // A space before the colon does not stop the texture from being found.
    std::ofstream(root / "Resources" / "Prefabs" / "C.prefab") << R"({"Texture" : "C.png"})";

    // The logo and the cursor come first, then the card pictures, then the prefab textures. The
    // folders and the unreadable link add nothing.
    const std::vector<std::string> expected = {GameWorld::kLogoTexture, CursorSystem::CursorTexture,
                                               "Resources\\Cards\\Fire.png", "Resources\\Units\\A.png", "C.png"};
    EXPECT_EQ(GameWorld::StartUpPictureNames(root.string()), expected);

    // The main menu read when it is a file.
    fs::remove(root / "Resources" / "Scenes" / "MainMenu.scene");
    std::ofstream(root / "Resources" / "Scenes" / "MainMenu.scene") << R"({"Texture": "Menu.png"})";
    const std::vector<std::string> names = GameWorld::StartUpPictureNames(root.string());
    // A readable main-menu scene adds its texture as the fourth name, after the card pictures.
    ASSERT_EQ(names.size(), 6u);
    EXPECT_EQ(names[3], "Menu.png");
    fs::remove_all(root);
}

} // namespace
