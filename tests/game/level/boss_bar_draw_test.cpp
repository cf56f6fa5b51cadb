// The boss bar as drawn: its slight tilt about x still shows it over its frame
// at full width, and at half health the frame shows beside it.
#include "LevelEntry.h"

#include "game/events/OnBossStart.h"
#include "game/level/SpawnerSystem.h"

#include "kv/board/Stats.h"
#include "kv/render/ImageReaders.h"

#include "platform/Files.h"

#include <GL/glew.h>
#include <gtest/gtest.h>

#include <array>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

using namespace KV;
using namespace KV::COMPONENT;
using namespace leveltest;

namespace {

using Rgb = std::array<int, 3>;

Rgb PictureCentre(const std::string& relativePath)
{
    std::ifstream in(platform::ExecutableFolder() + "/" + relativePath, std::ios::binary);
    const std::vector<std::uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    std::string error;
    const auto image = DecodeImage(bytes, error);
    if (!image || image->format != TexelFormat::Rgba8)
        return {-1, -1, -1};
    const std::size_t at = (static_cast<std::size_t>(image->height / 2) * image->width + image->width / 2) * 4;
    return {image->pixels[at], image->pixels[at + 1], image->pixels[at + 2]};
}

bool Near(const Rgb& a, const Rgb& b)
{
    for (int i = 0; i < 3; ++i)
        if (std::abs(a[i] - b[i]) > 16)
            return false;
    return true;
}

// The drawn colour at a world point of the camera at the origin (1920 x 1080).
Rgb PixelAt(float x, float y)
{
    GLint viewport[4] = {};
    glGetIntegerv(GL_VIEWPORT, viewport);
    const int px = viewport[0] + static_cast<int>((x / 1920.0f + 0.5f) * static_cast<float>(viewport[2]));
    const int py = viewport[1] + static_cast<int>((y / 1080.0f + 0.5f) * static_cast<float>(viewport[3]));
    unsigned char rgba[4] = {};
    glReadPixels(px, py, 1, 1, GL_RGBA, GL_UNSIGNED_BYTE, rgba);
    return {rgba[0], rgba[1], rgba[2]};
}

TEST(BossBarDraw, TheTiltedBarShowsOverItsFrameAndShrinksToItsHealth)
{
    const Rgb frame = PictureCentre("Resources/Textures/HUD/BossHealthBack.png");
    ASSERT_NE(frame[0], -1);

    LevelGame game;
    ASSERT_TRUE(game.HasContext());
    testing::internal::CaptureStdout();
    game.Start(3);
    game.EnterPastTheCard(kLevel1);
    WorldCore& world = game.GetWorld();
    EntityManager& entities = *world.GetSystem<EntityManager>();
    const Entity healer = world.GetSystem<SpawnerSystem>()->SpawnHealer(0.0f, 0.0f, 20, 4);
    world.GetSystem<EventManager>()->Publish(EventManager::New<OnBossStart>());
    game.Step(2);
    game.GetWorld().Draw();
    const Rgb full = PixelAt(700.0f, 510.0f);

    Stats stats = entities.GetComponent<Stats>(healer);
    stats.CurrentHealth = stats.BaseHealth * 0.5f;
    entities.SetComponent(healer, stats);
    game.Step(2);
    game.GetWorld().Draw();
    const Rgb half = PixelAt(700.0f, 510.0f);
    const Rgb halfInside = PixelAt(200.0f, 510.0f);
    // The frame as drawn: the bar shrinks to the middle, leaving both ends. The
    // frame lets a little of the battlefield behind it through.
    const Rgb frameShown = PixelAt(-700.0f, 510.0f);
    testing::internal::GetCapturedStdout();

    // The bar covers the frame at full width; at half width the frame shows
    // where the bar ended, while the bar still covers the frame nearer its centre.
    EXPECT_TRUE(Near(frameShown, frame) || frameShown[0] < 80) << frameShown[0] << " " << frameShown[1] << " " << frameShown[2];
    EXPECT_FALSE(Near(full, frameShown)) << full[0] << " " << full[1] << " " << full[2];
    EXPECT_TRUE(Near(half, frameShown)) << half[0] << " " << half[1] << " " << half[2];
    EXPECT_TRUE(Near(halfInside, full)) << halfInside[0] << " " << halfInside[1] << " " << halfInside[2];
}

} // namespace
