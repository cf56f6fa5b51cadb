// A level as a player first sees it, on the real program driven only through
// its display: entered from the overworld and left alone, Level1 shows its
// chapter card over the battlefield rather than a black screen; once the card
// is clicked away, the play field above the hand shows the battlefield and its
// board, not black. The frames are kept as level_opening.png and
// level_battle.png in the build folder.
#include "ProgramDriver.h"

#include "game/menus/OverworldSystem.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <optional>
#include <string>
#include <thread>

namespace {

using namespace programdriver;

constexpr const char* kChapterCard = "Resources\\UI\\ChapterScreen\\Chapter2.png";

Point NodePoint(const char* name)
{
    for (const OverworldSystem::Node& node : OverworldSystem::kNodes)
        if (std::string(node.name) == name)
            return {node.x, node.y};
    return {0.0f, 0.0f};
}

class ProgramLevelLook : public ProgramTest {
protected:
    void AwayPointer() const
    {
        program->MovePointerTo(program->Left() + program->Width() / 2, program->Top() + 8);
    }

    // The share of the window's pixels in the rows [top, bottom) of a 1080-row
    // view that are black.
    double BlackShare(const Frame& frame, float fromRow, float toRow) const
    {
        const int top = program->Top() + static_cast<int>(fromRow / 1080.0f * static_cast<float>(program->Height()));
        const int bottom = program->Top() + static_cast<int>(toRow / 1080.0f * static_cast<float>(program->Height()));
        long black = 0, all = 0;
        for (int y = top; y < bottom; y += 2)
            for (int x = program->Left(); x < program->Left() + program->Width(); x += 2) {
                const Rgb c = frame.At(x, y);
                ++all;
                black += std::max({c[0], c[1], c[2]}) < 24 ? 1 : 0;
            }
        return all > 0 ? static_cast<double>(black) / static_cast<double>(all) : 1.0;
    }

    // Most of a grid over the view shows the chapter card's picture.
    bool CardShown(const Frame& frame) const
    {
        const auto picture = DecodePicture(kChapterCard);
        if (!picture)
            return false;
        int matching = 0, all = 0;
        for (int j = 1; j < 8; ++j)
            for (int i = 1; i < 12; ++i) {
                const int px = static_cast<int>(picture->width) * i / 12;
                const int py = static_cast<int>(picture->height) * j / 8;
                const std::size_t at = (static_cast<std::size_t>(py) * picture->width + px) * 4;
                const Rgb expected{picture->pixels[at], picture->pixels[at + 1], picture->pixels[at + 2]};
                const int sx = program->Left() + program->Width() * i / 12;
                const int sy = program->Top() + program->Height() * j / 8;
                ++all;
                matching += Near(frame.At(sx, sy), expected, 30) ? 1 : 0;
            }
        return matching * 10 >= all * 8;
    }
};

TEST_F(ProgramLevelLook, Level1OpensOnItsChapterCardAndIsFoughtOnItsBattlefield)
{
    ASSERT_TRUE(program->Click(kOverWorld));
    const Rgb overworld = PictureCentre("Resources\\Textures\\Background\\Overworld.png");
    ASSERT_TRUE(WaitFor(90s, [&] {
        return program->InScene("OverWorld.scene") && program->Shows({0.0f, 0.0f}, overworld, 16);
    })) << "no overworld";
    // The keypad cheat opens every chapter.
    const Point node = NodePoint("Level1");
    const Rgb open = PictureCentre(OverworldSystem::kNodeTexture);
    ASSERT_TRUE(WaitFor(60s, [&] {
        if (program->Shows(node, open, 24))
            return true;
        program->Key("KP_2");
        std::this_thread::sleep_for(300ms);
        return false;
    })) << "Level1 never opened";
    ASSERT_TRUE(program->HeldClick(node));
    AwayPointer();
    ASSERT_TRUE(WaitFor(90s, [&] { return program->InScene("Level1.scene"); })) << program->Output();

    // Left alone: no click from here until the card has shown.
    std::this_thread::sleep_for(4s);
    Frame opening;
    const bool shown = WaitFor(60s, [&] {
        opening = display->Grab();
        return CardShown(opening) && BlackShare(opening, 0.0f, 1080.0f) < 0.6;
    });
    opening.SavePng("level_opening.png");
    ASSERT_TRUE(shown) << "black share " << BlackShare(opening, 0.0f, 1080.0f) << "; card shown "
                       << CardShown(opening);

    // A click lifts the level's pause, one after the card's wait puts it away.
    const auto [cx, cy] = program->ScreenOf({0.0f, 100.0f});
    ASSERT_TRUE(WaitFor(120s, [&] {
        if (!CardShown(display->Grab()))
            return true;
        program->HeldClickAt(cx, cy);
        AwayPointer();
        std::this_thread::sleep_for(500ms);
        return false;
    })) << "the card never went";

    // The play field: the rows above the energy bar (world y above -290 under
    // a camera at the board's height).
    constexpr float kPlayFieldBottom = 540.0f + 290.0f;
    std::this_thread::sleep_for(8s);
    Frame battle;
    const bool field = WaitFor(60s, [&] {
        battle = display->Grab();
        if (program->InScene("Level1.scene") && BlackShare(battle, 0.0f, kPlayFieldBottom) < 0.2)
            return true;
        // The walk-in ends on a press that a step sees after its own three
        // seconds, its bars up until then: a slow machine can take the click
        // that put the card away before that, and a player clicks again.
        program->HeldClickAt(cx, cy);
        AwayPointer();
        std::this_thread::sleep_for(500ms);
        return false;
    });
    battle.SavePng("level_battle.png");
    EXPECT_TRUE(field) << "black share of the play field " << BlackShare(battle, 0.0f, kPlayFieldBottom);
}

} // namespace
