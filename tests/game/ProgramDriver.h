// The real program as a player meets it: started as its own process on a
// display server of its own, driven with the pointer and the keyboard of that
// server (xdotool), watched through the server's screen image and through the
// program's standard output.
//
//     Display display;                      // a private Xvfb, 1280 x 720
//     Program program(display);             // ./Tessaril on it, output to a file
//     WaitFor(120s, [&] { return program.ShowsMainMenu(); });
//     program.Click(kOverWorld);            // a point of the 1920 x 1080 view
//     program.WaitForScene("OverWorld.scene", 60s);
//
// A test of its own gets both from the fixture ProgramTest (below), which also
// ends the program when the test is over.
//
// Every wait is for a condition with a generous limit, never a fixed sleep:
// the machine may be loaded and the build instrumented. The only pauses are
// how long a button is held, so that a game reading the button's state once a
// step sees it down.
#pragma once

#include "game/menus/LoadingScreen.h"
#include "kv/app/RunSeed.h"
#include "kv/render/ImageReaders.h"

#include "platform/Files.h"

#include <algorithm>
#include <array>
#include <chrono>
#include <csignal>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <fcntl.h>
#include <gtest/gtest.h>
#include <spawn.h>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <map>
#include <optional>
#include <poll.h>
#include <sstream>
#include <string>
#include <string_view>
#include <sys/mman.h>
#include <sys/prctl.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>
#include <utility>
#include <vector>

