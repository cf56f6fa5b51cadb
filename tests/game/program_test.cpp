// The real program as a player meets it: started as its own process on a
// display server of its own, clicked with the pointer through that server, and
// watched through the server's screen image. After the logo the main menu shows
// its buttons; "Quit" opens the dialog, whose "No" gives back a menu that
// still answers and whose "Yes" ends the program with 0; "Play" shows the
// loading picture and then the overworld. An interrupt ends it with 0, and
// started from another folder it still finds everything it loads. It starts
// in full screen whatever config.ini says; a level that cannot be loaded
// leads back to the overworld, and a main menu that cannot be loaded ends
// the program after its message box.
//
// Every wait is for a condition with a generous limit, never a fixed sleep:
// the machine may be loaded and the build instrumented.
#include "ProgramDriver.h"

#include "game/menus/MainMenuSystem.h"
#include "game/menus/OverworldSystem.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <iterator>
#include <optional>
#include <string>
#include <vector>

namespace {

using namespace programdriver;

// Points of the menus' 1920 x 1080 view.
constexpr Point kOptions{-230.0f, -230.0f};
constexpr Point kFullScreenBox{240.0f, -350.0f};
constexpr Point kOptionsBack{-700.0f, 400.0f};
constexpr Point kOverworldMenu{-800.0f, 380.0f};

class ProgramOnItsOwnDisplay : public testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(RunTool(":0", {"sh", "-c", "command -v Xvfb && command -v xdotool"}))
            << "Xvfb and xdotool are needed (scripts/install-deps.sh installs them)";
        display.emplace();
        ASSERT_TRUE(display->IsUp()) << "no display server could be started";
        program.emplace(*display, HowToStart());
        if (!ReachesTheMainMenu())
            return;
        ASSERT_TRUE(WaitFor(120s, [&] { return !program->Running() || program->ShowsMainMenu(); }) &&
                    program->Running())
            << "the main menu never showed all its buttons; output:\n"
            << program->Output();
    }

    virtual ProgramStart HowToStart() { return {}; }
    // Whether SetUp waits for the main menu before the test begins.
    virtual bool ReachesTheMainMenu() const { return true; }

    // With TESSARIL_LOOK_FRAMES naming a folder, the screen is kept there as
    // a PNG file, for a person to look at.
    void KeepScreen(const std::string& name) const
    {
        const char* frames = std::getenv("TESSARIL_LOOK_FRAMES");
        if (frames && *frames && display->Grab().SavePng(std::string(frames) + "/" + name + ".png"))
            std::cout << "  frame " << frames << "/" << name << ".png" << std::endl;
    }

    // An interrupt (Ctrl+C in a terminal) closes the game as its window's
    // close button does: the program ends by itself with 0.
    void InterruptEndsItWithZero()
    {
        program->Interrupt();
        const std::optional<int> status = program->WaitForEnd(60s);
        ASSERT_TRUE(status.has_value()) << "still running after an interrupt";
        ASSERT_TRUE(WIFEXITED(*status)) << "ended by signal " << (WIFSIGNALED(*status) ? WTERMSIG(*status) : 0)
                                        << "; output:\n"
                                        << program->Output();
        EXPECT_EQ(WEXITSTATUS(*status), 0) << program->Output();
    }

    std::optional<Display> display;
    std::optional<Program> program;
};

// Started from another folder (a shell anywhere, a desktop launcher), the
// program still finds its scenes and art beside itself.
class ProgramStartedElsewhere : public ProgramOnItsOwnDisplay {
protected:
    ProgramStart HowToStart() override
    {
        char folderTemplate[] = "/tmp/tessaril_elsewhere_XXXXXX";
        if (mkdtemp(folderTemplate) != nullptr)
            folder = folderTemplate;
        return {folder};
    }
    void TearDown() override
    {
        if (!folder.empty())
            rmdir(folder.c_str());
    }

    std::string folder;
};

