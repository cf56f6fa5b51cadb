// The real program on a desktop with a window manager (openbox), as most
// players meet it: full screen is the window manager's own (the window carries
// _NET_WM_STATE_FULLSCREEN and covers the screen, no frame), and Alt+Enter
// leaves it for the window config.ini asks for, frame and all, and comes back,
// to the same place and size every time. On the option screen too Alt+Enter
// switches, and the full-screen box shows what it did.
//
// The window is read from the X server (xwininfo, xprop): xdotool's geometry
// of a window inside a window manager's frame counts the frame's offset twice.
// Every wait is for a condition with a generous limit, never a fixed sleep.
#include "ProgramDriver.h"

#include <gtest/gtest.h>

#include <csignal>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <optional>
#include <sstream>
#include <string>

namespace {

using namespace programdriver;

constexpr Point kOptions{-230.0f, -230.0f};
constexpr Point kFullScreenBox{240.0f, -350.0f};
constexpr Point kOptionsBack{-700.0f, 400.0f};

// config.ini's window: 1000 x 600, frame included, centred on the 1280 x 720 screen.
constexpr int kWindowedLeft = 140, kWindowedTop = 60, kWindowedWidth = 1000, kWindowedHeight = 600;

// openbox on a display, with a configuration folder of its own (so a
// developer's own settings play no part), for as long as this lives.
class WindowManager {
public:
    explicit WindowManager(const Display& display_) : display(display_)
    {
        char folderTemplate[] = "/tmp/tessaril_wm_XXXXXX";
        if (!mkdtemp(folderTemplate))
            return;
        folder = folderTemplate;
        process = fork();
        if (process == 0) {
            prctl(PR_SET_PDEATHSIG, SIGTERM);
            setenv("DISPLAY", display.Name().c_str(), 1);
            setenv("XDG_CONFIG_HOME", folder.c_str(), 1);
            setenv("XDG_CACHE_HOME", folder.c_str(), 1);
            const int quiet = open("/dev/null", O_WRONLY);
            dup2(quiet, STDOUT_FILENO);
            dup2(quiet, STDERR_FILENO);
            execlp("openbox", "openbox", "--sm-disable", static_cast<char*>(nullptr));
            _exit(127);
        }
    }
    WindowManager(const WindowManager&) = delete;
    WindowManager& operator=(const WindowManager&) = delete;
    ~WindowManager()
    {
        if (process > 0) {
            kill(process, SIGTERM);
            waitpid(process, nullptr, 0);
        }
        if (!folder.empty())
            std::filesystem::remove_all(folder);
    }

    // Once it manages the screen it names its own window on the root.
    bool Manages() const
    {
        const auto said = RunTool(display.Name(), {"xprop", "-root", "_NET_SUPPORTING_WM_CHECK"});
        return said && said->find("window id") != std::string::npos;
    }

private:
    const Display& display;
    std::string folder;
    pid_t process = -1;
};

// The program's window as the X server and the window manager have it now.
struct Placement {
    bool found = false;
    int x = 0, y = 0, width = 0, height = 0; // the client area on the screen
    bool fullScreen = false;                 // _NET_WM_STATE holds _NET_WM_STATE_FULLSCREEN
    int left = 0, right = 0, top = 0, bottom = 0; // the frame (_NET_FRAME_EXTENTS)

