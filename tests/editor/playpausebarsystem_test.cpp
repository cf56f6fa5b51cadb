// The play/pause bar in the real game on Level1: Play saves the world and
// starts the game, whose units move; Pause stands the game clock still; Play
// again stops and reloads the world as it was. A Play whose save failed stays
// stopped; a Stop whose saved scene cannot be loaded keeps the world. The
// bar's pause and the game's own pause requests hold apart.
#include "EditorGame.h"

#include "game/events/SetPause.h"
#include "game/menus/PauseMenuSystem.h"

#include "kv/board/CharacterData.h"
#include "kv/core/GameClock.h"
#include "kv/ecs/EventManager.h"
#include "kv/gui/ButtonEvents.h"
#include "kv/render/Camera.h"
#include "kv/render/CameraTags.h"
#include "kv/transform/Transform.h"

#include "platform/Files.h"

#include <filesystem>
#include <fstream>
#include <map>

using namespace KV;
using namespace KV::COMPONENT;
using editortest::EditorGameTest;

namespace {

class PlayPauseBar : public EditorGameTest {
protected:
    void SetUp() override
    {
        EditorGameTest::SetUp();
        const std::string level = platform::ExecutableFolder() + "/Resources/Scenes/Level1.scene";
        platform::SetFileDialogAnswer([level](const platform::FileDialogRequest&) { return level; });
        Choose("File", "Open");
        Frames(10);
    }

    // The buttons' middles: Play at 37.5 % of the width, Pause beside it.
    ImVec2 Button(int index)
    {
        const ImGuiWindow* bar = Window("Play Pause");
        EXPECT_NE(bar, nullptr);
        const ImGuiStyle& style = ImGui::GetStyle();
        const float size = 16.0f + style.FramePadding.x * 2;
        const float x = ImGui::GetIO().DisplaySize.x * 0.375f + index * (size + style.ItemSpacing.x) + size / 2;
        return ImVec2(x, bar->Pos.y + style.WindowPadding.y + 8.0f + style.FramePadding.y);
    }
    void PressPlay() { Click(Button(0)); }
    void PressPause() { Click(Button(1)); }

    std::map<std::uint32_t, KMFLOAT3> Units()
    {
        std::map<std::uint32_t, KMFLOAT3> units;
        EntityQuery query{With<CharacterData>(), With<Transform>()};
        entities->RefreshQuery(query);
        for (const Entity unit : query.GetEntities())
            units[unit.index] = entities->GetComponent<Transform>(unit).position;
        return units;
    }
    static bool SamePlaces(const std::map<std::uint32_t, KMFLOAT3>& a, const std::map<std::uint32_t, KMFLOAT3>& b)
    {
        if (a.size() != b.size())
            return false;
        for (const auto& [index, position] : a) {
            const auto other = b.find(index);
            if (other == b.end() || other->second.x != position.x || other->second.y != position.y)
                return false;
        }
        return true;
    }
    static int Occurrences(const std::string& text, const std::string& part)
    {
        int count = 0;
        for (std::size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + part.size()))
            ++count;
        return count;
    }
    bool EditorCameraActive()
    {
        EntityQuery query{With<Camera>(), With<TAG::EditorCamera>()};
        entities->RefreshQuery(query);
        return !query.GetEntities().empty() && entities->GetComponent<Camera>(query.GetEntities()[0]).Active;
    }
    int ActiveGameCameras()
    {
        EntityQuery query{With<Camera>(), Without<TAG::EditorCamera>()};
        entities->RefreshQuery(query);
        int active = 0;
        for (const Entity camera : query.GetEntities())
            active += entities->GetComponent<Camera>(camera).Active ? 1 : 0;
        return active;
    }
};

