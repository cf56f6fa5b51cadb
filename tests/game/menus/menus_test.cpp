// The main menu and the quit dialog in the real game: GameWorld runs its main
// loop while mouse events are pushed into the window system's queue and reach
// the game through the platform's pump, one per pass, as a player's would.
#include "MenuScript.h"

#include "game/GameWorld.h"
#include "game/menus/MainMenuSystem.h"
#include "game/menus/QuitConfirmation.h"

#include "kv/app/World.h"
#include "kv/ecs/EntityManager.h"
#include "kv/render/ImageReaders.h"

#include "platform/EventKit.h"
#include "platform/Files.h"
#include "platform/MessageIds.h"
#include "platform/Messages.h"
#include "platform/Window.h"

#include <GL/glew.h>
#include <gtest/gtest.h>

#include <array>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <string>
#include <vector>

#include <unistd.h>

namespace {

using namespace menutest;

// Where the main menu's buttons and the dialog's stand (world units).
constexpr Point kOverWorld{-460.0f, -230.0f};
// The quit button mirrors the Over World button across the vertical axis, at x = 460.
constexpr Point kQuit{460.0f, -230.0f};
constexpr Point kYes{115.0f, -5.0f};
// Yes and No sit symmetrically about the centre of the dialog, 115 units either side.
constexpr Point kNo{-115.0f, -5.0f};
constexpr Point kLoading{LoadingScreen::kPictureX, LoadingScreen::kPictureY};

// What a script saw; read after Run returned.
struct Seen : ScriptOutcome {
    std::vector<std::string> log;
    std::array<Rgba, 5> menuButtons{};
    // It starts at 0, so if the dialog step never runs, the later expectation of 3 fails.
    std::size_t dialogAfterQuit = 0;
    // It starts at 99 rather than 0, so if the step after No never runs, the expectation of 0
    // still fails.
    std::size_t dialogAfterNo = 99;
    Rgba yesPixel{};
    Rgba quitAfterNo{};
    bool loadingShown = false;
    Rgba overworldCentre{};
};

// This counts live entities carrying a QuitConfirmation component; a count of 0 means the dialog
// is closed or was never opened.
std::size_t DialogEntities(MenuScript& s) { return s.EntitiesWith<QuitConfirmation>().size(); }

TEST(MainMenu, ShowsItsButtonsQuitDialogNoGivesThemBackOverWorldBehindTheLoadingPicture)
{
    Seen seen;
    // The five buttons lie on one row at y = -230, 230 units apart from -460 to 460, in the same
    // order as the pictures checked below.
    const std::array<Point, 5> buttons = {kOverWorld, Point{-230.0f, -230.0f}, Point{0.0f, -230.0f},
                                          Point{230.0f, -230.0f}, kQuit};
    // Each step returns false while the state it waits for is missing, and true once it has read
    // what it needs and pressed the next button.
    std::vector<MenuScript::Step> steps = {
        [&](MenuScript& s) {
            for (std::size_t i = 0; i < buttons.size(); ++i)
                seen.menuButtons[i] = s.Pixel(buttons[i]);
            s.Press(kQuit);
            return true;
        },
        // Window-system messages of other tests' windows may take a few passes
        // before the click arrives: each step waits for what the last one asked.
        [&, since = -1](MenuScript& s) mutable {
            if (DialogEntities(s) == 0)
                return false;
            if (since < 0)
                since = s.frames;
            if (s.frames < since + 2) // drawn at least once
                return false;
            seen.dialogAfterQuit = DialogEntities(s);
            seen.yesPixel = s.Pixel(kYes);
            s.Press(kNo);
            return true;
        },
        [&](MenuScript& s) {
            // This step waits until every dialog entity is gone, which is what pressing No should
            // cause.
            if (DialogEntities(s) != 0)
                return false;
            seen.dialogAfterNo = DialogEntities(s);
            seen.quitAfterNo = s.Pixel(kQuit);
            // The hook is installed before Over World is pressed, so the transition is sampled on
            // every pass. Once the loading picture has been seen, the flag stays true.
            s.everyFrame = [&seen, loading = PictureCentre(MainMenuSystem::kLoadingPicture)](MenuScript& t) {
                if (Near(t.Pixel(kLoading), loading))
                    seen.loadingShown = true;
            };
            s.Press(kOverWorld);
            return true;
        },
        // Then the overworld.
        [&, since = -1](MenuScript& s) mutable {
            if (since < 0)
                since = s.frames;
            // The overworld centre is sampled 54 frames after this step first runs, giving the
            // scene time to replace the loading picture.
            if (s.frames < since + 54)
                return false;
            seen.overworldCentre = s.Pixel({0.0f, 0.0f});
            // This closes the window so that Run returns and the test can read its exit code.
            s.Close();
            return true;
        },
    };
    int code = -1;
    {
        // The inner block destroys the game before the expectations run, so they depend only on
        // what was recorded in seen.
        ScriptedGame<> game(&seen, std::move(steps));
        ASSERT_TRUE(game.HasContext());
        code = game.Run();
    }
    EXPECT_EQ(code, 0);

    const char* pictures[] = {"Resources\\UI\\Main Menu\\Play.png", "Resources\\UI\\Main Menu\\Options.png",
                              "Resources\\UI\\Main Menu\\HowToPlay.png", "Resources\\UI\\Main Menu\\Credits.png",
                              "Resources\\UI\\Main Menu\\Quit.png"};
    // Each button's drawn centre is compared with the centre of its source picture; the message
    // reports both colours when they differ.
    for (std::size_t i = 0; i < 5; ++i)
        EXPECT_TRUE(Near(seen.menuButtons[i], PictureCentre(pictures[i]), 32))
            << pictures[i] << " drawn " << seen.menuButtons[i][0] << "," << seen.menuButtons[i][1] << ","
            << seen.menuButtons[i][2] << " picture " << PictureCentre(pictures[i])[0] << ","
            << PictureCentre(pictures[i])[1] << "," << PictureCentre(pictures[i])[2];

    EXPECT_EQ(seen.dialogAfterQuit, 3u);
    EXPECT_TRUE(Near(seen.yesPixel, PictureCentre("Resources\\UI\\Quit Confirmation\\Yes.png")));
    EXPECT_EQ(seen.dialogAfterNo, 0u);
    EXPECT_TRUE(Near(seen.quitAfterNo, PictureCentre("Resources\\UI\\Main Menu\\Quit.png"), 32));

    EXPECT_TRUE(seen.loadingShown);
    EXPECT_FALSE(seen.timedOut);
    EXPECT_TRUE(Near(seen.overworldCentre, PictureCentre("Resources\\Textures\\Background\\Overworld.png")));
}

TEST(QuitConfirmation, YesEndsTheGameWithZeroAndNothingRunsAfter)
{
    Seen seen;
    std::vector<MenuScript::Step> steps = {
        [&](MenuScript& s) {
            s.Press(kQuit);
            return true;
        },
        [&](MenuScript& s) {
            if (DialogEntities(s) == 0)
                return false;
            s.Press(kYes);
            return true;
        },
    };
    int code = -1;
    {
        ScriptedGame<> game(&seen, std::move(steps));
        ASSERT_TRUE(game.HasContext());
        code = game.Run();
        // This is checked while the game object still exists, right after the Yes press ended Run.
        EXPECT_TRUE(game.GetWorld().IsShutDown());
    }
    EXPECT_EQ(code, 0);
    EXPECT_FALSE(seen.timedOut);
    // This fails if the script ran anything after the world shut down.
    EXPECT_FALSE(seen.ranAfterShutdown);
}

// Every scene the menus lead to loads without a line of complaint.
TEST(MenuScenes, EveryReachableSceneLoadsCleanly)
{
    std::vector<std::pair<std::string, std::string>> outputs;
    class Loader : public GameWorld {
    public:
        // The test owns the outputs vector; Loader only appends to it.
        explicit Loader(std::vector<std::pair<std::string, std::string>>* out_) : out(out_) {}
        void Init() override
        {
            // The base Init runs first so the world and its systems exist before any scene is
            // loaded.
            GameWorld::Init();
            for (const char* scene :
                 {"Resources\\Scenes\\MainMenu.scene", "Resources\\Scenes\\OverWorld.scene",
                  "Resources\\Scenes\\CreditScreen.scene", "Resources\\Scenes\\GameWin.scene",
                  "Resources\\Scenes\\GameWinCredit.scene", "Resources\\Scenes\\GameLose.scene"})
            {
                // The world is cleared before each scene so the alive count covers only that
                // scene's entities.
                GetWorld().Clear();
                testing::internal::CaptureStdout();
                GetWorld().LoadScene(scene);
                const std::size_t entities = GetWorld().GetSystem<KV::EntityManager>()->GetAliveCount();
                // A scene that creates nothing adds a "(no entity)" marker, so a silent but empty
                // load still fails the check against "".
                out->emplace_back(scene, testing::internal::GetCapturedStdout() +
                                             (entities == 0 ? "(no entity)" : ""));
            }
            // Posting WM_DESTROY makes Run end after Init without any input.
            platform::PostMessage(GetWindow().GetHandle(), platform::WM_DESTROY, 0, 0);
        }

    private:
        std::vector<std::pair<std::string, std::string>>* out;
    };
    {
        Loader game(&outputs);
        ASSERT_TRUE(game.HasContext());
        game.Run();
    }
    ASSERT_EQ(outputs.size(), 6u);
    for (const auto& [scene, output] : outputs)
        EXPECT_EQ(output, "") << scene;
}

// The preload asks for every picture below the folder, subfolders first, by
// its exact lower-case extension; it passes over symbolic links (a loop among
// them would never end) and folders it cannot list.
TEST(MainMenu, PreloadTakesEveryPictureAndFollowsNoLink)
{
    namespace fs = std::filesystem;
    // The process id in the folder name keeps parallel runs apart, and the removal first clears
    // anything a previous run left behind.
    const fs::path root = fs::temp_directory_path() / ("tessaril_preload_" + std::to_string(::getpid()));
    fs::remove_all(root);
    fs::create_directories(root / "a" / "b");
    // Every entry is a copy of the same picture, so only the file name decides whether it is
    // taken.
    const fs::path blank = fs::path(platform::ExecutableFolder()) / "Resources" / "KV" / "Blank.png";
    struct File {
        const char* path;
        bool taken;
    };
    const File files[] = {
        {"a/b/c.png", true}, {"a/d.dds", true}, {"e.jpg", true}, {"f.bmp", true},
        {"g.PNG", false},    {"h.jpeg", false}, {"i.tga", false}, {".png", false}, {"j.png.txt", false},
    };
    for (const File& file : files)
        fs::copy_file(blank, root / file.path);
    // A link back to root would recurse forever if it were followed. The file link named
    // linked.png is not in files, so expected excludes it.
    fs::create_directory_symlink(root, root / "a" / "loop");
    fs::create_symlink(root / "e.jpg", root / "linked.png");
    fs::create_directory_symlink(root / "nowhere", root / "dangling");

    // Four entries are marked as taken, so expected is 4.
    std::size_t expected = 0;
    for (const File& file : files)
        expected += file.taken ? 1 : 0;

    GameWorld game; // a GL context for the texture cache
    ASSERT_TRUE(game.HasContext());
    MainMenuSystem menu;
    testing::internal::CaptureStdout();
    const std::size_t asked = menu.PreloadTextureFolder(root.string() + "/");
    // The captured output is discarded; it is captured only to keep the log quiet.
    testing::internal::GetCapturedStdout();
    EXPECT_EQ(asked, expected);
    // A folder that does not exist yields 0 rather than failing.
    EXPECT_EQ(menu.PreloadTextureFolder((root / "missing").string() + "/"), 0u);
    fs::remove_all(root);
}

} // namespace