// A copy of the program in a folder of its own, whose files a test may
// change: the program itself (a hard link where it can be), its Resources
// linked folder by folder, the prefab and scene folders linked file by file.
class ProgramCopy : public ProgramOnItsOwnDisplay {
protected:
    ProgramStart MakeCopy()
    {
        namespace fs = std::filesystem;
        char folderTemplate[] = "/tmp/tessaril_copy_XXXXXX";
        if (mkdtemp(folderTemplate) == nullptr)
            return {};
        folder = folderTemplate;
        const fs::path from = platform::ExecutableFolder();
        const fs::path to = folder;
        std::error_code error;
        fs::create_hard_link(from / "Tessaril", to / "Tessaril", error);
        if (error)
            fs::copy_file(from / "Tessaril", to / "Tessaril", error);
        const std::string byFile[] = {"Prefabs", "Scenes"};
        fs::create_directories(to / "Resources");
        for (const auto& entry : fs::directory_iterator(from / "Resources"))
            if (std::find(std::begin(byFile), std::end(byFile), entry.path().filename()) == std::end(byFile))
                fs::create_directory_symlink(entry.path(), to / "Resources" / entry.path().filename(), error);
        for (const std::string& name : byFile) {
            fs::create_directories(to / "Resources" / name);
            for (const auto& entry : fs::directory_iterator(from / "Resources" / name))
                fs::create_symlink(entry.path(), to / "Resources" / name / entry.path().filename(), error);
        }
        ProgramStart start;
        start.folder = folder;
        start.program = (to / "Tessaril").string();
        return start;
    }
    void TearDown() override
    {
        program.reset();
        if (!folder.empty())
            std::filesystem::remove_all(folder);
    }

    // The copy's scene file cut to its first half.
    void CutShort(const std::string& scene) const
    {
        namespace fs = std::filesystem;
        const fs::path path = fs::path(folder) / "Resources" / "Scenes" / scene;
        std::ifstream in(fs::path(platform::ExecutableFolder()) / "Resources" / "Scenes" / scene, std::ios::binary);
        const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        fs::remove(path);
        std::ofstream(path, std::ios::binary) << text.substr(0, text.size() / 2);
    }

    std::string folder;
};

// config.ini, imgui.ini and one prefab open but fail every read (an I/O
// error), the prefab folder holds folders (one of them named like a prefab),
// and the seed is 100,000 bytes of terminal controls. The program still
// reaches its menu.
class ProgramWithBrokenFiles : public ProgramCopy {
protected:
    ProgramStart HowToStart() override
    {
        namespace fs = std::filesystem;
        ProgramStart start = MakeCopy();
        const fs::path to = folder;
        std::error_code error;
        fs::create_directories(to / "Resources" / "Prefabs" / "Folder.prefab", error);
        fs::create_directories(to / "Resources" / "Prefabs" / "Inner", error);
        for (const fs::path& unreadable : {to / "config.ini", to / "imgui.ini", to / "Resources" / "Prefabs" / "Broken.prefab"})
            fs::create_symlink("/proc/self/mem", unreadable, error);
        for (int i = 0; i < 25000; ++i)
            start.seedText += "\x1b[2J";
        return start;
    }
};

// config.ini asks for the largest window it allows, 16384 x 16384.
class ProgramWithAHugeWindow : public ProgramCopy {
protected:
    ProgramStart HowToStart() override
    {
        ProgramStart start = MakeCopy();
        std::ofstream(folder + "/config.ini") << R"({"Fullscreen": false, "Window Width": 16384, "Window Height": 16384})";
        return start;
    }
};

// config.ini asks for a window of 1000 x 600, not for full screen.
class ProgramWithAWindowedConfig : public ProgramCopy {
protected:
    ProgramStart HowToStart() override
    {
        ProgramStart start = MakeCopy();
        std::ofstream(folder + "/config.ini") << R"({"Fullscreen": false, "Window Width": 1000, "Window Height": 600})";
        return start;
    }
};

// The main menu's scene file is cut short.
class ProgramWithoutItsMainMenu : public ProgramCopy {
protected:
    ProgramStart HowToStart() override
    {
        // The message box prints instead of waiting for a click, as under ctest.
        setenv("TESSARIL_MESSAGEBOX", "stdout", 1);
        ProgramStart start = MakeCopy();
        CutShort("MainMenu.scene");
        return start;
    }
    bool ReachesTheMainMenu() const override { return false; }
};

