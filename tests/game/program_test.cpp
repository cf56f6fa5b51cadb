// The real program as a player meets it: started as its own process on a
// display server of its own, clicked with the pointer through that server, and
// watched through the server's screen image. After the logo the main menu shows
// its buttons; "Quit" opens the dialog, whose "No" gives back a menu that
// still answers and whose "Yes" ends the program with 0; "Play" shows the
// loading picture and then the overworld.
//
// Every wait is for a condition with a generous limit, never a fixed sleep:
// the machine may be loaded and the build instrumented.
#include "game/menus/MainMenuSystem.h"

#include "kv/render/ImageReaders.h"

#include "platform/Files.h"

#include <gtest/gtest.h>

#include <array>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <map>
#include <optional>
#include <poll.h>
#include <sstream>
#include <string>
#include <sys/mman.h>
#include <sys/prctl.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>
#include <vector>

namespace {

using namespace std::chrono_literals;
using Clock = std::chrono::steady_clock;
using Rgb = std::array<int, 3>;

Rgb DecodeCentre(const std::string& relativePath)
{
    std::ifstream in(platform::ExecutableFolder() + "/" + platform::NativePath(relativePath), std::ios::binary);
    const std::vector<std::uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    std::string error;
    const auto image = KV::DecodeImage(bytes, error);
    if (!image || image->format != KV::TexelFormat::Rgba8)
        return {-1000, -1000, -1000};
    const std::size_t at = (static_cast<std::size_t>(image->height / 2) * image->width + image->width / 2) * 4;
    return {image->pixels[at], image->pixels[at + 1], image->pixels[at + 2]};
}

// Decoded once per picture: the waits below ask many times.
Rgb PictureCentre(const std::string& relativePath)
{
    static std::map<std::string, Rgb> known;
    const auto found = known.find(relativePath);
    if (found != known.end())
        return found->second;
    return known[relativePath] = DecodeCentre(relativePath);
}

bool Near(const Rgb& a, const Rgb& b, int margin)
{
    for (std::size_t i = 0; i < 3; ++i)
        if (std::abs(a[i] - b[i]) > margin)
            return false;
    return true;
}

std::string Show(const Rgb& c)
{
    return std::to_string(c[0]) + "," + std::to_string(c[1]) + "," + std::to_string(c[2]);
}

// Polls until the condition holds or the limit passes; the last answer.
bool WaitFor(std::chrono::seconds limit, const std::function<bool()>& condition,
             std::chrono::milliseconds every = 50ms)
{
    const auto end = Clock::now() + limit;
    while (Clock::now() < end) {
        if (condition())
            return true;
        std::this_thread::sleep_for(every);
    }
    return condition();
}

// Runs a program to its end with the display set; its standard output, or
// nothing when it could not be run or failed.
std::optional<std::string> RunTool(const std::string& display, const std::vector<std::string>& args)
{
    int out[2];
    if (pipe(out) != 0)
        return std::nullopt;
    const pid_t child = fork();
    if (child < 0)
        return std::nullopt;
    if (child == 0) {
        dup2(out[1], STDOUT_FILENO);
        close(out[0]);
        close(out[1]);
        setenv("DISPLAY", display.c_str(), 1);
        std::vector<char*> argv;
        for (const std::string& a : args)
            argv.push_back(const_cast<char*>(a.c_str()));
        argv.push_back(nullptr);
        execvp(argv[0], argv.data());
        _exit(127);
    }
    close(out[1]);
    std::string text;
    char buffer[256];
    for (ssize_t n; (n = read(out[0], buffer, sizeof buffer)) > 0;)
        text.append(buffer, static_cast<std::size_t>(n));
    close(out[0]);
    int status = 0;
    waitpid(child, &status, 0);
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0)
        return std::nullopt;
    return text;
}

// A display server of this test alone, whose screen is kept in a file.
class Display {
public:
    Display()
    {
        char folderTemplate[] = "/tmp/tessaril_screen_XXXXXX";
        if (!mkdtemp(folderTemplate))
            return;
        folder = folderTemplate;
        int ready[2];
        if (pipe(ready) != 0)
            return;
        server = fork();
        if (server == 0) {
            prctl(PR_SET_PDEATHSIG, SIGTERM);
            close(ready[0]);
            const std::string fd = std::to_string(ready[1]);
            const int quiet = open("/dev/null", O_WRONLY);
            dup2(quiet, STDERR_FILENO);
            execlp("Xvfb", "Xvfb", "-displayfd", fd.c_str(), "-screen", "0", "1280x720x24", "-fbdir",
                   folder.c_str(), "-nolisten", "tcp", static_cast<char*>(nullptr));
            _exit(127);
        }
        close(ready[1]);
        // The server writes its display number once it takes connections.
        std::string number;
        pollfd wait{ready[0], POLLIN, 0};
        const auto end = Clock::now() + 60s;
        while (Clock::now() < end && number.find('\n') == std::string::npos) {
            if (poll(&wait, 1, 500) <= 0)
                continue;
            char c[16];
            const ssize_t n = read(ready[0], c, sizeof c);
            if (n <= 0)
                break;
            number.append(c, static_cast<std::size_t>(n));
        }
        close(ready[0]);
        if (number.find('\n') != std::string::npos)
            name = ":" + number.substr(0, number.find('\n'));
    }

