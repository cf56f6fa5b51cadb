// The resource browser in the real game: it lists the asset tree beside the
// program without the hidden folders, enters and leaves folders through its
// history, starts drags with each kind's payload, takes "Copy" from its
// file menu, and copies a file dropped on the window into the folder shown,
// refusing names that would overwrite or leave the folder. Names that hold a
// backslash, folders named like files and files that cannot be read are
// shown and refused with one line each, never followed out of the tree.
#include "EditorGame.h"

#include "platform/Files.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>

#include <unistd.h>

using editortest::EditorGameTest;

namespace {

class ResourceBrowser : public EditorGameTest {
protected:
    void SetUp() override
    {
        EditorGameTest::SetUp();
        Choose("File", "New");
    }

    float CellSize() const { return ImGui::GetIO().DisplaySize.x * 0.6f / 12.0f; }
    // The middle of the button or icon above an entry's name (wrapped names
    // are found by their start: names of dots and backslashes wrap early).
    ImVec2 Cell(const std::string& name, std::size_t start = 8)
    {
        const std::optional<editortest::Box> box = Find(name.substr(0, start));
        EXPECT_TRUE(box.has_value()) << name << " is not in the grid";
        if (!box)
            return ImVec2(-50.0f, -50.0f);
        return ImVec2(box->min.x + CellSize() / 2, box->min.y - CellSize() / 2);
    }
    // The grid shows the folder entered from the frame after the click.
    void Enter(const std::string& folder)
    {
        Click(Cell(folder));
        Frame();
    }
    // Presses on the cell and drags it a little way, holding the button.
    const ImGuiPayload* StartDrag(const std::string& name, std::size_t start = 8)
    {
        const ImVec2 from = Cell(name, start);
        Move(from);
        Frame();
        Press();
        Frame();
        for (int step = 1; step <= 3; ++step) {
            Move(ImVec2(from.x + 10.0f * step, from.y - 20.0f * step));
            Frame();
        }
        return ImGui::GetDragDropPayload();
    }
    void EndDrag()
    {
        Move(ImVec2(640.0f, 200.0f));
        Frame();
        Release();
        Frames(2);
    }

    // A folder of this test's own, Resources\KV\(<process id>)\ (nothing
    // else lists KV, and the brackets keep one test's name out of another's),
    // filled by the caller before it is entered through the grid.
    void MakeOwnFolder()
    {
        ownName = "(" + std::to_string(::getpid()) + ")";
        own = programFolder / "Resources" / "KV" / ownName;
        std::filesystem::remove_all(own);
        std::filesystem::create_directories(own);
    }
    void EnterOwnFolder()
    {
        Enter("KV");
        Enter(ownName);
        ASSERT_EQ(browser->GetCurrentFolder(), "Resources\\KV\\" + ownName + "\\");
    }
    void TearDown() override
    {
        EditorGameTest::TearDown();
        if (!own.empty())
            std::filesystem::remove_all(own);
    }
    static std::string ReadAll(const std::filesystem::path& path)
    {
        std::ifstream in(path, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), {});
    }
    static int Lines(const std::string& text) { return static_cast<int>(std::count(text.begin(), text.end(), '\n')); }

    const std::filesystem::path programFolder = platform::ExecutableFolder();
    std::string ownName;
    std::filesystem::path own;
};

TEST_F(ResourceBrowser, ListsTheAssetTreeWithoutTheHiddenFolders)
{
    std::vector<std::string> expected = platform::ListDirectory(platform::ExecutableFolder() + "/Resources");
    ASSERT_NE(std::find(expected.begin(), expected.end(), "Engine"), expected.end());
    std::erase(expected, "Engine");
    std::erase(expected, "Levels");
    EXPECT_EQ(browser->GetEntries(), expected);
    EXPECT_EQ(browser->GetCurrentFolder(), "Resources\\");
    EXPECT_FALSE(Find("Engine").has_value());
    EXPECT_TRUE(Find("Prefabs").has_value());
    EXPECT_TRUE(Find("Resources\\").has_value()); // the navigation bar
}