    bool CoversTheScreen() const { return found && x == 0 && y == 0 && width == 1280 && height == 720; }
    // Outer rectangle, frame included.
    int OuterLeft() const { return x - left; }
    int OuterTop() const { return y - top; }
    int OuterWidth() const { return width + left + right; }
    int OuterHeight() const { return height + top + bottom; }
    bool Framed() const { return left + right + top + bottom > 0; }
    bool IsConfigWindow() const
    {
        return found && !fullScreen && Framed() && OuterLeft() == kWindowedLeft && OuterTop() == kWindowedTop &&
               OuterWidth() == kWindowedWidth && OuterHeight() == kWindowedHeight;
    }
    // The screen pixel showing a point of the 1920 x 1080 view.
    std::pair<int, int> ScreenOf(Point at) const
    {
        return {x + static_cast<int>(static_cast<float>(width) / 2 + at.x * static_cast<float>(width) / 1920.0f),
                y + static_cast<int>(static_cast<float>(height) / 2 - at.y * static_cast<float>(height) / 1080.0f)};
    }
    std::string Describe() const
    {
        if (!found)
            return "no window";
        std::ostringstream text;
        text << "client " << x << "," << y << " " << width << "x" << height << ", frame (left, right, top, bottom) "
             << left << "," << right << "," << top << "," << bottom << ", outer " << OuterLeft() << "," << OuterTop()
             << " " << OuterWidth() << "x" << OuterHeight() << (fullScreen ? ", full screen" : ", not full screen");
        return text.str();
    }
};

int NumberAfter(const std::string& text, const std::string& label)
{
    const std::size_t at = text.find(label);
    return at == std::string::npos ? -100000 : std::atoi(text.c_str() + at + label.size());
}

class ProgramUnderAWindowManager : public ProgramTest {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(RunTool(":0", {"sh", "-c", "command -v openbox && command -v xprop && command -v xwininfo"}))
            << "openbox and x11-utils are needed (scripts/install-deps.sh installs them)";
        ASSERT_TRUE(RunTool(":0", {"sh", "-c", "command -v Xvfb && command -v xdotool"}))
            << "Xvfb and xdotool are needed (scripts/install-deps.sh installs them)";
        display.emplace();
        ASSERT_TRUE(display->IsUp()) << "no display server could be started";
        manager.emplace(*display);
        ASSERT_TRUE(WaitFor(60s, [&] { return manager->Manages(); })) << "openbox did not start";
        // A copy of the program's folder whose config.ini asks for a window.
        namespace fs = std::filesystem;
        char folderTemplate[] = "/tmp/tessaril_wmcopy_XXXXXX";
        ASSERT_NE(mkdtemp(folderTemplate), nullptr);
        folder = folderTemplate;
        const fs::path from = platform::ExecutableFolder();
        std::error_code error;
        fs::create_hard_link(from / "Tessaril", fs::path(folder) / "Tessaril", error);
        if (error)
            fs::copy_file(from / "Tessaril", fs::path(folder) / "Tessaril", error);
        fs::create_directory_symlink(from / "Resources", fs::path(folder) / "Resources", error);
        std::ofstream(fs::path(folder) / "config.ini")
            << R"({"Fullscreen": false, "Window Width": 1000, "Window Height": 600})";
        ProgramStart start;
        start.folder = folder;
        start.program = folder + "/Tessaril";
        program.emplace(*display, start);
        ASSERT_TRUE(WaitFor(120s, [&] { return !program->Running() || program->ShowsMainMenu(); }) &&
                    program->Running())
            << "the main menu never showed; output:\n"
            << program->Output();
    }
    void TearDown() override
    {
        ProgramTest::TearDown();
        program.reset();
        if (!folder.empty())
            std::filesystem::remove_all(folder);
    }

    Placement Read() const
    {
        Placement placement;
        const auto found = RunTool(display->Name(), {"xdotool", "search", "--onlyvisible", "--name", "^Tessaril$"});
        if (!found || found->empty())
            return placement;
        const std::string id = found->substr(0, found->find('\n'));
        const auto info = RunTool(display->Name(), {"xwininfo", "-id", id});
        const auto properties = RunTool(display->Name(), {"xprop", "-id", id, "_NET_WM_STATE", "_NET_FRAME_EXTENTS"});
        if (!info || !properties)
            return placement;
        placement.x = NumberAfter(*info, "Absolute upper-left X:");
        placement.y = NumberAfter(*info, "Absolute upper-left Y:");
        placement.width = NumberAfter(*info, "Width:");
        placement.height = NumberAfter(*info, "Height:");
        placement.fullScreen = properties->find("_NET_WM_STATE_FULLSCREEN") != std::string::npos;
        const std::size_t extents = properties->find("_NET_FRAME_EXTENTS(CARDINAL) = ");
        if (extents != std::string::npos)
            std::sscanf(properties->c_str() + extents + 31, "%d, %d, %d, %d", &placement.left, &placement.right,
                        &placement.top, &placement.bottom);
        placement.found = placement.width > 0 && placement.height > 0;
        return placement;
    }

    // A person clicks into the window before typing: the keys go where the
    // window manager has put the focus.
    bool Focus() const
    {
        const auto found = RunTool(display->Name(), {"xdotool", "search", "--onlyvisible", "--name", "^Tessaril$"});
        return found && !found->empty() &&
               RunTool(display->Name(),
                       {"xdotool", "windowactivate", "--sync", found->substr(0, found->find('\n'))})
                   .has_value();
    }

