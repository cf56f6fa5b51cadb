// The sprite-sheet editor over a selected sprite whose sheet another entity
// shares: frames chosen in the list, their delay and rectangle typed into the
// window, frames added and deleted, all seen through the other entity's sheet;
// and the sprite-sheet inspector's "Edit" button opening the window.
#include "EditorWorld.h"

#include "editor/ComponentInspectorSystem.h"

#include "kv/core/GameClock.h"
#include "kv/core/TimeSource.h"
#include "kv/editor/SpriteSheetEditorSystem.h"
#include "kv/render/Renderer.h"
#include "kv/sprite/SpriteClipLibrary.h"
#include "kv/sprite/SpriteSheetAnimation.h"

#include <gtest/gtest.h>

#include <array>

namespace {

using namespace editortest;
using KV::COMPONENT::Renderer;
using KV::COMPONENT::SpriteSheetAnimation;

class SpriteSheetEditorTest : public EditorWorldTest {
protected:
    void SetUp() override
    {
        EditorWorldTest::SetUp();
        entities->RegisterComponent<Renderer>();
        entities->RegisterComponent<SpriteSheetAnimation>();
        editor = world->AddSystem<KV::SpriteSheetEditorSystem>();
        glGenTextures(1, &texture);
        glBindTexture(GL_TEXTURE_2D, texture);
        // Left half red, right half green: the two frames of Walk.
        const unsigned char texels[16] = {255, 0, 0, 255, 0, 255, 0, 255, 255, 0, 0, 255, 0, 255, 0, 255};
        glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, 2, 2, 0, GL_RGBA, GL_UNSIGNED_BYTE, texels);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);

        KV::SpriteClipLibrary& library = KV::SpriteClipLibrary::Instance();
        sheet = library.CreateSheet();
        KV::SpriteClip walk;
        walk.SetName("Walk");
        walk.frames = {{0.5f, 0.0f, 0.0f, 0.5f, 1.0f}, {0.5f, 0.5f, 0.0f, 0.5f, 1.0f}};
        library.AddClip(sheet, walk);
        KV::SpriteClip run;
        run.SetName("Run");
        library.AddClip(sheet, run);
        sprite = Sprite(texture);
        other = Sprite(texture);
    }
    void TearDown() override
    {
        KV::SpriteClipLibrary::Instance().RemoveSheet(sheet);
        glDeleteTextures(1, &texture);
        KV::ResetFrameTimer(); // measured from the clock in force again
        EditorWorldTest::TearDown();
    }

    KV::Entity Sprite(std::uint32_t textureId)
    {
        Renderer renderer;
        renderer.textureId = textureId;
        SpriteSheetAnimation animation;
        animation.spriteSheetId = sheet;
        animation.SetCurrentClip("Walk");
        return entities->CreateEntity(renderer, animation);
    }
    // Opens the window on the clip and, as a user would, drags its corner out
    // until everything fits: a new window starts at ImGui's small default.
    void OpenAndEnlarge(std::int32_t clip)
    {
        editor->Open(clip);
        Frames(2);
        ImGuiWindow* window = Window("Sprite Sheet Animation Editor");
        ASSERT_NE(window, nullptr);
        Drag(ImVec2(window->Pos.x + window->Size.x - 3.0f, window->Pos.y + window->Size.y - 3.0f),
             ImVec2(window->Pos.x + 640.0f, window->Pos.y + 560.0f));
        ASSERT_GT(window->Size.x, 600.0f);
    }
    // The Walk clip as the other entity's sheet holds it.
    std::vector<KV::SpriteFrame> OthersWalk()
    {
        const SpriteSheetAnimation animation = entities->GetComponent<SpriteSheetAnimation>(other);
        return KV::SpriteClipLibrary::Instance().GetClips(animation.spriteSheetId)[0].frames;
    }
    // Ctrl and a click on the field left of `label` make it a text field; the
    // typed value is entered.
    void TypeInto(const std::string& label, const std::string& value)
    {
        const std::optional<Box> box = Find(label);
        ASSERT_TRUE(box.has_value()) << label;
        Ctrl(true);
        Click(ImVec2(box->min.x - 30.0f, box->Centre().y));
        Ctrl(false);
        Type(value);
    }

    KV::SpriteSheetEditorSystem* editor = nullptr;
    GLuint texture = 0;
    std::uint64_t sheet = 0;
    KV::Entity sprite;
    KV::Entity other;
};

TEST_F(SpriteSheetEditorTest, StaysClosedUntilOpened)
{
    entities->AddComponent<KV::Selected>(sprite);
    Frame();
    EXPECT_FALSE(Find("Sheet 0").has_value());
    OpenAndEnlarge(0);
    EXPECT_TRUE(Find("Sheet 0").has_value());
    EXPECT_TRUE(Find("Sheet 1").has_value());
    EXPECT_TRUE(Find("Not Playing").has_value());
}