// The tutorial's scene file is cut short.
class ProgramWithAnUnloadableLevel : public ProgramCopy {
protected:
    ProgramStart HowToStart() override
    {
        ProgramStart start = MakeCopy();
        CutShort("Tutorial2.scene");
        return start;
    }
};

TEST_F(ProgramWithAWindowedConfig, StartsInFullScreenTheOptionsBoxShowingTheWindowAsItIs)
{
    const auto fullScreen = [&] {
        return program->FindWindow() && program->Left() == 0 && program->Top() == 0 && program->Width() == 1280 &&
               program->Height() == 720;
    };
    // Windowed at the file's size, centred on the screen.
    const auto windowed = [&] {
        return program->FindWindow() && program->Left() == 140 && program->Top() == 60 && program->Width() == 1000 &&
               program->Height() == 600;
    };
    const auto geometry = [&] {
        return std::to_string(program->Left()) + "," + std::to_string(program->Top()) + " " +
               std::to_string(program->Width()) + "x" + std::to_string(program->Height());
    };
    const Rgb empty = PictureCentre("Resources\\UI\\FullscreenCheckbox.png");
    const Rgb ticked = PictureCentre("Resources\\UI\\FullscreenTick.png");
    // (The tick's picture holds the empty box's colour around its centre too:
    // only the tick's own colour tells the two apart.)
    const auto options = [&](bool tick) {
        EXPECT_TRUE(program->Click(kOptions));
        EXPECT_TRUE(WaitFor(60s, [&] { return program->Shows(kFullScreenBox, tick ? ticked : empty, 16); }))
            << "the options never showed the box; it shows " << Show(program->Pixel(kFullScreenBox));
        KeepScreen(tick ? "options-ticked" : "options-empty");
        EXPECT_EQ(program->Shows(kFullScreenBox, ticked, 16), tick);
    };

    EXPECT_TRUE(fullScreen()) << geometry();
    options(true);
    ASSERT_TRUE(program->Click(kOptionsBack));
    ASSERT_TRUE(WaitFor(60s, [&] { return program->ShowsMainMenu(); })) << "no way back from the options";

    // Alt+Enter leaves full screen for the window config.ini asks for.
    ASSERT_TRUE(program->Key("alt+Return"));
    EXPECT_TRUE(WaitFor(60s, windowed)) << geometry();
    ASSERT_TRUE(WaitFor(60s, [&] { return program->ShowsMainMenu(); })) << "no main menu in the window";
    KeepScreen("menu-windowed");
    options(false);

    // Ticking the box brings full screen back.
    ASSERT_TRUE(program->Click(kFullScreenBox));
    EXPECT_TRUE(WaitFor(60s, fullScreen)) << geometry();
    EXPECT_TRUE(WaitFor(60s, [&] { return program->Shows(kFullScreenBox, ticked, 16); }));
}

TEST_F(ProgramWithoutItsMainMenu, SaysSoInItsMessageBoxAndEndsWithOne)
{
    const std::optional<int> status = program->WaitForEnd(120s);
    ASSERT_TRUE(status.has_value()) << "still running; output:\n" << program->Output();
    ASSERT_TRUE(WIFEXITED(*status)) << "ended by signal " << (WIFSIGNALED(*status) ? WTERMSIG(*status) : 0)
                                    << "; output:\n"
                                    << program->Output();
    EXPECT_EQ(WEXITSTATUS(*status), 1);
    const std::string output = program->Output();
    const std::string lines[] = {
        "Scene \"Resources\\Scenes\\MainMenu.scene\" is not valid JSON (",
        "Tessaril: The main menu (Resources\\Scenes\\MainMenu.scene) cannot be loaded; the game ends.\n",
    };
    for (const std::string& line : lines)
        EXPECT_NE(output.find(line), std::string::npos) << line << "\nnot in:\n" << output;
    EXPECT_LT(output.find(lines[0]), output.find(lines[1])) << output;
    EXPECT_EQ(output.find(kSceneLine), std::string::npos) << output;
}

