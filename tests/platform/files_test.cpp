#include "platform/Files.h"
#include "platform/MessageBox.h"
#include "platform/Messages.h"
#include "platform/Time.h"
#include "platform/Window.h"

#include <SDL.h>

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <mutex>
#include <pthread.h>
#include <filesystem>
#include <thread>
#include <fstream>
#include <unistd.h>

namespace fs = std::filesystem;

namespace {

// A private folder per test, so suites running in parallel never meet.
class TempFolder : public ::testing::Test {
protected:
    void SetUp() override
    {
        root = fs::temp_directory_path() /
               ("tessaril_files_" + std::to_string(::getpid()) + "_" +
                ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(root);
        fs::create_directories(root);
    }
    void TearDown() override { fs::remove_all(root); }

    void Touch(const std::string& name) { std::ofstream(root / name) << "x"; }

    fs::path root;
};

} // namespace

TEST(NativePath, TurnsEveryBackslashIntoASlashAndKeepsCase)
{
    EXPECT_EQ(platform::NativePath("Resources\\Scenes\\MainMenu.scene"), "Resources/Scenes/MainMenu.scene");
    EXPECT_EQ(platform::NativePath("a/b\\\\C"), "a/b//C");
    EXPECT_EQ(platform::NativePath(""), "");
}

TEST_F(TempFolder, ListingIsSortedByByteOrderWithoutDotEntries)
{
    for (const char* name : {"b.prefab", "B.prefab", "a.prefab", "_x", "Z10", "Z2", "\xC3\xA9t\xC3\xA9"})
        Touch(name);
    fs::create_directory(root / "Engine");

    const std::vector<std::string> expected = {"B.prefab", "Engine", "Z10", "Z2", "_x", "a.prefab", "b.prefab",
                                               "\xC3\xA9t\xC3\xA9"};
    EXPECT_EQ(platform::ListDirectory(root.string()), expected);
    // The Win32-style spellings callers build: backslashes and a trailing "*".
    EXPECT_EQ(platform::ListDirectory(root.string() + "\\*"), expected);
    EXPECT_EQ(platform::ListDirectory(root.string() + "/"), expected);
}

TEST_F(TempFolder, MissingOrUnreadableFolderListsNothing)
{
    EXPECT_TRUE(platform::ListDirectory((root / "nowhere").string()).empty());
    Touch("file");
    EXPECT_TRUE(platform::ListDirectory((root / "file").string()).empty());
    EXPECT_TRUE(platform::ListDirectory(root.string()).size() == 1);
}

TEST_F(TempFolder, ExistenceFollowsNativePaths)
{
    fs::create_directory(root / "Sub");
    Touch("Sub/Tooltip.png");
    const std::string base = root.string();
    EXPECT_TRUE(platform::FileExists(base + "\\Sub\\Tooltip.png"));
    EXPECT_FALSE(platform::FileExists(base + "\\Sub\\ToolTip.png")); // names are case-exact
    EXPECT_TRUE(platform::IsDirectory(base + "\\Sub"));
    EXPECT_FALSE(platform::IsDirectory(base + "\\Sub\\Tooltip.png"));
}

TEST_F(TempFolder, ReplacingAFileNeverShowsAReaderAPartOfIt)
{
    // Two programs in one folder: one rewrites its settings while the other
    // reads them. Every read must be one whole version.
    const std::string path = (root / "settings.ini").string();
    const std::string shortText(100, 'a');
    const std::string longText(200000, 'b');
    ASSERT_TRUE(platform::ReplaceFileText(path, shortText));

    std::thread writer([&] {
        for (int i = 0; i < 200; ++i)
            platform::ReplaceFileText(path, i % 2 ? shortText : longText);
    });
    int partial = 0;
    for (int i = 0; i < 400; ++i)
    {
        std::string text;
        ASSERT_EQ(platform::ReadFileText(path, text), platform::FileRead::Read);
        partial += text != shortText && text != longText;
    }
    writer.join();
    EXPECT_EQ(partial, 0);
    // Only the file itself is left: no temporary files beside it.
    EXPECT_EQ(platform::ListDirectory(root.string()), std::vector<std::string>{"settings.ini"});
}

// A file that opens but fails every read (an I/O error; /proc/self/mem fails
// with EIO at offset 0) is reported, never thrown through the caller.
TEST_F(TempFolder, AFileThatOpensButCannotBeReadIsUnreadable)
{
    fs::create_symlink("/proc/self/mem", root / "config.ini");
    std::string text = "left over";
    EXPECT_EQ(platform::ReadFileText((root / "config.ini").string(), text), platform::FileRead::Unreadable);
    EXPECT_TRUE(text.empty());
    EXPECT_STREQ(platform::DescribeFileRead(platform::FileRead::Unreadable), "cannot be read");

    // Other results, and a file longer than one block read whole.
    const std::string big(100000, 'z');
    std::ofstream(root / "big.txt", std::ios::binary) << big;
    fs::create_directory(root / "folder.scene");
    const struct Case {
        std::string name;
        platform::FileRead result;
        std::string text;
    } cases[] = {{"big.txt", platform::FileRead::Read, big},
                 {"folder.scene", platform::FileRead::Folder, ""},
                 {"none.ini", platform::FileRead::Missing, ""}};
    for (const Case& c : cases) {
        EXPECT_EQ(platform::ReadFileText((root / c.name).string(), text), c.result) << c.name;
        EXPECT_EQ(text, c.text) << c.name;
    }
}

TEST_F(TempFolder, AFailedReplaceLeavesWhatWasThere)
{
    fs::create_directories(root / "folder");
    std::ofstream(root / "folder" / "keep") << "x";
    EXPECT_FALSE(platform::ReplaceFileText((root / "folder").string(), "text"));
    EXPECT_TRUE(fs::is_directory(root / "folder"));
    EXPECT_FALSE(platform::ReplaceFileText((root / "missing" / "file").string(), "text"));
    EXPECT_EQ(platform::ListDirectory(root.string()), std::vector<std::string>{"folder"});
}

TEST(ExecutableFolder, IsTheFolderOfTheRunningProgram)
{
    const std::string path = platform::ExecutablePath();
    const std::string folder = platform::ExecutableFolder();
    ASSERT_FALSE(folder.empty());
    EXPECT_NE(folder.back(), '/');
    EXPECT_TRUE(fs::is_regular_file(path));
    EXPECT_EQ(fs::path(path).parent_path(), fs::path(folder));
}

TEST(PerformanceCounter, RunsForwardAtItsFrequency)
{
    const std::int64_t frequency = platform::PerformanceFrequency();
    ASSERT_GT(frequency, 0);
    const std::int64_t first = platform::PerformanceCounter();
    const auto until = std::chrono::steady_clock::now() + std::chrono::milliseconds(20);
    while (std::chrono::steady_clock::now() < until) {
    }
    const std::int64_t second = platform::PerformanceCounter();
    EXPECT_GE(static_cast<double>(second - first) / static_cast<double>(frequency), 0.019);
}

TEST(MessageBox, PrintsCaptionAndTextInsteadOfBlocking)
{
    platform::SetMessageBoxPrintsOnly(true);
    ::testing::internal::CaptureStdout();
    platform::ShowMessageBox("Error", "Failed to create Context!");
    EXPECT_EQ(::testing::internal::GetCapturedStdout(), "Failed to create Context!: Error\n");
}

namespace {

// The child processes of every thread of this program, running or not yet
// reaped.
std::vector<pid_t> ChildProcesses()
{
    std::vector<pid_t> found;
    std::error_code error;
    for (const auto& task : fs::directory_iterator("/proc/self/task", error)) {
        std::ifstream children(task.path() / "children");
        for (pid_t child = 0; children >> child;)
            found.push_back(child);
    }
    return found;
}

// Armed, the next fork of this program first asks for the end and gives the
// waiting side time to see it: the end then comes before the dialog's
// process exists, the order that once left that process behind.
std::atomic<bool> endAtNextFork{false};
SDL_Event endingAtFork{};

void AskForTheEndBeforeTheFork()
{
    if (!endAtNextFork.exchange(false))
        return;
    SDL_PushEvent(&endingAtFork);
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
}

} // namespace

// A dialog nobody answers must not keep the program alive: a quit (the window
// system's, or SIGINT/SIGTERM, which SDL turns into one) or a close button
// takes it down, prints its text and stays queued for the main loop. However
// the end and the dialog's own process meet in time, that process is gone
// when the wait ends.
TEST(MessageBox, QuitOrCloseWhileADialogIsUpEndsTheWait)
{
    ASSERT_TRUE(platform::RegisterWindowClass("messagebox-test", &platform::DefWindowProc));
    const platform::WindowHandle window =
        platform::CreateWindow("messagebox-test", "Dialog", platform::WindowStyle::Framed, 64, 64);
    ASSERT_NE(window, nullptr);
    const Uint32 id = platform::GetNativeWindowId(window);
    SDL_FlushEvents(SDL_FIRSTEVENT, SDL_LASTEVENT);
    platform::SetMessageBoxPrintsOnly(false);
    ASSERT_TRUE(ChildProcesses().empty());
    static std::once_flag registered;
    std::call_once(registered, [] { pthread_atfork(&AskForTheEndBeforeTheFork, nullptr, nullptr); });

    SDL_Event close{};
    close.type = SDL_WINDOWEVENT;
    close.window.event = SDL_WINDOWEVENT_CLOSE;
    close.window.windowID = id;
    SDL_Event quit{};
    quit.type = SDL_QUIT;
    for (const SDL_Event& ending : {quit, close}) {
        for (const bool beforeTheDialogsProcess : {true, false}) {
            SCOPED_TRACE(std::string(ending.type == SDL_QUIT ? "quit" : "close") +
                         (beforeTheDialogsProcess ? ", before the dialog's process" : ", while the dialog is up"));
            std::atomic<bool> returned{false};
            std::thread later;
            if (beforeTheDialogsProcess) {
                endingAtFork = ending;
                endAtNextFork = true;
            } else {
                // Once the dialog's process exists (or the dialog gave up).
                later = std::thread([ending, &returned] {
                    while (ChildProcesses().empty() && !returned)
                        std::this_thread::sleep_for(std::chrono::milliseconds(5));
                    SDL_Event copy = ending;
                    SDL_PushEvent(&copy);
                });
            }
            const auto start = std::chrono::steady_clock::now();
            ::testing::internal::CaptureStdout();
            platform::ShowMessageBox("Nobody answers", "Waiting");
            const std::string out = ::testing::internal::GetCapturedStdout();
            const auto waited = std::chrono::steady_clock::now() - start;
            returned = true;
            if (later.joinable())
                later.join();
            endAtNextFork = false;
            EXPECT_TRUE(ChildProcesses().empty()) << "the dialog's process outlived the wait";
            EXPECT_LT(waited, std::chrono::seconds(20));
            EXPECT_EQ(out, "Waiting: Nobody answers\n");
            SDL_PumpEvents();
            EXPECT_EQ(SDL_PeepEvents(nullptr, 0, SDL_PEEKEVENT, ending.type, ending.type), 1);

            // With the end already asked for, the next dialog only prints.
            ::testing::internal::CaptureStdout();
            platform::ShowMessageBox("Too late", "Later");
            EXPECT_EQ(::testing::internal::GetCapturedStdout(), "Later: Too late\n");
            SDL_FlushEvents(SDL_FIRSTEVENT, SDL_LASTEVENT);
        }
    }
    platform::SetMessageBoxPrintsOnly(true);
    platform::DestroyWindow(window);
    SDL_FlushEvents(SDL_FIRSTEVENT, SDL_LASTEVENT);
}