TEST_F(SpriteSheetEditorTest, EditsTheSelectedFrameInTheSharedSheet)
{
    entities->AddComponent<KV::Selected>(sprite);
    OpenAndEnlarge(0);
    Click(At("Sheet 1"));
    EXPECT_EQ(editor->GetSelectedFrame(), 1);

    EXPECT_TRUE(SavePicture("editor_spritesheet.png"));
    // The preview shows the first frame (red); the strip both frames.
    const ImVec2 playing = At("Not Playing");
    const auto pixel = [](ImVec2 at) {
        unsigned char rgba[4] = {};
        glReadPixels(static_cast<GLint>(at.x), 720 - 1 - static_cast<GLint>(at.y), 1, 1, GL_RGBA, GL_UNSIGNED_BYTE,
                     rgba);
        return std::array<int, 3>{rgba[0], rgba[1], rgba[2]};
    };
    ImGuiWindow* window = Window("Sprite Sheet Animation Editor");
    EXPECT_EQ(pixel(ImVec2(window->Pos.x + window->Size.x / 2, playing.y - 60.0f)), (std::array<int, 3>{255, 0, 0}));
    TypeInto("Delay", "0.25");
    TypeInto("Width", "0.125");
    std::vector<KV::SpriteFrame> frames = OthersWalk();
    ASSERT_EQ(frames.size(), 2u);
    EXPECT_FLOAT_EQ(frames[1].Delay, 0.25f);
    EXPECT_FLOAT_EQ(frames[1].Width, 0.125f);
    EXPECT_FLOAT_EQ(frames[0].Delay, 0.5f);

    Click(At("+"));
    frames = OthersWalk();
    ASSERT_EQ(frames.size(), 3u);
    EXPECT_EQ(frames[2], (KV::SpriteFrame{1.0f, 0.0f, 0.0f, 1.0f, 1.0f}));
    Frame();
    EXPECT_TRUE(Find("Sheet 2").has_value());

    Click(At("-")); // the selected frame, 1, goes; the later one moves up
    frames = OthersWalk();
    ASSERT_EQ(frames.size(), 2u);
    EXPECT_FLOAT_EQ(frames[1].Delay, 1.0f);
    EXPECT_EQ(editor->GetSelectedFrame(), 1);
    EXPECT_EQ(entities->GetComponent<SpriteSheetAnimation>(sprite).spriteSheetId, sheet);
}

TEST_F(SpriteSheetEditorTest, ThePreviewStepsThroughTheFramesByTheirDelays)
{
    KV::ManualTimeSource clock;
    KV::ScopedTimeSource useClock(clock);
    KV::ResetFrameTimer();
    KV::UpdateFrameTimer(); // a pass of no time: the clicks below take none
    entities->AddComponent<KV::Selected>(sprite);
    OpenAndEnlarge(0);
    Click(At(">"));
    ASSERT_TRUE(editor->IsPlaying());
    Frame();
    EXPECT_TRUE(Find("Playing").has_value());
    // Delays of 0.5 s, drawn every 0.125 s of real time: every fourth draw.
    std::vector<std::uint64_t> shown;
    for (int draw = 0; draw < 8; ++draw)
    {
        clock.AdvanceSeconds(0.125);
        KV::UpdateFrameTimer();
        Frame();
        shown.push_back(editor->GetPreviewFrame());
    }
    EXPECT_EQ(shown, (std::vector<std::uint64_t>{0, 0, 0, 1, 1, 1, 1, 0}));
    Click(At("||"));
    EXPECT_FALSE(editor->IsPlaying());
}

TEST_F(SpriteSheetEditorTest, ReportsWhatItCannotEdit)
{
    struct Case {
        const char* what;
        std::function<void()> arrange;
        const char* message;
    };
    const Case table[] = {
        {"nothing selected", [] {}, "No entity with spritesheet animation/renderer found!"},
        {"two selected",
         [&] {
             entities->AddComponent<KV::Selected>(sprite);
             entities->AddComponent<KV::Selected>(other);
         },
         "Multiple entities are selected!"},
        {"no texture", [&] { entities->AddComponent<KV::Selected>(Sprite(0)); }, "Texture missing!"},
        {"clip past the sheet",
         [&] {
             entities->AddComponent<KV::Selected>(sprite);
             editor->Open(2);
         },
         "Select the correct clip!"},
    };
    for (const Case& c : table)
    {
        SCOPED_TRACE(c.what);
        for (const KV::Entity e : entities->GetAllEntities())
            if (entities->HasComponent<KV::Selected>(e))
                entities->RemoveComponent<KV::Selected>(e);
        editor->Open(0);
        c.arrange();
        Frames(2);
        EXPECT_TRUE(Find(c.message).has_value());
        EXPECT_FALSE(Find("Sheet 0").has_value());
    }
}

TEST_F(SpriteSheetEditorTest, TheInspectorsEditButtonOpensTheWindowOnItsClip)
{
    world->AddSystem<Engine::ComponentInspectorSystem>();
    entities->AddComponent<KV::Selected>(sprite);
    Frames(2);
    Click(At("Clips"));
    Click(At("Run"));
    Click(At("Edit"));
    EXPECT_TRUE(editor->IsOpen());
    EXPECT_EQ(editor->GetClipIndex(), 1);
    OpenAndEnlarge(1);
    // Run has no frames: the strip and the list are empty.
    EXPECT_FALSE(Find("Sheet 0").has_value());
    EXPECT_TRUE(Find("Not Playing").has_value());
}

} // namespace