TEST_F(ProgramWithAnUnloadableLevel, ItsNodeLeadsBackToAnOverworldThatAnswers)
{
    const Rgb node = PictureCentre(OverworldSystem::kNodeTexture);
    const Rgb menuButton = PictureCentre("Resources\\UI\\MenuButton.png");
    const Point tutorial{OverworldSystem::kNodes[0].x, OverworldSystem::kNodes[0].y};
    ASSERT_STREQ(OverworldSystem::kNodes[0].name, "Tutorial");
    const auto overworldWhole = [&] {
        return program->Shows(tutorial, node, 16) && program->Shows(kOverworldMenu, menuButton, 32);
    };
    ASSERT_TRUE(program->Click(kOverWorld));
    ASSERT_TRUE(WaitFor(90s, overworldWhole)) << "the overworld never showed whole";

    ASSERT_TRUE(program->Click(tutorial));
    const auto backFromTheLevel = [&] {
        const std::vector<std::string> scenes = program->Scenes();
        return scenes.size() >= 2 && scenes[scenes.size() - 2] == "Resources\\Scenes\\Tutorial2.scene" &&
               scenes.back() == "Resources\\Scenes\\OverWorld.scene";
    };
    ASSERT_TRUE(WaitFor(60s, backFromTheLevel)) << program->Output();
    EXPECT_TRUE(WaitFor(60s, overworldWhole)) << "the overworld did not come back whole";
    KeepScreen("overworld-after-an-unloadable-level");

    // It answers: its Main Menu button leads to the main menu.
    ASSERT_TRUE(program->Click(kOverworldMenu));
    EXPECT_TRUE(WaitFor(60s, [&] { return program->ShowsMainMenu(); })) << "the overworld no longer answers";
    EXPECT_TRUE(program->Running());
    const std::string output = program->Output();
    EXPECT_NE(output.find("Scene \"Resources\\Scenes\\Tutorial2.scene\" is not valid JSON ("), std::string::npos)
        << output;
    for (const char* played : {"Launch Wave", "All enemy dieded", "no camera"})
        EXPECT_EQ(output.find(played), std::string::npos) << played << " in:\n" << output;
}

TEST_F(ProgramWithAHugeWindow, LeavingFullScreenGivesAWindowOnTheScreen)
{
    ASSERT_TRUE(program->Key("alt+Return"));
    // Windowed once its frame is back on the screen.
    const bool windowed = WaitFor(60s, [&] {
        return program->FindWindow() && program->Width() > 0 &&
               (program->Left() != 0 || program->Top() != 0 || program->Width() != 1280 || program->Height() != 720 ||
                program->Output().find("does not fit the screen") != std::string::npos);
    });
    EXPECT_TRUE(windowed) << program->Output();
    EXPECT_GE(program->Left(), 0);
    EXPECT_GE(program->Top(), 0);
    EXPECT_LE(program->Left() + program->Width(), 1280);
    EXPECT_LE(program->Top() + program->Height(), 720);
    EXPECT_GT(program->Width(), 640);
    EXPECT_GT(program->Height(), 360);
    EXPECT_NE(program->Output().find("Window: 16384 x 16384 does not fit the screen"), std::string::npos)
        << program->Output();
    EXPECT_TRUE(program->ShowsMainMenu());
    if (HasFailure()) {
        const std::string picture = platform::ExecutableFolder() + "/../huge_window.png";
        program->Screen().Grab().SavePng(picture);
        ADD_FAILURE() << "the screen then: " << picture;
    }
}