namespace programdriver {

using namespace std::chrono_literals;
using Clock = std::chrono::steady_clock;
using Rgb = std::array<int, 3>;

// A picture of the program's folder, decoded; empty when it cannot be read.
inline std::optional<KV::TextureImage> DecodePicture(const std::string& relativePath)
{
    std::ifstream in(platform::ExecutableFolder() + "/" + platform::NativePath(relativePath), std::ios::binary);
    const std::vector<std::uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    std::string error;
    auto image = KV::DecodeImage(bytes, error);
    if (!image || image->format != KV::TexelFormat::Rgba8)
        return std::nullopt;
    return image;
}

// Decoded once per picture: the waits ask many times.
inline Rgb PictureCentre(const std::string& relativePath)
{
    static std::map<std::string, Rgb> known;
    const auto found = known.find(relativePath);
    if (found != known.end())
        return found->second;
    Rgb centre{-1000, -1000, -1000};
    if (const auto image = DecodePicture(relativePath)) {
        const std::size_t at = (static_cast<std::size_t>(image->height / 2) * image->width + image->width / 2) * 4;
        centre = {image->pixels[at], image->pixels[at + 1], image->pixels[at + 2]};
    }
    return known[relativePath] = centre;
}

inline bool Near(const Rgb& a, const Rgb& b, int margin)
{
    for (std::size_t i = 0; i < 3; ++i)
        if (std::abs(a[i] - b[i]) > margin)
            return false;
    return true;
}

inline std::string Show(const Rgb& c)
{
    return std::to_string(c[0]) + "," + std::to_string(c[1]) + "," + std::to_string(c[2]);
}

// Polls until the condition holds or the limit passes; the last answer.
inline bool WaitFor(std::chrono::milliseconds limit, const std::function<bool()>& condition,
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
inline std::optional<std::string> RunTool(const std::string& display, const std::vector<std::string>& args)
{
    // Spawned, not forked: the player calls a tool for every pointer move,
    // and copying its own large address space each time slows its reactions
    // (most under the sanitizers). The child's environment is this one with
    // DISPLAY set, made here, before the child exists.
    std::vector<std::string> environment;
    for (char** entry = environ; *entry; ++entry)
        if (std::string_view(*entry).rfind("DISPLAY=", 0) != 0)
            environment.emplace_back(*entry);
    environment.push_back("DISPLAY=" + display);
    std::vector<char*> envp, argv;
    for (std::string& e : environment)
        envp.push_back(e.data());
    envp.push_back(nullptr);
    for (const std::string& a : args)
        argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);

    int out[2];
    if (pipe(out) != 0)
        return std::nullopt;
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, out[1], STDOUT_FILENO);
    posix_spawn_file_actions_addclose(&actions, out[0]);
    posix_spawn_file_actions_addclose(&actions, out[1]);
    pid_t child = -1;
    const int spawned = posix_spawnp(&child, argv[0], &actions, nullptr, argv.data(), envp.data());
    posix_spawn_file_actions_destroy(&actions);
    if (spawned != 0) {
        close(out[0]);
        close(out[1]);
        return std::nullopt;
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

// One whole screen image, top row first, three bytes a pixel.
struct Frame {
    int width = 0;
    int height = 0;
    std::vector<std::uint8_t> rgb;

    bool Empty() const { return width == 0 || height == 0; }
    Rgb At(int x, int y) const
    {
        if (x < 0 || y < 0 || x >= width || y >= height)
            return {-1, -1, -1};
        const std::size_t at = (static_cast<std::size_t>(y) * width + x) * 3;
        return {rgb[at], rgb[at + 1], rgb[at + 2]};
    }

    // Written as a PNG of stored (uncompressed) blocks: a picture any viewer
    // opens, without a compressor.
    bool SavePng(const std::string& path) const
    {
        if (Empty())
            return false;
        std::vector<std::uint8_t> raw;
        raw.reserve(static_cast<std::size_t>(height) * (width * 3 + 1));
        for (int y = 0; y < height; ++y) {
            raw.push_back(0);
            const auto row = rgb.begin() + static_cast<std::ptrdiff_t>(y) * width * 3;
            raw.insert(raw.end(), row, row + width * 3);
        }
        std::vector<std::uint8_t> z{0x78, 0x01};
        for (std::size_t at = 0; at < raw.size() || at == 0;) {
            const std::size_t n = std::min<std::size_t>(65535, raw.size() - at);
            const bool last = at + n >= raw.size();
            z.push_back(last ? 1 : 0);
            z.push_back(static_cast<std::uint8_t>(n & 0xff));
            z.push_back(static_cast<std::uint8_t>(n >> 8));
            z.push_back(static_cast<std::uint8_t>(~n & 0xff));
            z.push_back(static_cast<std::uint8_t>((~n >> 8) & 0xff));
            z.insert(z.end(), raw.begin() + static_cast<std::ptrdiff_t>(at),
                     raw.begin() + static_cast<std::ptrdiff_t>(at + n));
            at += n;
            if (last)
                break;
        }
        std::uint32_t a = 1, b = 0;
        for (const std::uint8_t v : raw) {
            a = (a + v) % 65521;
            b = (b + a) % 65521;
        }
        const std::uint32_t adler = (b << 16) | a;
        for (int shift = 24; shift >= 0; shift -= 8)
            z.push_back(static_cast<std::uint8_t>(adler >> shift));

        std::ofstream out(path, std::ios::binary);
        const auto put32 = [&](std::uint32_t v) {
            for (int shift = 24; shift >= 0; shift -= 8)
                out.put(static_cast<char>((v >> shift) & 0xff));
        };
        const auto chunk = [&](const char* type, const std::vector<std::uint8_t>& data) {
            put32(static_cast<std::uint32_t>(data.size()));
            std::uint32_t crc = 0xffffffffu;
            const auto feed = [&](std::uint8_t v) {
                crc ^= v;
                for (int k = 0; k < 8; ++k)
                    crc = (crc >> 1) ^ (0xedb88320u & (0u - (crc & 1u)));
            };
            for (int i = 0; i < 4; ++i) {
                out.put(type[i]);
                feed(static_cast<std::uint8_t>(type[i]));
            }
            out.write(reinterpret_cast<const char*>(data.data()), static_cast<std::streamsize>(data.size()));
            for (const std::uint8_t v : data)
                feed(v);
            put32(crc ^ 0xffffffffu);
        };
        out.write("\x89PNG\r\n\x1a\n", 8);
        std::vector<std::uint8_t> header;
        for (const std::uint32_t v : {static_cast<std::uint32_t>(width), static_cast<std::uint32_t>(height)})
            for (int shift = 24; shift >= 0; shift -= 8)
                header.push_back(static_cast<std::uint8_t>(v >> shift));
        header.insert(header.end(), {8, 2, 0, 0, 0});
        chunk("IHDR", header);
        chunk("IDAT", z);
        chunk("IEND", {});
        return static_cast<bool>(out);
    }
};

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
                   folder.c_str(), "-nolisten", "tcp", "-noreset", static_cast<char*>(nullptr));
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
    Display(const Display&) = delete;
    Display& operator=(const Display&) = delete;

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
        const Layout layout = Read();
        if (!layout.valid || x < 0 || y < 0 || x >= layout.width || y >= layout.height)
            return {-1, -1, -1};
        return Decode(layout, x, y);
    }

    // The whole screen as it is now.
    Frame Grab() const
    {
        Frame frame;
        const Layout layout = Read();
        if (!layout.valid)
            return frame;
        frame.width = layout.width;
        frame.height = layout.height;
        frame.rgb.resize(static_cast<std::size_t>(frame.width) * frame.height * 3);
        std::size_t at = 0;
        for (int y = 0; y < frame.height; ++y)
            for (int x = 0; x < frame.width; ++x) {
                const Rgb c = Decode(layout, x, y);
                for (const int v : c)
                    frame.rgb[at++] = static_cast<std::uint8_t>(std::max(0, v));
            }
        return frame;
    }

