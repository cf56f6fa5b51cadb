/*
 * Checks a KV::GLContext bound to a real KV::Window. The fixture makes message boxes print to
 * standard output, where tests capture them, sizes the window to 640 by 480, and gives its handle
 * to the context before any Create. Tests cover an OpenGL 3.3 core context that clears colour and
 * depth, failure without a usable window, repeated Destroy and re-creation, window centring, and
 * following the drawable size.
 */
#include "kv/app/GLContext.h"
#include "kv/app/Window.h"

#include "platform/MessageBox.h"
#include "platform/Window.h"

#include <GL/glew.h>
#include <gtest/gtest.h>

#include <array>

namespace {

// Reads one RGBA pixel from the current context's read buffer; y counts up from the bottom, as in
// OpenGL.
std::array<unsigned char, 4> PixelAt(int x, int y)
{
    std::array<unsigned char, 4> pixel{};
    glReadPixels(x, y, 1, 1, GL_RGBA, GL_UNSIGNED_BYTE, pixel.data());
    return pixel;
}

class Context : public ::testing::Test {
protected:
    void SetUp() override
    {
        platform::SetMessageBoxPrintsOnly(true);
        window.Resize(640, 480);
        context.SetHandle(window.GetHandle());
    }

    KV::Window window;
    KV::GLContext context;
};

} // namespace

TEST_F(Context, IsA33CoreContextThatClearsColourAndDepth)
{
    ASSERT_TRUE(context.Create());
    ASSERT_TRUE(context.IsCreated());
    GLint major = 0, minor = 0, profile = 0;
    glGetIntegerv(GL_MAJOR_VERSION, &major);
    glGetIntegerv(GL_MINOR_VERSION, &minor);
    glGetIntegerv(GL_CONTEXT_PROFILE_MASK, &profile);
    // Folding the version into one number, 3.3 gives 33 and 4.1 gives 41, so any version from 3.3
    // upward passes.
    EXPECT_GE(major * 10 + minor, 33);
    EXPECT_TRUE(profile & GL_CONTEXT_CORE_PROFILE_BIT);

    const int width = context.GetClientWidth();
    const int height = context.GetClientHeight();
    EXPECT_EQ(width, window.GetClientWidth());
    EXPECT_EQ(height, window.GetClientHeight());
    context.SetViewport(0, 0, width, height);
    GLint viewport[4] = {};
    glGetIntegerv(GL_VIEWPORT, viewport);
    EXPECT_EQ(viewport[2], width);
    EXPECT_EQ(viewport[3], height);

    // 0.25, 0.5 and 0.75 times 255 give 63.75, 127.5 and 191.25; the tolerance of 1 accepts 64,
    // 128 and 191 whichever way the driver rounds.
    context.Clear(0.25f, 0.5f, 0.75f);
    for (auto [x, y] : {std::pair{0, 0}, std::pair{width / 2, height / 2}, std::pair{width - 1, height - 1}}) {
        const auto pixel = PixelAt(x, y);
        EXPECT_NEAR(pixel[0], 64, 1);
        EXPECT_NEAR(pixel[1], 128, 1);
        EXPECT_NEAR(pixel[2], 191, 1);
    }
    float depth = 0.0f;
    glReadPixels(width / 2, height / 2, 1, 1, GL_DEPTH_COMPONENT, GL_FLOAT, &depth);
    // Clear also resets depth to the far value of 1.
    EXPECT_FLOAT_EQ(depth, 1.0f);

    context.SwapBuffers();
    // After a swap, the back buffer's contents are not defined, so a fresh clear must still take
    // effect.
    context.Clear(1.0f, 0.0f, 0.0f);
    EXPECT_EQ(PixelAt(1, 1)[0], 255);
    EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
}