TEST(ResourceListing, HidesTheFirstEntryOfEachHiddenNameInAnyFolder)
{
    const auto folder = std::filesystem::temp_directory_path() / ("tessaril-listing-" + std::to_string(::getpid()));
    std::filesystem::create_directories(folder / "Engine");
    std::filesystem::create_directories(folder / "Levels");
    std::filesystem::create_directories(folder / "Other");
    std::ofstream(folder / "b.txt") << "b";
    EXPECT_EQ(ResourceSystem::ListDirectory(folder.string() + "/*"), (std::vector<std::string>{"Other", "b.txt"}));
    EXPECT_TRUE(ResourceSystem::ListDirectory(folder.string() + "/missing/*").empty());
    std::filesystem::remove_all(folder);

    const std::pair<const char*, const char*> extensions[] = {
        {"a.png", "png"}, {"notes", ""}, {"x.PNG", "PNG"}, {"a.prefab.prefab", "prefab"}, {"end.", ""}};
    for (const auto& [name, extension] : extensions)
        EXPECT_EQ(ResourceSystem::GetExtension(name), extension) << name;
}

TEST_F(ResourceBrowser, EntersFoldersAndWalksItsHistory)
{
    // Back and forward with nothing to go to do nothing.
    Click(At("<"));
    Click(At(">"));
    EXPECT_EQ(browser->GetCurrentFolder(), "Resources\\");

    Enter("Prefabs");
    EXPECT_EQ(browser->GetCurrentFolder(), "Resources\\Prefabs\\");
    EXPECT_EQ(browser->GetEntries(), (std::vector<std::string>{"PlayerRanger.prefab", "PlayerWarrior.prefab"}));
    EXPECT_EQ(browser->GetBackHistory(), (std::vector<std::string>{"Resources\\"}));

    Click(At("<"));
    EXPECT_EQ(browser->GetCurrentFolder(), "Resources\\");
    EXPECT_EQ(browser->GetForwardHistory(), (std::vector<std::string>{"Resources\\Prefabs\\"}));
    EXPECT_TRUE(browser->GetBackHistory().empty());

    Click(At(">"));
    EXPECT_EQ(browser->GetCurrentFolder(), "Resources\\Prefabs\\");
    EXPECT_EQ(browser->GetBackHistory(), (std::vector<std::string>{"Resources\\"}));
    EXPECT_TRUE(browser->GetForwardHistory().empty());

    // Entering a folder forgets the way forward.
    Click(At("<"));
    Frame();
    Enter("Scenes");
    EXPECT_EQ(browser->GetCurrentFolder(), "Resources\\Scenes\\");
    EXPECT_TRUE(browser->GetForwardHistory().empty());
}

TEST_F(ResourceBrowser, DragsCarryEachKindsPayload)
{
    Enter("Prefabs");
    const ImGuiPayload* prefab = StartDrag("PlayerRanger.prefab");
    ASSERT_NE(prefab, nullptr);
    EXPECT_TRUE(prefab->IsDataType("PrefabSelected"));
    EXPECT_STREQ(static_cast<const char*>(prefab->Data), "PlayerRanger");
    EndDrag();

    Click(At("<"));
    Frame();
    Enter("Textures");
    const ImGuiPayload* texture = StartDrag("Quillmark_Eastholm_WEB_WHITE.png");
    ASSERT_NE(texture, nullptr);
    EXPECT_TRUE(texture->IsDataType("TextureSelected"));
    EXPECT_STREQ(static_cast<const char*>(texture->Data), "Resources\\Textures\\Quillmark_Eastholm_WEB_WHITE.png");
    EndDrag();
}

TEST_F(ResourceBrowser, CopyFromTheFileMenuTakesTheFileClicked)
{
    Enter("Prefabs");
    ASSERT_TRUE(browser->GetCopiedFile().empty());
    const ImVec2 warrior = Cell("PlayerWarrior.prefab");
    // A right click held for a few frames, as a hand does: the menu opens
    // under the pointer and the release over it shows its entries.
    Move(warrior);
    Frame();
    Press(1);
    Frames(3);
    Release(1);
    Frames(2);
    ASSERT_TRUE(world->GetSystem<KV::ContextMenuSystem>()->IsOpen());
    Click(At("Copy"));
    EXPECT_EQ(browser->GetCopiedFile(), "Resources\\Prefabs\\PlayerWarrior.prefab");
    EXPECT_FALSE(world->GetSystem<KV::ContextMenuSystem>()->IsOpen());
}