    bool ShowsAt(const Placement& placement, Point at, const Rgb& colour) const
    {
        const auto [px, py] = placement.ScreenOf(at);
        for (int dy = -3; dy <= 3; ++dy)
            for (int dx = -3; dx <= 3; ++dx)
                if (Near(display->Pixel(px + dx, py + dy), colour, 16))
                    return true;
        return false;
    }
    bool ClickAt(const Placement& placement, Point at) const
    {
        const auto [px, py] = placement.ScreenOf(at);
        return program->HeldClickAt(px, py) && program->MovePointerTo(placement.x + 2, placement.y + 2);
    }

    // With TESSARIL_LOOK_FRAMES naming a folder, the screen is kept there as
    // a PNG file, for a person to look at.
    void KeepScreen(const std::string& name) const
    {
        const char* frames = std::getenv("TESSARIL_LOOK_FRAMES");
        if (frames && *frames && display->Grab().SavePng(std::string(frames) + "/" + name + ".png"))
            std::cout << "  frame " << frames << "/" << name << ".png" << std::endl;
    }

    std::optional<WindowManager> manager;
    std::string folder;
};

TEST_F(ProgramUnderAWindowManager, FullScreenIsTheWindowManagersAndAltEnterComesBackToTheSameWindow)
{
    Placement seen;
    const auto fullScreen = [&] {
        seen = Read();
        return seen.fullScreen && seen.CoversTheScreen();
    };
    const auto configWindow = [&] {
        seen = Read();
        return seen.IsConfigWindow();
    };
    ASSERT_TRUE(WaitFor(60s, fullScreen)) << "at start: " << seen.Describe();
    KeepScreen("wm-start");
    ASSERT_TRUE(Focus());

    for (int trip = 1; trip <= 3; ++trip) {
        ASSERT_TRUE(program->Key("alt+Return"));
        ASSERT_TRUE(WaitFor(60s, configWindow))
            << "round trip " << trip << ": not the window config.ini asks for (outer " << kWindowedLeft << ","
            << kWindowedTop << " " << kWindowedWidth << "x" << kWindowedHeight << "): " << seen.Describe();
        KeepScreen("wm-windowed-" + std::to_string(trip));
        ASSERT_TRUE(program->Key("alt+Return"));
        ASSERT_TRUE(WaitFor(60s, fullScreen)) << "round trip " << trip << ": " << seen.Describe();
    }

    // On the option screen Alt+Enter switches too, and the box shows it.
    const Rgb empty = PictureCentre("Resources\\UI\\FullscreenCheckbox.png");
    const Rgb ticked = PictureCentre("Resources\\UI\\FullscreenTick.png");
    ASSERT_TRUE(ClickAt(Read(), kOptions));
    ASSERT_TRUE(WaitFor(60s, [&] { return ShowsAt(Read(), kFullScreenBox, ticked); }))
        << "no ticked box on the option screen";
    ASSERT_TRUE(program->Key("alt+Return"));
    // (The tick's picture holds the empty box's colour around its centre too:
    // only the tick's own colour tells the two apart.)
    const auto boxEmpty = [&] { return ShowsAt(seen, kFullScreenBox, empty) && !ShowsAt(seen, kFullScreenBox, ticked); };
    ASSERT_TRUE(WaitFor(60s, [&] { return configWindow() && boxEmpty(); }))
        << "on the option screen: " << seen.Describe();
    KeepScreen("wm-options-windowed");
    EXPECT_TRUE(configWindow()) << "the option screen undid Alt+Enter: " << seen.Describe();
    // The box, clicked, brings full screen back; Back, then Alt+Enter on the
    // main menu gives the window once more.
    ASSERT_TRUE(ClickAt(seen, kFullScreenBox));
    ASSERT_TRUE(WaitFor(60s, [&] { return fullScreen() && ShowsAt(seen, kFullScreenBox, ticked); }))
        << "the box did not bring full screen back: " << seen.Describe();
    ASSERT_TRUE(ClickAt(Read(), kOptionsBack));
    ASSERT_TRUE(WaitFor(60s, [&] { return program->ShowsMainMenu(); })) << "no way back from the options";
    ASSERT_TRUE(program->Key("alt+Return"));
    EXPECT_TRUE(WaitFor(60s, configWindow)) << "on the main menu after the options: " << seen.Describe();
    KeepScreen("wm-menu-windowed");
}

} // namespace
