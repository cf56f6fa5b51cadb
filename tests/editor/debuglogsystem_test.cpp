// The debug console, typed into in the real game: its three commands, the
// history without duplicates and its browsing, Tab completion, the filter.
#include "EditorGame.h"

#include <algorithm>

using editortest::EditorGameTest;

namespace {

class DebugLog : public EditorGameTest {
protected:
    void SetUp() override
    {
        EditorGameTest::SetUp();
        Choose("File", "New");
        Choose("Debug", "Debug Log");
        ASSERT_TRUE(log->IsOpen());
        // It opens as small as ImGui makes a new window: the user pulls its
        // corner out.
        const ImGuiWindow* window = Window("Debug Log");
        ASSERT_NE(window, nullptr);
        Drag(ImVec2(window->Pos.x + window->Size.x - 3.0f, window->Pos.y + window->Size.y - 3.0f),
             ImVec2(window->Pos.x + 700.0f, window->Pos.y + 350.0f));
        // Into the command line, left of its label.
        const std::optional<editortest::Box> label = Find("Input", 0, "Debug Log");
        ASSERT_TRUE(label.has_value());
        Click(ImVec2(label->min.x - 60.0f, label->Centre().y));
    }

    void Enter(const std::string& command)
    {
        Type(command);
        Tap(SDL_SCANCODE_RETURN, SDLK_RETURN);
    }
    bool HasLine(const std::string& line) const
    {
        const auto& lines = log->GetLines();
        return std::find(lines.begin(), lines.end(), line) != lines.end();
    }
};

TEST_F(DebugLog, RunsItsCommandsAndKeepsOneHistoryEntryPerCommand)
{
    Enter("help");
    EXPECT_EQ(log->GetLines(),
              (std::vector<std::string>{"# help\n", "Commands:", "- HELP", "- HISTORY", "- CLEAR"}));
    EXPECT_STREQ(log->GetInput(), ""); // emptied, and the line keeps the focus

    Enter("nonsense   ");
    EXPECT_TRUE(HasLine("Unknown command: 'nonsense'\n"));
    Enter("HELP");
    Enter("history");
    EXPECT_EQ(log->GetHistory(), (std::vector<std::string>{"nonsense", "HELP", "history"}));
    EXPECT_TRUE(HasLine("  0: nonsense\n"));
    EXPECT_TRUE(HasLine("  2: history\n"));

    // The filter hides what does not match from the view.
    log->AddLine("[error] broken %d", 7);
    log->AddLine("all fine");
    Frame();
    EXPECT_TRUE(Find("allfine").has_value());
    const std::optional<editortest::Box> filter = Find("Filter", 0, "Debug Log");
    ASSERT_TRUE(filter.has_value());
    Click(ImVec2(filter->min.x - 60.0f, filter->Centre().y));
    Type("broken");
    Frame();
    EXPECT_FALSE(Find("allfine").has_value());
    EXPECT_TRUE(Find("[error]broken7").has_value());
    for (int i = 0; i < 6; ++i)
        Tap(SDL_SCANCODE_BACKSPACE, SDLK_BACKSPACE);
    Frame();
    EXPECT_TRUE(Find("allfine").has_value());

    // clear empties the list, its own echo too.
    log->RunCommand("clear");
    EXPECT_TRUE(log->GetLines().empty());
}

TEST_F(DebugLog, TabCompletesTheWordBeforeTheCursor)
{
    Type("hist");
    Tap(SDL_SCANCODE_TAB, SDLK_TAB);
    EXPECT_STREQ(log->GetInput(), "HISTORY ");
    Tap(SDL_SCANCODE_RETURN, SDLK_RETURN);
    EXPECT_EQ(log->GetHistory(), (std::vector<std::string>{"HISTORY"}));

    Type("h");
    Tap(SDL_SCANCODE_TAB, SDLK_TAB);
    EXPECT_STREQ(log->GetInput(), "H");
    EXPECT_TRUE(HasLine("Possible matches:\n"));
    EXPECT_TRUE(HasLine("- HELP\n"));
    EXPECT_TRUE(HasLine("- HISTORY\n"));
    Tap(SDL_SCANCODE_BACKSPACE, SDLK_BACKSPACE);

    Type("x");
    Tap(SDL_SCANCODE_TAB, SDLK_TAB);
    EXPECT_TRUE(HasLine("No match for \"x\"!\n"));
    EXPECT_STREQ(log->GetInput(), "x");
}

TEST_F(DebugLog, UpAndDownWalkTheHistory)
{
    Tap(SDL_SCANCODE_UP, SDLK_UP); // no history: nothing
    EXPECT_STREQ(log->GetInput(), "");
    Enter("one");
    Enter("two");
    Enter("three");
    Enter("ONE"); // the same command, moved to the end
    EXPECT_EQ(log->GetHistory(), (std::vector<std::string>{"two", "three", "ONE"}));
    Tap(SDL_SCANCODE_UP, SDLK_UP);
    EXPECT_STREQ(log->GetInput(), "ONE");
    for (int i = 0; i < 3; ++i)
        Tap(SDL_SCANCODE_UP, SDLK_UP);
    EXPECT_STREQ(log->GetInput(), "two"); // stays at the oldest
    Tap(SDL_SCANCODE_DOWN, SDLK_DOWN);
    EXPECT_STREQ(log->GetInput(), "three");
    Tap(SDL_SCANCODE_DOWN, SDLK_DOWN);
    Tap(SDL_SCANCODE_DOWN, SDLK_DOWN);
    EXPECT_STREQ(log->GetInput(), "");
    EXPECT_EQ(log->GetHistoryCursor(), -1);
}

} // namespace