TEST_F(ResourceBrowser, DroppedFilesAreCopiedInButNeverOverwriteOrLeaveTheFolder)
{
    const auto outside = std::filesystem::temp_directory_path() / ("tessaril-drop-" + std::to_string(::getpid()));
    std::filesystem::create_directories(outside);
    const std::string name = "dropped-" + std::to_string(::getpid()) + ".txt";
    std::ofstream(outside / name) << "dropped";
    std::ofstream(outside / "second.txt") << "second";
    std::ofstream(outside / "PlayerRanger.prefab") << "not a prefab";

    // Dropped into a folder of its own: the tests beside it list Prefabs.
    MakeOwnFolder();
    const std::string ranger = "the prefab already there";
    std::ofstream(own / "PlayerRanger.prefab", std::ios::binary) << ranger;
    std::ofstream(own / "PlayerWarrior.prefab", std::ios::binary) << "another";
    EnterOwnFolder();
    const std::filesystem::path shown = own;

    // Of several files only the first is taken.
    Drop({(outside / name).string(), (outside / "second.txt").string()});
    Frame();
    ASSERT_TRUE(std::filesystem::exists(shown / name));
    EXPECT_FALSE(std::filesystem::exists(shown / "second.txt"));
    std::ifstream copied(shown / name);
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(copied), {}), "dropped");
    copied.close();
    std::filesystem::remove(shown / name);

    // A file of a name already there is refused, the old one kept.
    testing::internal::CaptureStdout();
    Drop({(outside / "PlayerRanger.prefab").string()});
    Frame();
    // A name that leads out of the folder is refused.
    Drop({(outside / "..").string()});
    Frame();
    const std::string said = testing::internal::GetCapturedStdout();
    EXPECT_NE(said.find("already in"), std::string::npos) << said;
    EXPECT_NE(said.find("no usable name"), std::string::npos) << said;
    std::ifstream kept(shown / "PlayerRanger.prefab");
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(kept), {}), ranger);
    EXPECT_EQ(platform::ListDirectory(shown.string()),
              (std::vector<std::string>{"PlayerRanger.prefab", "PlayerWarrior.prefab"}));
    std::filesystem::remove_all(outside);
}

// A text file's payload is its content, read through the file reader: a
// folder named like a text file, and a file that opens but cannot be read,
// give one line for the drag and no payload, and the editor carries on.
TEST_F(ResourceBrowser, TextDragsThatCannotBeReadGiveOneLineAndNoPayload)
{
    MakeOwnFolder();
    std::filesystem::create_directory(own / "notes.txt");
    std::ofstream(own / "a.txt", std::ios::binary) << "text of a\nsecond line";
    std::filesystem::create_symlink("/proc/self/mem", own / "mem.txt");
    EnterOwnFolder();

    const struct Case {
        const char* name;
        const char* payload; // nothing when the drag must offer none
        const char* said;    // the one line's telling part
    } cases[] = {{"notes.txt", nullptr, "is a folder"},
                 {"mem.txt", nullptr, "cannot be read"},
                 {"a.txt", "text of a\nsecond line", nullptr}};
    for (const Case& c : cases) {
        testing::internal::CaptureStdout();
        const ImGuiPayload* payload = StartDrag(c.name);
        const bool offered = payload && payload->IsDataType("TextSelected");
        const std::string text = offered ? static_cast<const char*>(payload->Data) : "";
        Frames(3); // the drag held on: still one line
        EndDrag();
        const std::string said = testing::internal::GetCapturedStdout();
        if (c.payload) {
            EXPECT_TRUE(offered) << c.name;
            EXPECT_EQ(text, c.payload) << c.name;
            EXPECT_EQ(said, "") << c.name;
        } else {
            EXPECT_FALSE(offered) << c.name << " offered \"" << text << "\"";
            EXPECT_EQ(Lines(said), 1) << c.name << ": " << said;
            EXPECT_NE(said.find(c.said), std::string::npos) << c.name << ": " << said;
            EXPECT_NE(said.find(c.name), std::string::npos) << c.name << ": " << said;
        }
    }
    // Still a text cell in the grid, and the editor still draws.
    EXPECT_TRUE(Find("notes.txt").has_value());
    EXPECT_EQ(browser->GetCurrentFolder(), "Resources\\KV\\" + ownName + "\\");
}