TEST_F(PlayPauseBar, PlayRunsTheGamePauseStopsItsClockAndStopRestoresTheWorld)
{
    EXPECT_EQ(EditorPlayState, 2);
    EXPECT_EQ(GetTimeScale(), 0.0);
    EXPECT_EQ(ActiveGameCameras(), 0); // kept off while stopped
    const std::size_t count = EntityCount();
    const auto units = Units();
    ASSERT_FALSE(units.empty());

    PressPlay();
    EXPECT_EQ(EditorPlayState, 0);
    EXPECT_EQ(GetTimeScale(), 1.0);
    EXPECT_TRUE(std::filesystem::exists(platform::NativePath(PlayPauseBarSystem::TemporaryScenePath())));
    EXPECT_FALSE(EditorCameraActive());
    EXPECT_GT(ActiveGameCameras(), 0);
    EXPECT_FALSE(Find("Resources\\").has_value()); // the editor's windows hide while playing
    // Play is drawn in the pressed colour while playing, Pause in the normal one.
    Move(ImVec2(640.0f, 400.0f));
    Frame();
    {
        const editortest::Picture picture = Shot();
        const ImVec4 active = ImGui::GetStyle().Colors[ImGuiCol_ButtonActive];
        const ImVec2 play = Button(0);
        const ImVec2 pause = Button(1);
        const auto playEdge = picture.At(static_cast<int>(play.x) - 10, static_cast<int>(play.y) - 9);
        const auto pauseEdge = picture.At(static_cast<int>(pause.x) - 10, static_cast<int>(pause.y) - 9);
        EXPECT_NEAR(playEdge[2], active.z * 255.0f, 3.0f);
        EXPECT_NEAR(playEdge[1], active.y * 255.0f, 3.0f);
        EXPECT_LT(pauseEdge[2], playEdge[2] - 60);
    }
    Frames(600);
    EXPECT_FALSE(SamePlaces(Units(), units)) << "no unit moved in ten seconds of play";

    PressPause();
    EXPECT_EQ(EditorPlayState, 1);
    EXPECT_EQ(GetTimeScale(), 0.0);
    const auto paused = Units();
    Frames(120);
    EXPECT_TRUE(SamePlaces(Units(), paused));

    PressPlay(); // resumes, without saving or loading
    EXPECT_EQ(EditorPlayState, 0);
    EXPECT_EQ(GetTimeScale(), 1.0);
    Frames(30);

    PressPlay(); // stops
    EXPECT_EQ(EditorPlayState, 2);
    EXPECT_EQ(GetTimeScale(), 0.0);
    Frames(10);
    EXPECT_TRUE(EditorCameraActive());
    EXPECT_EQ(ActiveGameCameras(), 0);
    EXPECT_EQ(EntityCount(), count);
    const auto restored = Units();
    ASSERT_EQ(restored.size(), units.size());
    auto was = units.begin();
    for (const auto& [index, position] : restored) {
        EXPECT_EQ(position.x, was->second.x);
        EXPECT_EQ(position.y, was->second.y);
        ++was;
    }
}

// Without the saved world there is no way back at Stop: Play does not start
// the game on the only copy.
TEST_F(PlayPauseBar, AFailedSaveAtPlayStaysStopped)
{
    const std::string temporary = platform::NativePath(PlayPauseBarSystem::TemporaryScenePath());
    std::filesystem::remove_all(temporary);
    std::filesystem::create_directories(temporary + "/blocked"); // a folder no file can replace
    const std::size_t count = EntityCount();
    const auto before = Units();
    testing::internal::CaptureStdout();
    PressPlay();
    const std::string said = testing::internal::GetCapturedStdout();
    EXPECT_EQ(said, "Play could not save the world to \"" + temporary + "\"; the editor stays stopped\n");
    EXPECT_EQ(EditorPlayState, 2);
    EXPECT_EQ(GetTimeScale(), 0.0);
    Frames(120);
    EXPECT_EQ(GetTimeScale(), 0.0);
    EXPECT_TRUE(EditorCameraActive());
    EXPECT_EQ(ActiveGameCameras(), 0);
    EXPECT_TRUE(Find("Resources\\").has_value()); // the editor's windows stay
    EXPECT_EQ(EntityCount(), count);
    EXPECT_TRUE(SamePlaces(Units(), before));
    std::filesystem::remove_all(temporary);
}