private:
    struct Layout {
        bool valid = false;
        int width = 0, height = 0;
        std::size_t first = 0, bytesPerLine = 0;
        std::uint32_t byteOrder = 0;
        // Each channel's mask moved down to bit 0, and how far: worked out
        // once per read, not for every pixel of a grab.
        std::array<std::uint32_t, 3> masks{};
        std::array<int, 3> shifts{};
    };

    std::uint32_t Field(int i) const
    {
        const unsigned char* p = screen + static_cast<std::size_t>(i) * 4;
        return (std::uint32_t{p[0]} << 24) | (std::uint32_t{p[1]} << 16) | (std::uint32_t{p[2]} << 8) | p[3];
    }

    Layout Read() const
    {
        Layout layout;
        if (!MapScreen())
            return layout;
        const std::uint32_t headerSize = Field(0), width = Field(4), height = Field(5), bitsPerPixel = Field(11),
                            bytesPerLine = Field(12), colours = Field(19);
        layout.first = headerSize + std::size_t{colours} * 12;
        if (bitsPerPixel != 32 || layout.first + std::size_t{bytesPerLine} * height > screenSize)
            return layout;
        layout.valid = true;
        layout.width = static_cast<int>(width);
        layout.height = static_cast<int>(height);
        layout.bytesPerLine = bytesPerLine;
        layout.byteOrder = Field(7);
        layout.masks = {Field(14), Field(15), Field(16)};
        for (std::size_t i = 0; i < 3; ++i)
            while (layout.masks[i] != 0 && (layout.masks[i] & 1u) == 0) {
                layout.masks[i] >>= 1;
                ++layout.shifts[i];
            }
        return layout;
    }

    Rgb Decode(const Layout& layout, int x, int y) const
    {
        const unsigned char* p =
            screen + layout.first + static_cast<std::size_t>(y) * layout.bytesPerLine + static_cast<std::size_t>(x) * 4;
        const std::uint32_t value = layout.byteOrder == 0
                                        ? (std::uint32_t{p[3]} << 24) | (std::uint32_t{p[2]} << 16) | (p[1] << 8) | p[0]
                                        : (std::uint32_t{p[0]} << 24) | (std::uint32_t{p[1]} << 16) | (p[2] << 8) | p[3];
        Rgb c{};
        for (std::size_t i = 0; i < 3; ++i)
            if (const std::uint32_t mask = layout.masks[i])
                c[i] = static_cast<int>(((value >> layout.shifts[i]) & mask) * 255 / mask);
        return c;
    }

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
inline constexpr Point kOverWorld{-460.0f, -230.0f};
inline constexpr Point kQuit{460.0f, -230.0f};
inline constexpr Point kYes{115.0f, -5.0f};
inline constexpr Point kNo{-115.0f, -5.0f};
inline constexpr Point kLoading{LoadingScreen::kPictureX, LoadingScreen::kPictureY};
inline const std::array<Point, 5> kMenuButtons = {kOverWorld, Point{-230.0f, -230.0f}, Point{0.0f, -230.0f},
                                                  Point{230.0f, -230.0f}, kQuit};
