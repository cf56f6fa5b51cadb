// The program as a person meets it, on its own display with the default
// config.ini ("Fullscreen": false): the game's cursor, and not the system's,
// stands at the pointer from the first frame, before the pointer moves; the
// game starts in full screen whatever the file says, and the options'
// full-screen box is ticked; the overworld keeps its nodes and
// its Main Menu button on every frame after a node is clicked until the level
// covers it. With TESSARIL_LOOK_FRAMES naming a folder, the screens on the way
// (the options, the overworld after the click, the tutorial's first page, the
// hover tip and the information box of its card) are kept there as PNG files.
#include "ProgramDriver.h"

#include "game/cards/CardDockSystem.h"
#include "game/cards/ToolTipSystem.h"
#include "game/level/TutorialSystem.h"
#include "game/menus/OverworldSystem.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <iostream>
#include <optional>
#include <string>

namespace {

using namespace programdriver;
using namespace std::chrono_literals;

constexpr Point kOptions{-230.0f, -230.0f};
constexpr Point kFullScreenBox{240.0f, -350.0f};
constexpr Point kOptionsBack{-700.0f, 400.0f};
constexpr Point kOverworldMenu{-800.0f, 380.0f};
constexpr Point kBackground{0.0f, 300.0f}; // a point of the overworld's picture clear of nodes

// Where the pointer rests while the program starts, in screen pixels: a new
// display puts it in the middle of its screen (and the server starts afresh
// when its last client goes, so it cannot be placed before the program).
constexpr int kRestX = 640;
constexpr int kRestY = 360;

Point NodePoint(const char* name)
{
    for (const OverworldSystem::Node& node : OverworldSystem::kNodes)
        if (std::string(node.name) == name)
            return {node.x, node.y};
    return {0.0f, 0.0f};
}

void KeepFrame(const std::string& name, const Frame& frame)
{
    const char* folder = std::getenv("TESSARIL_LOOK_FRAMES");
    if (folder && *folder && frame.SavePng(std::string(folder) + "/" + name + ".png"))
        std::cout << "  frame " << folder << "/" << name << ".png" << std::endl;
}

// Pixels that differ between two frames in the square of `half` around (x, y).
int Differing(const Frame& a, const Frame& b, int x, int y, int half)
{
    int n = 0;
    for (int dy = -half; dy <= half; ++dy)
        for (int dx = -half; dx <= half; ++dx)
            n += Near(a.At(x + dx, y + dy), b.At(x + dx, y + dy), 24) ? 0 : 1;
    return n;
}

using Look = ProgramTest;

TEST_F(Look, CursorAtThePointerFullScreenBoxAsTheWindowAndTheOverworldWholeUntilTheLevelCoversIt)
{
    // The cursor is drawn where the pointer rests: the square around it
    // changes once the pointer goes elsewhere.
    std::this_thread::sleep_for(1s);
    const Frame resting = display->Grab();
    ASSERT_TRUE(program->MovePointerTo(program->Left() + 2, program->Top() + program->Height() - 3));
    // A loaded machine may take a while to draw the pointer's new place.
    Frame moved;
    WaitFor(60s, [&] {
        moved = display->Grab();
        return Differing(resting, moved, kRestX + 8, kRestY + 8, 10) > 40;
    });
    KeepFrame("menu-cursor-resting", resting);
    EXPECT_GT(Differing(resting, moved, kRestX + 8, kRestY + 8, 10), 40)
        << "no cursor at the resting pointer before it moved";
    // It is the game's own cursor, told by its warm cream and gold: the
    // system's arrow, black with a grey-white rim, would be drawn over it by
    // the X server.
    int warm = 0;
    for (int y = kRestY; y < kRestY + 24; ++y)
        for (int x = kRestX; x < kRestX + 20; ++x) {
            const Rgb c = resting.At(x, y);
            warm += c[0] >= 200 && c[1] >= 150 && c[0] - c[2] >= 25 ? 1 : 0;
        }
    EXPECT_GE(warm, 10) << "the game's cursor is hidden under the system's";

    // Started in full screen (config.ini's "Fullscreen": false only gives the
    // windowed mode), the options show the full-screen box ticked.
    const Rgb empty = PictureCentre("Resources\\UI\\FullscreenCheckbox.png");
    const Rgb ticked = PictureCentre("Resources\\UI\\FullscreenTick.png");
    ASSERT_TRUE(program->Click(kOptions));
    ASSERT_TRUE(WaitFor(60s, [&] { return program->Shows(kFullScreenBox, empty, 16) ||
                                          program->Shows(kFullScreenBox, ticked, 16); }))
        << "the options never showed";
    std::this_thread::sleep_for(500ms);
    KeepFrame("options", display->Grab());
    EXPECT_TRUE(program->Shows(kFullScreenBox, ticked, 16)) << "empty in full screen";

    // Back to the main menu, on to the overworld.
    ASSERT_TRUE(program->Click(kOptionsBack));
    ASSERT_TRUE(WaitFor(60s, [&] { return program->ShowsMainMenu(); })) << "no way back from the options";
    const Rgb node = PictureCentre(OverworldSystem::kNodeTexture);
    const Rgb menuButton = PictureCentre("Resources\\UI\\MenuButton.png");
    const Point tutorialNode = NodePoint("Tutorial");
    const Rgb loading = PictureCentre(LoadingScreen::kPicture);
    bool loadingKept = false;
    ASSERT_TRUE(program->Click(kOverWorld));
    ASSERT_TRUE(WaitFor(
        90s,
        [&] {
            if (!loadingKept && program->Shows(kLoading, loading, 12)) {
                KeepFrame("loading", display->Grab());
                loadingKept = true;
            }
            return program->Shows(tutorialNode, node, 16) && program->Shows(kOverworldMenu, menuButton, 32);
        },
        1ms))
        << "the overworld never showed whole";
    std::this_thread::sleep_for(500ms);

    // Every frame that still shows the map shows its node and its button.
    const auto shows = [&](const Frame& frame, Point p, const Rgb& colour, int margin) {
        const auto [x, y] = program->ScreenOf(p);
        for (int dy = -3; dy <= 3; ++dy)
            for (int dx = -3; dx <= 3; ++dx)
                if (Near(frame.At(x + dx, y + dy), colour, margin))
                    return true;
        return false;
    };
    const Rgb map = [&] {
        const auto [x, y] = program->ScreenOf(kBackground);
        return display->Grab().At(x, y);
    }();
    ASSERT_TRUE(program->Click(tutorialNode));
    // A grab may catch the screen half drawn (the old frame above, the new
    // one below): a frame counts as broken when the next grab is broken too.
    int frames = 0, broken = 0;
    bool kept = false, lastBroken = false;
    const bool entered = WaitFor(
        90s,
        [&] {
            const Frame frame = display->Grab();
            ++frames;
            const auto at = [&](Point p) {
                const auto [x, y] = program->ScreenOf(p);
                return frame.At(x, y);
            };
            if (Near(at(kBackground), map, 12)) {
                const bool whole = shows(frame, tutorialNode, node, 16) && shows(frame, kOverworldMenu, menuButton, 32);
                broken += !whole && lastBroken ? 1 : 0;
                if (!whole && lastBroken && !kept) {
                    KeepFrame("overworld-broken", frame);
                    kept = true;
                }
                lastBroken = !whole;
            } else {
                lastBroken = false;
            }
            if (frames == 3)
                KeepFrame("overworld-after-click", frame);
            return program->InScene("Tutorial2.scene") && !Near(at(kBackground), map, 12);
        },
        1ms);
    EXPECT_TRUE(entered) << "the tutorial never came";
    EXPECT_EQ(broken, 0) << "of " << frames << " frames, some showed the map without its node or button";

    // The tutorial's first page, then the card's information box and hover tip.
    if (!std::getenv("TESSARIL_LOOK_FRAMES"))
        return;
    const Rgb popUp = PictureCentre(TutorialSystem::kPopUpTexture);
    const auto pageShown = [&] { return program->Shows({250.0f, -200.0f}, popUp, 30); };
    const Point card{0.0f, CardDockSystem::SlotY};
    const auto [cardX, cardY] = program->ScreenOf(card);
    const auto [aboveX, aboveY] = program->ScreenOf({0.0f, 400.0f});
    // The level's chapter card: one click brings it (its fade waits for the
    // clock its own pause holds), the next takes it away.
    for (int click = 0; click < 2; ++click) {
        std::this_thread::sleep_for(3s);
        program->HeldClickAt(aboveX, aboveY);
    }
    for (int page = 1; page <= 2; ++page) {
        if (!WaitFor(30s, pageShown))
            break;
        std::this_thread::sleep_for(1s);
        KeepFrame("tutorial-page-" + std::to_string(page), display->Grab());
        WaitFor(20s, [&] {
            program->HeldClickAt(aboveX, aboveY);
            std::this_thread::sleep_for(300ms);
            return !pageShown();
        });
    }
    program->MovePointerTo(cardX, cardY);
    std::this_thread::sleep_for(4s);
    KeepFrame("hover-tip", display->Grab());
    program->HeldClickAt(cardX, cardY, 3);
    std::this_thread::sleep_for(2s);
    KeepFrame("information-box", display->Grab());
}

} // namespace