// On Linux '\' is part of a name. A folder named ..\..\..\.. beside the files
// would, read as a path, lead from Resources\KV\(id)\ to the folder above the
// program's; a text file named sub\..\..\..\..\o(id).txt to one beside the
// program; a picture named pic\..\p.png to one its name does not give.
// All are shown; entering the folder and dragging the files are refused with
// one line each, and a drop still lands in the folder shown.
TEST_F(ResourceBrowser, NamesHoldingABackslashAreShownButNeverLeadOutOfTheTree)
{
    MakeOwnFolder();
    const std::string id = std::to_string(::getpid());
    const std::string upFolder = "..\\..\\..\\..";
    const std::string upText = "sub\\..\\..\\..\\..\\o" + id + ".txt";
    const std::string upPicture = "pic\\..\\p.png";
    std::filesystem::create_directory(own / upFolder);
    std::filesystem::create_directory(own / "sub");
    std::ofstream(own / upText) << "inside";
    std::ofstream(own / upPicture) << "not a picture";
    const std::filesystem::path besideProgram = programFolder / ("o" + id + ".txt");
    std::ofstream(besideProgram) << "beside the program";
    const std::string dropped = "dropped-" + id + ".txt";
    const std::filesystem::path outside = std::filesystem::temp_directory_path() / ("tessaril-up-" + id);
    std::filesystem::create_directories(outside);
    std::ofstream(outside / dropped) << "dropped";
    EnterOwnFolder();

    for (const std::string& name : {upFolder, upText, upPicture})
        EXPECT_NE(std::find(browser->GetEntries().begin(), browser->GetEntries().end(), name),
                  browser->GetEntries().end())
            << name;
    for (const std::string& name : {upFolder, upText, upPicture})
        EXPECT_TRUE(Find(name.substr(0, 5)).has_value()) << name << " is not shown";

    const std::string folder = browser->GetCurrentFolder();
    const std::vector<std::string> entries = browser->GetEntries();
    const std::vector<std::string> back = browser->GetBackHistory();
    testing::internal::CaptureStdout();
    Click(Cell(upFolder, 5));
    Frame();
    std::string said = testing::internal::GetCapturedStdout();
    EXPECT_EQ(browser->GetCurrentFolder(), folder);
    EXPECT_EQ(browser->GetEntries(), entries);
    EXPECT_EQ(browser->GetBackHistory(), back);
    EXPECT_EQ(Lines(said), 1) << said;
    EXPECT_NE(said.find(upFolder), std::string::npos) << said;

    for (const std::string& name : {upText, upPicture}) {
        testing::internal::CaptureStdout();
        const ImGuiPayload* payload = StartDrag(name, 5);
        const bool offered = payload && payload->DataSize > 0;
        const std::string text = offered ? static_cast<const char*>(payload->Data) : "";
        EndDrag();
        said = testing::internal::GetCapturedStdout();
        EXPECT_FALSE(offered) << name << " offered \"" << text << "\"";
        EXPECT_EQ(Lines(said), 1) << name << ": " << said;
        EXPECT_NE(said.find(name), std::string::npos) << name << ": " << said;
    }

    // A file dropped now is copied into the folder shown, not above it.
    Drop({(outside / dropped).string()});
    Frame();
    const std::filesystem::path aboveProgram = programFolder.parent_path() / dropped;
    EXPECT_FALSE(std::filesystem::exists(aboveProgram));
    EXPECT_EQ(ReadAll(own / dropped), "dropped");

    std::filesystem::remove(aboveProgram);
    std::filesystem::remove(besideProgram);
    std::filesystem::remove_all(outside);
}

// A dropped file is copied by reading it: a link to a file that reads as
// empty but whose read fails (/proc/self/mem) leaves nothing behind and gives
// one line; a file read whole arrives byte for byte, with nothing else left
// beside it.
TEST_F(ResourceBrowser, ADroppedFileThatCannotBeReadLeavesNothingBehind)
{
    MakeOwnFolder();
    const std::string id = std::to_string(::getpid());
    const std::filesystem::path outside = std::filesystem::temp_directory_path() / ("tessaril-unread-" + id);
    std::filesystem::create_directories(outside);
    std::filesystem::create_symlink("/proc/self/mem", outside / "mem.scene");
    std::string bytes;
    for (int i = 0; i < 70000; ++i)
        bytes += static_cast<char>(i * 7 % 256);
    std::ofstream(outside / "bytes.png", std::ios::binary) << bytes;
    EnterOwnFolder();

    testing::internal::CaptureStdout();
    Drop({(outside / "mem.scene").string()});
    Frame();
    const std::string said = testing::internal::GetCapturedStdout();
    EXPECT_FALSE(std::filesystem::exists(own / "mem.scene"));
    EXPECT_EQ(Lines(said), 1) << said;
    EXPECT_NE(said.find("cannot be read"), std::string::npos) << said;
    EXPECT_NE(said.find("mem.scene"), std::string::npos) << said;

    Drop({(outside / "bytes.png").string()});
    Frame();
    EXPECT_EQ(ReadAll(own / "bytes.png"), bytes);
    EXPECT_EQ(platform::ListDirectory(own.string()), std::vector<std::string>{"bytes.png"});
    std::filesystem::remove_all(outside);
}

} // namespace