// The world is cleared at Stop only once the saved scene has been read back:
// a file taken away or overwritten since Play leaves the world as the game
// left it, with one line, and the editor stopped.
TEST_F(PlayPauseBar, StopKeepsTheWorldWhenTheSavedSceneCannotBeLoaded)
{
    const std::string temporary = platform::NativePath(PlayPauseBarSystem::TemporaryScenePath());
    struct Case {
        const char* what;
        const char* text; // null: the file is removed
        const char* fault;
    };
    const Case cases[] = {
        {"removed", nullptr, "does not exist"},
        {"not JSON", "{ \"Archetypes\": [", "is not valid JSON"},
        {"JSON but no scene", "[1, 2]", "holds no scene"},
        {"an object without entities", "{}", "holds no scene"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        PressPlay();
        ASSERT_EQ(EditorPlayState, 0);
        std::filesystem::remove_all(temporary);
        if (c.text) {
            std::ofstream file(temporary);
            file << c.text;
        }
        Frames(5);
        EntityQuery query{With<CharacterData>()};
        entities->RefreshQuery(query);
        const std::vector<Entity> units = query.GetEntities();
        ASSERT_FALSE(units.empty());

        testing::internal::CaptureStdout();
        PressPlay();
        const std::string said = testing::internal::GetCapturedStdout();
        // One line about the file (the game says what it does beside it).
        EXPECT_NE(said.find("Stop kept the world as the game left it: \"" + temporary + "\" " + c.fault),
                  std::string::npos)
            << said;
        EXPECT_EQ(Occurrences(said, "tmp.scene"), 1) << said;
        EXPECT_EQ(EditorPlayState, 2);
        EXPECT_EQ(GetTimeScale(), 0.0);
        Frame();
        EXPECT_TRUE(EditorCameraActive());
        EXPECT_EQ(ActiveGameCameras(), 0);
        for (const Entity unit : units)
            EXPECT_TRUE(entities->IsAlive(unit)) << "the world was cleared";
    }
    std::filesystem::remove_all(temporary);
}

// The bar's pause and the game's own pause requests (the information box,
// the chapter card) are apart: the bar's Play does not end a pause the game
// holds, and a click that ends the game's pause does not end the bar's.
TEST_F(PlayPauseBar, PauseAndTheGamesPauseRequestsHoldApart)
{
    PauseMenuSystem* pause = world->GetSystem<PauseMenuSystem>();
    ASSERT_NE(pause, nullptr);
    EventManager* events = world->GetSystem<EventManager>();
    const auto timeStandsStill = [this](int frames) {
        for (int i = 0; i < frames; ++i) {
            Frame();
            if (GetTimeScale() != 0.0)
                return false;
        }
        return true;
    };
    // What a click on any game button sets off: the tool tips lift the game's
    // pause request.
    const auto clickAGameButton = [&] {
        events->Publish(EventManager::New<KV::EVENT::OnButtonClickEvent>("SomeButton", world));
    };

    PressPlay();
    ASSERT_EQ(EditorPlayState, 0);
    Frames(2);
    EXPECT_EQ(GetTimeScale(), 1.0);

    // The game pauses as the information box does; the bar pauses and plays.
    events->Publish(EventManager::New<SetPause>());
    PressPause();
    EXPECT_EQ(EditorPlayState, 1);
    PressPlay();
    EXPECT_EQ(EditorPlayState, 0);
    EXPECT_EQ(GetTimeScale(), 0.0);
    EXPECT_TRUE(timeStandsStill(30)) << "the bar's Play ended the game's pause";
    EXPECT_TRUE(pause->pauseRequested);
    clickAGameButton();
    Frames(2);
    EXPECT_EQ(GetTimeScale(), 1.0);

    // The bar pauses; the game pauses and a click ends the game's pause.
    PressPause();
    EXPECT_EQ(EditorPlayState, 1);
    EXPECT_TRUE(timeStandsStill(5));
    events->Publish(EventManager::New<SetPause>());
    clickAGameButton();
    EXPECT_FALSE(pause->pauseRequested);
    EXPECT_TRUE(timeStandsStill(30)) << "the game's click ended the bar's pause";
    EXPECT_EQ(EditorPlayState, 1);
    // The bar's Pause button resumes as its Play does.
    PressPause();
    EXPECT_EQ(EditorPlayState, 0);
    Frames(2);
    EXPECT_EQ(GetTimeScale(), 1.0);

    PressPlay(); // stops
    EXPECT_EQ(EditorPlayState, 2);
}

} // namespace