inline const char* const kMenuPictures[] = {
    "Resources\\UI\\Main Menu\\Play.png", "Resources\\UI\\Main Menu\\Options.png",
    "Resources\\UI\\Main Menu\\HowToPlay.png", "Resources\\UI\\Main Menu\\Credits.png",
    "Resources\\UI\\Main Menu\\Quit.png"};

// The scene manager's line for each accepted scene change.
inline constexpr const char* kSceneLine = "Chanage scene : ";

// How the program is started: from its own folder unless another is given,
// with its seeds fixed (so that a run repeats its dice) unless told otherwise.
struct ProgramStart {
    std::string folder;
    std::optional<std::uint32_t> seed = 1;
    // When not empty: the seed variable's text instead of `seed`.
    std::string seedText{};
    // When not empty: the program to start instead of the one built beside
    // the tests (a copy in a folder of its own).
    std::string program{};
};

// The program on a display, with the pointer and keyboard of that display.
class Program {
public:
    // How long a button or key is held: a game that reads the state once a
    // step must see it down in at least one step, even when instrumented.
    static constexpr auto kHold = 100ms;
    // A slower program draws fewer frames a second: the one driving it holds
    // its buttons and keys longer (never less than kHold), so that each press
    // still spans a frame of its own.
    void SetHold(std::chrono::milliseconds held) { hold = std::max(held, std::chrono::milliseconds(kHold)); }
    std::chrono::milliseconds Hold() const { return hold; }

    explicit Program(const Display& display_, const ProgramStart& start = {}) : display(display_)
    {
        char logTemplate[] = "/tmp/tessaril_program_XXXXXX";
        const int fd = mkstemp(logTemplate);
        if (fd >= 0)
            close(fd);
        log = logTemplate;
        const std::string program = start.program.empty() ? platform::ExecutableFolder() + "/Tessaril" : start.program;
        process = fork();
        if (process == 0) {
            prctl(PR_SET_PDEATHSIG, SIGKILL);
            // A test started in the background of a script inherits an ignored
            // interrupt, which SDL then leaves ignored: the program would not
            // end when Interrupt asks it to.
            signal(SIGINT, SIG_DFL);
            setenv("DISPLAY", display.Name().c_str(), 1);
            setenv("SDL_AUDIODRIVER", "dummy", 0);
            if (!start.seedText.empty())
                setenv(KV::kRunSeedVariable, start.seedText.c_str(), 1);
            else if (start.seed)
                setenv(KV::kRunSeedVariable, std::to_string(*start.seed).c_str(), 1);
            else
                unsetenv(KV::kRunSeedVariable);
            const std::string folder = start.folder.empty() ? platform::ExecutableFolder() : start.folder;
            if (chdir(folder.c_str()) != 0 || !freopen(log.c_str(), "w", stdout))
                _exit(126);
            execl(program.c_str(), "Tessaril", static_cast<char*>(nullptr));
            _exit(127);
        }
    }
    Program(const Program&) = delete;
    Program& operator=(const Program&) = delete;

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
    int Left() const { return left; }
    int Top() const { return top; }
    int Width() const { return width; }
    int Height() const { return height; }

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