    ~Display()
    {
        if (screen)
            munmap(const_cast<unsigned char*>(screen), screenSize);
        if (server > 0) {
            kill(server, SIGTERM);
            waitpid(server, nullptr, 0);
        }
        if (!folder.empty())
            std::filesystem::remove_all(folder);
    }

    bool IsUp() const { return !name.empty(); }
    const std::string& Name() const { return name; }

    // The screen pixel (from the top-left corner), read from the screen file,
    // which the server keeps up to date in place.
    Rgb Pixel(int x, int y) const
    {
        if (!MapScreen())
            return {-1, -1, -1};
        auto field = [&](int i) {
            const unsigned char* p = screen + static_cast<std::size_t>(i) * 4;
            return (std::uint32_t{p[0]} << 24) | (std::uint32_t{p[1]} << 16) | (std::uint32_t{p[2]} << 8) | p[3];
        };
        const std::uint32_t headerSize = field(0), width = field(4), height = field(5), byteOrder = field(7),
                            bitsPerPixel = field(11), bytesPerLine = field(12), colours = field(19);
        if (bitsPerPixel != 32 || x < 0 || y < 0 || static_cast<std::uint32_t>(x) >= width ||
            static_cast<std::uint32_t>(y) >= height)
            return {-1, -1, -1};
        const std::size_t at = headerSize + std::size_t{colours} * 12 + static_cast<std::size_t>(y) * bytesPerLine +
                               static_cast<std::size_t>(x) * 4;
        if (at + 4 > screenSize)
            return {-1, -1, -1};
        const unsigned char* p = screen + at;
        const std::uint32_t value = byteOrder == 0
                                        ? (std::uint32_t{p[3]} << 24) | (std::uint32_t{p[2]} << 16) | (p[1] << 8) | p[0]
                                        : (std::uint32_t{p[0]} << 24) | (std::uint32_t{p[1]} << 16) | (p[2] << 8) | p[3];
        const auto channel = [&](int maskField) {
            std::uint32_t mask = field(maskField);
            if (mask == 0)
                return 0;
            std::uint32_t v = value & mask;
            while ((mask & 1u) == 0) {
                mask >>= 1;
                v >>= 1;
            }
            return static_cast<int>(v * 255 / mask);
        };
        return {channel(14), channel(15), channel(16)};
    }

private:
    bool MapScreen() const
    {
        if (screen)
            return true;
        const int fd = open((folder + "/Xvfb_screen0").c_str(), O_RDONLY);
        if (fd < 0)
            return false;
        struct stat info {};
        if (fstat(fd, &info) == 0 && info.st_size > 100) {
            void* mapped = mmap(nullptr, static_cast<std::size_t>(info.st_size), PROT_READ, MAP_SHARED, fd, 0);
            if (mapped != MAP_FAILED) {
                screen = static_cast<const unsigned char*>(mapped);
                screenSize = static_cast<std::size_t>(info.st_size);
            }
        }
        close(fd);
        return screen != nullptr;
    }

    std::string folder;
    std::string name;
    pid_t server = -1;
    mutable const unsigned char* screen = nullptr;
    mutable std::size_t screenSize = 0;
};

// World units of the menus' 1920 x 1080 view.
struct Point {
    float x, y;
};
constexpr Point kOverWorld{-460.0f, -230.0f};
constexpr Point kQuit{460.0f, -230.0f};
constexpr Point kYes{115.0f, -5.0f};
constexpr Point kNo{-115.0f, -5.0f};
constexpr Point kLoading{700.0f, -450.0f};
const std::array<Point, 5> kMenuButtons = {kOverWorld, Point{-230.0f, -230.0f}, Point{0.0f, -230.0f},
                                           Point{230.0f, -230.0f}, kQuit};
const char* const kMenuPictures[] = {"Resources\\UI\\Main Menu\\Play.png", "Resources\\UI\\Main Menu\\Options.png",
                                     "Resources\\UI\\Main Menu\\HowToPlay.png", "Resources\\UI\\Main Menu\\Credits.png",
                                     "Resources\\UI\\Main Menu\\Quit.png"};

// The program on a display, with the pointer of that display.
class Program {
public:
    explicit Program(const Display& display_) : display(display_)
    {
        char logTemplate[] = "/tmp/tessaril_program_XXXXXX";
        const int fd = mkstemp(logTemplate);
        if (fd >= 0)
            close(fd);
        log = logTemplate;
        const std::string program = platform::ExecutableFolder() + "/Tessaril";
        process = fork();
        if (process == 0) {
            prctl(PR_SET_PDEATHSIG, SIGKILL);
            setenv("DISPLAY", display.Name().c_str(), 1);
            setenv("SDL_AUDIODRIVER", "dummy", 0);
            if (chdir(platform::ExecutableFolder().c_str()) != 0 || !freopen(log.c_str(), "w", stdout))
                _exit(126);
            execl(program.c_str(), "Tessaril", static_cast<char*>(nullptr));
            _exit(127);
        }
    }

