// The "Sprite Sheet Animation" inspector under headless ImGui: the widgets are
// found by hovering, clicked and typed into as a user would.
#include "ImGuiFrame.h"

#include "kv/ecs/CommandBuffer.h"
#include "kv/ecs/ComponentOps.h"
#include "kv/ecs/EntityManager.h"
#include "kv/ecs/EventManager.h"
#include "kv/editor/ComponentEditorRegistry.h"
#include "kv/editor/SpriteInspectors.h"
#include "kv/sprite/SpriteClipLibrary.h"
#include "kv/sprite/SpriteSheetAnimation.h"

#include <imgui_internal.h>

#include <gtest/gtest.h>

#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace {

using KV::Entity;
using KV::SpriteClip;
using KV::SpriteClipLibrary;
using KV::SpriteFrame;
using KV::COMPONENT::SpriteSheetAnimation;

// Builds a store with one entity whose animation uses a freshly created sheet. The sheet holds
// "Idle" with three frames and "Run" with two, and the current clip is "Idle". The clip library is
// a singleton, so the fixture creates its own sheet id instead of reusing one.
class SpriteInspector : public testing::Test {
protected:
    SpriteInspector() : store(&events) {
        store.Initialize(nullptr, 64);
        store.RegisterComponent<SpriteSheetAnimation>();
        KV::SetCurrentEntityManager(&store);
        ImGuiIO& io = ImGui::GetIO();
        // Maps ImGui's Enter key to key index 13. Setting KeysDown[EnterKey] later then presses
        // Enter in a focused text field.
        io.KeyMap[ImGuiKey_Enter] = EnterKey;

        SpriteSheetAnimation animation;
        animation.spriteSheetId = SpriteClipLibrary::Instance().CreateSheet();
        for (const auto& [name, frames] : {std::pair{"Idle", 3}, std::pair{"Run", 2}}) {
            SpriteClip clip;
            clip.SetName(name);
            clip.frames.assign(static_cast<std::size_t>(frames), SpriteFrame{0.1f, 0, 0, 1, 1});
            SpriteClipLibrary::Instance().AddClip(animation.spriteSheetId, clip);
        }
        animation.SetCurrentClip("Idle");
        entity = store.CreateEntity(animation);
    }
    ~SpriteInspector() override { KV::SetCurrentEntityManager(nullptr); }

    static constexpr int EnterKey = 13;

    // Each call is one full ImGui frame of the inspector for the fixture's entity.
    void Draw() { frame.Run([&] { KV::SpriteSheetAnimationInspector(entity); }); }

    // Clip scopes are keyed by the clip's index, written here as digits.
    static void PushScope(const std::string& scope) {
        // An all-digit scope pushes an integer id, so "1" pushes 1, which hashes differently from
        // the string "1". Any other scope, such as "Clips", pushes its text.
        if (!scope.empty() && scope.find_first_not_of("0123456789") == std::string::npos)
            ImGui::PushID(std::stoi(scope));
        else
            ImGui::PushID(scope.c_str());
    }

    // Opens a tree node of the inspector through the window's stored state.
    void Open(const std::vector<std::string>& idPath) {
        // Pushes every scope but the last, then stores 1 under the last id, which the tree node
        // reads as open on the next frame. Pushes and pops balance within the frame.
        frame.Run([&] {
            for (std::size_t i = 0; i + 1 < idPath.size(); ++i)
                PushScope(idPath[i]);
            ImGui::GetStateStorage()->SetInt(ImGui::GetID(idPath.back().c_str()), 1);
            for (std::size_t i = 0; i + 1 < idPath.size(); ++i)
                ImGui::PopID();
        });
    }

    // The widget's id inside the test window, under the given id scopes.
    ImGuiID IdOf(const std::vector<std::string>& idPath) {
        // Computed inside a frame so the id is seeded from the same window id stack the inspector
        // draws under.
        ImGuiID id = 0;
        frame.Run([&] {
            for (std::size_t i = 0; i + 1 < idPath.size(); ++i)
                PushScope(idPath[i]);
            id = ImGui::GetID(idPath.back().c_str());
            for (std::size_t i = 0; i + 1 < idPath.size(); ++i)
                ImGui::PopID();
        });
        return id;
    }

    // Moves the mouse over the window until the widget is hovered.
    std::optional<ImVec2> Find(ImGuiID id) {
        // Scans a 300-by-400 region on a 6-by-5 pixel grid and draws a full frame at each point
        // until ImGui reports the id as hovered. It returns nullopt if the widget is never
        // hovered, for example because its tree node is closed.
        for (float y = 2.0f; y < 400.0f; y += 5.0f)
            for (float x = 2.0f; x < 300.0f; x += 6.0f) {
                frame.MouseAt(ImVec2(x, y), false);
                Draw();
                if (GImGui->HoveredId == id)
                    return ImVec2(x, y);
            }
        return std::nullopt;
    }

    void Click(const std::vector<std::string>& idPath) {
        const std::optional<ImVec2> at = Find(IdOf(idPath));
        // An ASSERT in a void helper returns only from Click. The failure is recorded, but the
        // calling test keeps running.
        ASSERT_TRUE(at.has_value()) << idPath.back();
        // The press and the release are drawn as separate frames, like a real click.
        frame.MouseAt(*at, true);
        Draw();
        frame.MouseAt(*at, false);
        Draw();
    }