TEST_F(Context, WithoutAWindowFailsWithItsMessageAndIsNeverUsed)
{
    ASSERT_TRUE(context.Create());
    context.Clear(0.0f, 1.0f, 0.0f);

    // This context never gets a window handle, so Create has no window to choose a pixel format
    // for.
    KV::GLContext broken;
    ::testing::internal::CaptureStdout();
    EXPECT_FALSE(broken.Create());
    EXPECT_EQ(::testing::internal::GetCapturedStdout(), "Wrong Pixel Format!: Error\n");
    EXPECT_FALSE(broken.IsCreated());

    // Drawing through the failed context does nothing, and the working one
    // stays current with its picture untouched.
    broken.SetViewport(0, 0, 1, 1);
    broken.Clear(1.0f, 0.0f, 0.0f);
    broken.SwapBuffers();
    // The pixel still shows the working context's green, so none of the failed context's calls
    // reached the current context.
    const auto pixel = PixelAt(10, 10);
    EXPECT_EQ(pixel[0], 0);
    EXPECT_EQ(pixel[1], 255);

    // A window that is gone has no pixel format either.
    std::int32_t x = 0;
    {
        // The window is destroyed at the end of this block while its handle stays in broken. A
        // width above 0 shows that it really existed first.
        KV::Window gone;
        broken.SetHandle(gone.GetHandle());
        x = gone.GetClientWidth();
    }
    EXPECT_GT(x, 0);
    ::testing::internal::CaptureStdout();
    EXPECT_FALSE(broken.Create());
    EXPECT_EQ(::testing::internal::GetCapturedStdout(), "Wrong Pixel Format!: Error\n");
}

TEST_F(Context, DestroyTwiceDeletesOnceAndTheContextCanBeMadeAgain)
{
    ASSERT_TRUE(context.Create());
    context.Destroy();
    EXPECT_FALSE(context.IsCreated());
    context.Destroy();
    EXPECT_FALSE(context.IsCreated());
    context.Clear(1.0f, 1.0f, 1.0f); // no context: nothing happens

    ASSERT_TRUE(context.Create());
    context.SetViewport(0, 0, context.GetClientWidth(), context.GetClientHeight());
    context.Clear(0.0f, 0.0f, 1.0f);
    EXPECT_EQ(PixelAt(3, 3)[2], 255);
}

TEST_F(Context, CenterWindowPlacesTheCornerFromTheSizeGivenAndLeavesOnePixelLess)
{
    // The corner comes from the size passed: half of 1280 by 720 is 640 by 360 off the screen
    // centre, and the client area ends up at 1279 by 719.
    context.CenterWindow(1280, 720);
    platform::Rect outer;
    ASSERT_TRUE(platform::GetWindowRect(window.GetHandle(), outer));
    EXPECT_EQ(outer.left, platform::GetScreenWidth() / 2 - 640);
    EXPECT_EQ(outer.top, platform::GetScreenHeight() / 2 - 360);
    EXPECT_EQ(context.GetClientWidth(), 1279);
    EXPECT_EQ(context.GetClientHeight(), 719);
}

// A new context's buffers have the window's size: the first frames follow it
// without a black frame presented first (only a size the window takes later
// needs one to reach the driver).
TEST_F(Context, FollowsTheDrawableSizeFromCreationWithoutABlackFrame)
{
    ASSERT_TRUE(context.Create());
    std::int32_t width = 0, height = 0;
    for (const auto& [red, blue] : {std::pair{1.0f, 0.0f}, std::pair{0.0f, 1.0f}}) {
        context.Clear(red, 0.0f, blue);
        // Each pass clears to a different colour and then reads the size. A black clear inside
        // FollowDrawableSize would show as 0 in both channels checked.
        context.FollowDrawableSize(width, height);
        EXPECT_EQ(width, window.GetClientWidth());
        EXPECT_EQ(height, window.GetClientHeight());
        const auto pixel = PixelAt(1, 1);
        EXPECT_EQ(pixel[0], red > 0.0f ? 255 : 0) << "the back buffer was cleared for a black frame";
        EXPECT_EQ(pixel[2], blue > 0.0f ? 255 : 0);
    }
}
