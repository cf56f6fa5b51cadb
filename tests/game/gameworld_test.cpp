// The whole program: GameWorld starts, shows the logo, loads the main menu,
// draws it every pass and ends cleanly when its window is closed.
#include "game/GameWorld.h"

#include "kv/app/World.h"
#include "kv/render/ImageReaders.h"

#include "platform/Files.h"
#include "platform/MessageIds.h"
#include "platform/Messages.h"

#include <GL/glew.h>
#include <gtest/gtest.h>

#include <array>
#include <csignal>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

namespace {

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
    void OnPostRender() override
    {
        // One message per pass: the frames go on until the close is taken.
        if (++result->passes != kPassesBeforeClose)
            return;
        GLint viewport[4] = {};
        glGetIntegerv(GL_VIEWPORT, viewport);
        result->width = viewport[2];
        result->height = viewport[3];
        glReadPixels(viewport[0] + viewport[2] / 2, viewport[1] + viewport[3] / 2, 1, 1, GL_RGBA, GL_UNSIGNED_BYTE,
                     result->centre.data());
        platform::PostMessage(window, platform::WM_DESTROY, 0, 0);
    }
    static constexpr int kPassesBeforeClose = 10;

private:
    FrameResult* result;
    platform::WindowHandle window;
};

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

std::array<unsigned char, 4> PictureCentre(const std::string& relativePath)
{
    std::ifstream in(platform::ExecutableFolder() + "/" + platform::NativePath(relativePath), std::ios::binary);
    const std::vector<std::uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    std::string error;
    const auto image = KV::DecodeImage(bytes, error);
    if (!image || image->format != KV::TexelFormat::Rgba8)
        return {};
    const std::size_t at = (static_cast<std::size_t>(image->height / 2) * image->width + image->width / 2) * 4;
    return {image->pixels[at], image->pixels[at + 1], image->pixels[at + 2], image->pixels[at + 3]};
}

TEST(GameWorld, DrawsTheMainMenuUntilTheWindowCloses)
{
    FrameResult result;
    int exitCode = -1;
    {
        ProbedGame game(&result);
        ASSERT_TRUE(game.HasContext());
        exitCode = game.Run();
    }
    EXPECT_EQ(exitCode, 0);
    ASSERT_GE(result.passes, FrameProbe::kPassesBeforeClose);

    // The centre of the window shows the centre of the main-menu background.
    const auto expected = PictureCentre("Resources\\Textures\\Background\\MainMenuBackground.png");
    ASSERT_NE(expected[3], 0) << "the background picture is missing";
    for (int channel = 0; channel < 3; ++channel)
        EXPECT_NEAR(result.centre[channel], expected[channel], 12) << "channel " << channel;
}

// The real program, started as players start it: it keeps running until the
// window is closed (an interrupt closes it the same way) and exits with 0.
TEST(GameWorld, ProgramExitsCleanlyWhenClosed)
{
    const std::string program = platform::ExecutableFolder() + "/Tessaril";
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0)
    {
        if (chdir(platform::ExecutableFolder().c_str()) != 0)
            _exit(126);
        execl(program.c_str(), "Tessaril", static_cast<char*>(nullptr));
        _exit(127);
    }
    // Long enough to reach the main loop even under the sanitizers.
    std::this_thread::sleep_for(std::chrono::seconds(4));
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, WNOHANG), 0) << "the program ended on its own";
    kill(child, SIGINT);
    ASSERT_EQ(waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFEXITED(status)) << "ended by signal " << (WIFSIGNALED(status) ? WTERMSIG(status) : 0);
    EXPECT_EQ(WEXITSTATUS(status), 0);
}

} // namespace