    std::vector<std::string> ClipNames() {
        std::vector<std::string> names;
        // The clips are read from the library under the sheet id the entity currently holds, so
        // swapping the component changes which sheet is listed.
        for (const SpriteClip& clip : SpriteClipLibrary::Instance().GetClips(Animation().spriteSheetId))
            names.emplace_back(clip.name);
        return names;
    }

    // Returns a copy, so every call reads the component as it is currently stored.
    SpriteSheetAnimation Animation() const { return store.GetComponent<SpriteSheetAnimation>(entity); }

    ImGuiFrame frame;
    KV::EventManager events;
    KV::EntityManager store;
    Entity entity;
};

} // namespace

TEST_F(SpriteInspector, IsRegisteredWithItsFourCallbacks) {
    KV::ComponentEditorEntry* entry = KV::ComponentEditorRegistry::Instance().Find("Sprite Sheet Animation");
    ASSERT_NE(entry, nullptr);
    ASSERT_EQ(entry->inspect.size(), 1u);
    EXPECT_TRUE(entry->has.front()(entity));
    KV::CommandBuffer commands;
    entry->remove.front()(entity, commands);
    commands.Playback(store);
    EXPECT_FALSE(store.HasComponent<SpriteSheetAnimation>(entity));
    entry->add.front()(entity, commands);
    commands.Playback(store);
    EXPECT_TRUE(store.HasComponent<SpriteSheetAnimation>(entity));
    // After the remove-then-add round trip, the freshly added component starts out playing.
    EXPECT_TRUE(Animation().playing);
}

TEST_F(SpriteInspector, PlusAddsANumberedClipAndTheCurrentClipOnlyWhenOpenOnAnEmptySheet) {
    Draw();
    // With the tree closed, "+" is hit at window level. It adds a clip numbered by the clip count
    // before adding, here 2, and leaves "Idle" as the current clip.
    Click({"+"});
    EXPECT_EQ(ClipNames(), (std::vector<std::string>{"Idle", "Run", "New Clip 2"}));
    EXPECT_STREQ(Animation().currentClip, "Idle");

    SpriteSheetAnimation empty;
    empty.spriteSheetId = SpriteClipLibrary::Instance().CreateSheet();
    // Replaces the component with one on a new, empty sheet. "+" inside the opened Clips node then
    // adds "New Clip 0", and because the sheet was empty, that clip also becomes current.
    store.SetComponent(entity, empty);
    Open({"Clips"});
    Click({"Clips", "+"});
    EXPECT_EQ(ClipNames(), (std::vector<std::string>{"New Clip 0"}));
    EXPECT_STREQ(Animation().currentClip, "New Clip 0");
}

TEST_F(SpriteInspector, ClipEditsReachTheLibraryAndRenamingTheCurrentClipFollowsIt) {
    // Both clip nodes are opened under their index scopes first, because Find can only hover
    // widgets that are drawn.
    Open({"Clips"});
    Open({"Clips", "0", "Clip"});
    Open({"Clips", "1", "Clip"});

    Click({"Clips", "1", "Clip", "Loop"});
    EXPECT_TRUE(SpriteClipLibrary::Instance().GetClips(Animation().spriteSheetId)[1].loop);

    // Renaming the current clip keeps the component on it.
    Click({"Clips", "0", "Clip", "Name"});
    ImGuiIO& io = ImGui::GetIO();
    // Clicking Name focused the field. The characters are typed, then Enter is pressed and
    // released over separate frames to commit. The result is only required to contain "Rest", and
    // the component's current clip must follow the new name.
    for (const char c : std::string("Rest"))
        io.AddInputCharacter(static_cast<unsigned>(c));
    Draw();
    io.KeysDown[EnterKey] = true;
    Draw();
    io.KeysDown[EnterKey] = false;
    Draw();
    const std::vector<std::string> renamed = ClipNames();
    ASSERT_EQ(renamed.size(), 2u);
    EXPECT_NE(renamed[0].find("Rest"), std::string::npos) << renamed[0];
    EXPECT_EQ(renamed[1], "Run");
    EXPECT_EQ(Animation().currentClip, renamed[0]);

    Click({"Clips", "1", "Clip", "Set Current"});
    EXPECT_STREQ(Animation().currentClip, "Run");
    // Removing clip 0 after "Run" became current leaves "Run" current.
    Click({"Clips", "0", "Clip", "Remove"});
    EXPECT_EQ(ClipNames(), (std::vector<std::string>{"Run"}));
    EXPECT_STREQ(Animation().currentClip, "Run");
}

TEST_F(SpriteInspector, TheFrameSliderStopsAtTheCurrentClipsLastFrame) {
    SpriteSheetAnimation animation = Animation();
    animation.currentFrame = 0;
    store.SetComponent(entity, animation);
    // The slider is located while currentFrame is 0. Dragging 2000 pixels right clamps at index 2,
    // the last of Idle's three frames.
    const std::optional<ImVec2> at = Find(IdOf({"currentFrame"}));
    ASSERT_TRUE(at.has_value());
    // Dragging the slider far to the right gives the last frame of "Idle".
    frame.MouseAt(*at, true);
    Draw();
    frame.MouseAt(ImVec2(at->x + 2000.0f, at->y), true);
    // Two frames with the mouse held at the far point give the drag time to register the move
    // before the release.
    Draw();
    Draw();
    frame.MouseAt(ImVec2(at->x + 2000.0f, at->y), false);
    Draw();
    EXPECT_EQ(Animation().currentFrame, 2u);
}