    ~Program()
    {
        if (process > 0 && !status) {
            kill(process, SIGKILL);
            waitpid(process, nullptr, 0);
        }
        std::remove(log.c_str());
    }

    // The window's place and size on the screen, once it is shown with its title.
    bool FindWindow()
    {
        const auto found = RunTool(display.Name(), {"xdotool", "search", "--onlyvisible", "--name", "^Tessaril$"});
        if (!found || found->empty())
            return false;
        const std::string id = found->substr(0, found->find('\n'));
        const auto geometry = RunTool(display.Name(), {"xdotool", "getwindowgeometry", "--shell", id});
        if (!geometry)
            return false;
        std::istringstream lines(*geometry);
        for (std::string line; std::getline(lines, line);) {
            const std::size_t eq = line.find('=');
            if (eq == std::string::npos)
                continue;
            const int value = std::atoi(line.c_str() + eq + 1);
            const std::string key = line.substr(0, eq);
            if (key == "X")
                left = value;
            else if (key == "Y")
                top = value;
            else if (key == "WIDTH")
                width = value;
            else if (key == "HEIGHT")
                height = value;
        }
        return width > 0 && height > 0;
    }

    // The screen pixel that shows a point of the view: the row counted as the
    // drawing counts it, from the bottom of the window.
    std::pair<int, int> ScreenOf(Point at) const
    {
        const auto column = static_cast<int>(static_cast<float>(width) / 2 + at.x * static_cast<float>(width) / 1920.0f);
        const auto row = static_cast<int>(static_cast<float>(height) / 2 + at.y * static_cast<float>(height) / 1080.0f);
        return {left + column, top + height - 1 - row};
    }
    Rgb Pixel(Point at) const
    {
        const auto [x, y] = ScreenOf(at);
        return display.Pixel(x, y);
    }
    // Whether a pixel within three of the point's has the colour: lettering on
    // a scaled picture leaves no single pixel exact.
    bool Shows(Point at, const Rgb& colour, int margin) const
    {
        const auto [x, y] = ScreenOf(at);
        for (int dy = -3; dy <= 3; ++dy)
            for (int dx = -3; dx <= 3; ++dx)
                if (Near(display.Pixel(x + dx, y + dy), colour, margin))
                    return true;
        return false;
    }

    bool Click(Point at) const
    {
        const auto [x, y] = ScreenOf(at);
        // The pointer then leaves, so that the game's cursor covers no button we look at.
        return RunTool(display.Name(), {"xdotool", "mousemove", std::to_string(x), std::to_string(y), "click", "1",
                                        "mousemove", std::to_string(left + 2), std::to_string(top + 2)})
            .has_value();
    }

    bool Running()
    {
        if (status)
            return false;
        int s = 0;
        if (waitpid(process, &s, WNOHANG) == process)
            status = s;
        return !status;
    }
    // The exit status once the process ended by itself within the limit.
    std::optional<int> WaitForEnd(std::chrono::seconds limit)
    {
        WaitFor(limit, [&] { return !Running(); });
        return status;
    }
    void Interrupt() const { kill(process, SIGINT); }

    std::string Output() const
    {
        std::ifstream in(log);
        return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    }

    // The main menu with all five buttons drawn.
    bool ShowsMainMenu()
    {
        if (!FindWindow())
            return false;
        for (std::size_t i = 0; i < kMenuButtons.size(); ++i)
            if (!Shows(kMenuButtons[i], PictureCentre(kMenuPictures[i]), 32))
                return false;
        return true;
    }
    bool ShowsQuitDialog() const
    {
        return Shows(kYes, PictureCentre("Resources\\UI\\Quit Confirmation\\Yes.png"), 12);
    }
    bool ShowsNoDialogButton() const
    {
        return !Shows(kYes, PictureCentre("Resources\\UI\\Quit Confirmation\\Yes.png"), 12);
    }

private:
    const Display& display;
    std::string log;
    pid_t process = -1;
    std::optional<int> status;
    int left = 0, top = 0, width = 0, height = 0;
};

class ProgramOnItsOwnDisplay : public testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(RunTool(":0", {"sh", "-c", "command -v Xvfb && command -v xdotool"}))
            << "Xvfb and xdotool are needed (scripts/install-deps.sh installs them)";
        display.emplace();
        ASSERT_TRUE(display->IsUp()) << "no display server could be started";
        program.emplace(*display);
        ASSERT_TRUE(WaitFor(120s, [&] { return !program->Running() || program->ShowsMainMenu(); }) &&
                    program->Running())
            << "the main menu never showed all its buttons; output:\n"
            << program->Output();
    }

    std::optional<Display> display;
    std::optional<Program> program;
};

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