    // A quick click (xdotool's own), then the pointer leaves, so that the
    // game's cursor covers no button we look at.
    bool Click(Point at) const
    {
        const auto [x, y] = ScreenOf(at);
        return RunTool(display.Name(), {"xdotool", "mousemove", std::to_string(x), std::to_string(y), "click", "1",
                                        "mousemove", std::to_string(left + 2), std::to_string(top + 2)})
            .has_value();
    }
    // A click held for the hold at a screen pixel; the pointer stays there.
    bool HeldClickAt(int x, int y, int button = 1) const
    {
        return Xdo({"mousemove", std::to_string(x), std::to_string(y), "mousedown", std::to_string(button)}) &&
               Pause() && Xdo({"mouseup", std::to_string(button)});
    }
    // The left button held down for a given time at a screen pixel (a player
    // who keeps it down a while); the pointer stays there.
    bool LongPressAt(int x, int y, std::chrono::milliseconds held) const
    {
        if (!Xdo({"mousemove", std::to_string(x), std::to_string(y), "mousedown", "1"}))
            return false;
        std::this_thread::sleep_for(held);
        return Xdo({"mouseup", "1"});
    }
    bool HeldClick(Point at) const
    {
        const auto [x, y] = ScreenOf(at);
        return HeldClickAt(x, y);
    }
    // Presses a button (1 left, 2 middle) at one screen pixel, moves to
    // another in steps holding it, and lets go there.
    bool DragAt(int fromX, int fromY, int toX, int toY, int button = 1, int steps = 1) const
    {
        const std::string which = std::to_string(button);
        if (!Xdo({"mousemove", std::to_string(fromX), std::to_string(fromY), "mousedown", which}) || !Pause())
            return false;
        for (int i = 1; i <= steps; ++i) {
            const int x = fromX + (toX - fromX) * i / steps, y = fromY + (toY - fromY) * i / steps;
            if (!Xdo({"mousemove", std::to_string(x), std::to_string(y)}) || !Pause())
                return false;
        }
        return Xdo({"mouseup", which}) && Pause();
    }
    bool MovePointerTo(int x, int y) const { return Xdo({"mousemove", std::to_string(x), std::to_string(y)}); }
    // A key (an X keysym name such as "KP_2" or "Escape") held for the hold.
    bool Key(const std::string& keysym) const
    {
        return Xdo({"keydown", keysym}) && Pause() && Xdo({"keyup", keysym});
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
    // Ends it at once, as a crash or `kill -9` would: nothing of it runs again.
    void Kill()
    {
        if (process > 0 && !status) {
            kill(process, SIGKILL);
            int s = 0;
            if (waitpid(process, &s, 0) == process)
                status = s;
        }
    }

    std::string Output() const
    {
        std::ifstream in(log);
        return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    }
    // The accepted scene changes so far, in order.
    std::vector<std::string> Scenes() const
    {
        std::vector<std::string> scenes;
        std::istringstream lines(Output());
        for (std::string line; std::getline(lines, line);)
            if (line.rfind(kSceneLine, 0) == 0)
                scenes.push_back(line.substr(std::string(kSceneLine).size()));
        return scenes;
    }
    std::string CurrentScene() const
    {
        const std::vector<std::string> scenes = Scenes();
        return scenes.empty() ? std::string() : scenes.back();
    }
    // Whether the scene shown now is the one whose path ends with the name.
    bool InScene(const std::string& name) const
    {
        const std::string current = CurrentScene();
        return current.size() >= name.size() && current.compare(current.size() - name.size(), name.size(), name) == 0;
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

    const Display& Screen() const { return display; }

    // What the process is doing, for a failure's report: the state of each
    // of its threads (R running, S sleeping, D in the disk, T stopped) with
    // where the kernel has it wait, and the CPU seconds it used over `span`.
    // A screen that stays the same is thus told apart: a program stopped,
    // hung on a lock or asleep uses no CPU; one that runs its loop uses some.
    std::string ProcessReport(std::chrono::milliseconds span) const
    {
        const std::string folder = "/proc/" + std::to_string(process);
        const auto read = [](const std::string& path) {
            std::ifstream in(path);
            std::string text;
            std::getline(in, text);
            return text;
        };
        // Fields after the name in parentheses: state first, CPU ticks 12th and 13th.
        const auto fields = [](const std::string& stat) {
            std::vector<std::string> after;
            std::istringstream rest(stat.substr(stat.rfind(')') + 1));
            for (std::string field; rest >> field;)
                after.push_back(field);
            return after;
        };
        const auto ticks = [&] {
            const std::vector<std::string> f = fields(read(folder + "/stat"));
            return f.size() > 12 ? std::stol(f[11]) + std::stol(f[12]) : -1L;
        };
        const long before = ticks();
        std::this_thread::sleep_for(span);
        const long after = ticks();
        if (before < 0 || after < 0)
            return "no such process";
        std::ostringstream report;
        report << (after - before) / static_cast<double>(sysconf(_SC_CLK_TCK)) << " s of CPU in "
               << std::chrono::duration<double>(span).count() << " s; threads:";
        std::error_code error;
        for (const auto& task : std::filesystem::directory_iterator(folder + "/task", error)) {
            const std::string path = task.path().string();
            const std::vector<std::string> f = fields(read(path + "/stat"));
            report << " " << read(path + "/comm") << " " << (f.empty() ? "?" : f[0]) << " " << read(path + "/wchan")
                   << ";";
        }
        return report.str();
    }

private:
    bool Xdo(std::vector<std::string> args) const
    {
        args.insert(args.begin(), "xdotool");
        return RunTool(display.Name(), args).has_value();
    }
    bool Pause() const
    {
        std::this_thread::sleep_for(hold);
        return true;
    }

    const Display& display;
    std::string log;
    pid_t process = -1;
    std::optional<int> status;
    int left = 0, top = 0, width = 0, height = 0;
    std::chrono::milliseconds hold = kHold;
};

// Whether a frame shows a picture drawn over the view rectangle of the given
// centre and size (view units): most points of a grid over it show the
// picture's colour there (lettering or a sprite may cover the rest). The
// picture is decoded once: a look may ask at many places.
inline bool ShowsPicture(const Program& program, const Frame& frame, const std::string& picturePath, Point centre,
                         Point size, int margin = 30)
{
    static std::map<std::string, std::optional<KV::TextureImage>> decoded;
    auto known = decoded.find(picturePath);
    if (known == decoded.end())
        known = decoded.emplace(picturePath, DecodePicture(picturePath)).first;
    const std::optional<KV::TextureImage>& picture = known->second;
    if (!picture)
        return false;
    int matching = 0, all = 0;
    for (int j = 1; j < 6; ++j)
        for (int i = 1; i < 8; ++i) {
            const int px = static_cast<int>(picture->width) * i / 8;
            const int py = static_cast<int>(picture->height) * j / 6;
            const std::size_t at = (static_cast<std::size_t>(py) * picture->width + px) * 4;
            if (picture->pixels[at + 3] < 250)
                continue; // the view's own colour shows through
            const Rgb expected{picture->pixels[at], picture->pixels[at + 1], picture->pixels[at + 2]};
            const auto [sx, sy] = program.ScreenOf({centre.x + size.x * (static_cast<float>(i) / 8.0f - 0.5f),
                                                    centre.y - size.y * (static_cast<float>(j) / 6.0f - 0.5f)});
            ++all;
            matching += Near(frame.At(sx, sy), expected, margin) ? 1 : 0;
        }
    return all > 0 && matching * 10 >= all * 6;
}

// A display of its own and the program started on it, for a test fixture.
// The program is interrupted, as a terminal's Ctrl+C would, when the test is
// over; a program that has already ended is left alone.
class ProgramTest : public testing::Test {
protected:
    // Starts the display and the program; a fatal failure when either cannot
    // be started (SetUp's caller then skips the test).
    void StartOnOwnDisplay(const ProgramStart& start = {})
    {
        ASSERT_TRUE(RunTool(":0", {"sh", "-c", "command -v Xvfb && command -v xdotool"}))
            << "Xvfb and xdotool are needed (scripts/install-deps.sh installs them)";
        display.emplace();
        ASSERT_TRUE(display->IsUp()) << "no display server could be started";
        program.emplace(*display, start);
    }
    // The same, then waits until the main menu shows all its buttons.
    void StartAtMainMenu(const ProgramStart& start = {})
    {
        ASSERT_NO_FATAL_FAILURE(StartOnOwnDisplay(start));
        ASSERT_TRUE(WaitFor(120s, [&] { return !program->Running() || program->ShowsMainMenu(); }) &&
                    program->Running())
            << "the main menu never showed; output:\n"
            << program->Output();
    }

    void SetUp() override { StartAtMainMenu(); }
    void TearDown() override
    {
        if (program && program->Running()) {
            program->Interrupt();
            program->WaitForEnd(60s);
        }
    }

    std::optional<Display> display;
    std::optional<Program> program;
};

} // namespace programdriver