TEST_F(ProgramWithBrokenFiles, SaysWhichFilesCannotBeReadAndKeepsItsLinesWhenKilled)
{
    // Killed, not asked to end: the lines written so far must be in the log
    // already.
    program->Kill();
    const std::string output = program->Output();
    const std::string lines[] = {
        "TESSARIL_SEED: \"\\x1b[2J\\x1b[2J\\x1b[2J\\x1b[2J\\x1b[2J\\x1b[2J\\x1b[2J\\x1b[2J\\x1b[2J\\x1b[2J\"... (100000 "
        "bytes) is not a number from 0 to 4294967295; the seeds stay random\n",
        "config.ini: " + folder + "/config.ini cannot be read, using the default settings\n",
        "ImGui: imgui.ini cannot be read, window places are neither read nor kept\n",
        "Prefab \"Broken\" skipped: \"" + folder + "/Resources/Prefabs/Broken.prefab\" cannot be read\n",
        "Prefab \"Folder\" skipped: \"" + folder + "/Resources/Prefabs/Folder.prefab\" is a folder, not a file\n",
    };
    for (const std::string& line : lines)
        EXPECT_NE(output.find(line), std::string::npos) << line << "\nnot in:\n" << output.substr(0, 4000);
    EXPECT_EQ(output.find('\x1b'), std::string::npos);
    // A folder not named like a prefab is none of the prefab loader's business.
    EXPECT_EQ(output.find("Inner"), std::string::npos) << output.substr(0, 4000);
}

TEST_F(ProgramOnItsOwnDisplay, AnInterruptEndsItWithZero)
{
    InterruptEndsItWithZero();
}

TEST_F(ProgramStartedElsewhere, ReachesTheMainMenuWithNothingMissing)
{
    ASSERT_FALSE(folder.empty());
    InterruptEndsItWithZero();
    const std::string output = program->Output();
    EXPECT_EQ(output.find("Scene \""), std::string::npos) << output;
    EXPECT_EQ(output.find("cannot be opened"), std::string::npos) << output;
    EXPECT_EQ(output.find("does not exist"), std::string::npos) << output;
}

TEST_F(ProgramOnItsOwnDisplay, QuitDialogNoGivesBackAWorkingMenuAndYesEndsWithZero)
{
    ASSERT_TRUE(program->Click(kQuit));
    ASSERT_TRUE(WaitFor(60s, [&] { return program->ShowsQuitDialog(); }))
        << "no quit dialog; Yes shows " << Show(program->Pixel(kYes)) << " picture "
        << Show(PictureCentre("Resources\\UI\\Quit Confirmation\\Yes.png")) ;

    ASSERT_TRUE(program->Click(kNo));
    ASSERT_TRUE(WaitFor(60s, [&] { return program->ShowsNoDialogButton() && program->ShowsMainMenu(); }))
        << "the dialog did not give the menu back";
    EXPECT_TRUE(program->Running());

    // The menu still answers: the dialog comes again, and Yes ends the program.
    ASSERT_TRUE(program->Click(kQuit));
    ASSERT_TRUE(WaitFor(60s, [&] { return program->ShowsQuitDialog(); })) << "the menu no longer answers";
    ASSERT_TRUE(program->Click(kYes));
    const std::optional<int> status = program->WaitForEnd(60s);
    ASSERT_TRUE(status.has_value()) << "still running after Yes";
    ASSERT_TRUE(WIFEXITED(*status)) << "ended by signal " << (WIFSIGNALED(*status) ? WTERMSIG(*status) : 0);
    EXPECT_EQ(WEXITSTATUS(*status), 0) << program->Output();
}

TEST_F(ProgramOnItsOwnDisplay, PlayShowsTheLoadingPictureAndThenTheOverworld)
{
    const Rgb loading = PictureCentre(MainMenuSystem::kLoadingPicture);
    const Rgb overworld = PictureCentre("Resources\\Textures\\Background\\Overworld.png");
    ASSERT_TRUE(program->Click(kOverWorld));
    // The loading frame stays on the screen while the scene loads; look often.
    bool loadingShown = false;
    const bool arrived = WaitFor(
        90s,
        [&] {
            loadingShown = loadingShown || program->Shows(kLoading, loading, 12);
            return loadingShown && program->Shows({0.0f, 0.0f}, overworld, 12);
        },
        1ms);
    EXPECT_TRUE(loadingShown) << "the loading picture was never on the screen";
    EXPECT_TRUE(arrived) << "the overworld never showed; centre " << Show(program->Pixel({0.0f, 0.0f})) << " picture "
                         << Show(overworld);

    program->Interrupt();
    const std::optional<int> status = program->WaitForEnd(60s);
    ASSERT_TRUE(status.has_value());
    EXPECT_TRUE(WIFEXITED(*status) && WEXITSTATUS(*status) == 0) << program->Output();
}

} // namespace
