// The open and save dialogs: a set answer stands in for the desktop's chooser;
// without one the chooser found on PATH runs with its arguments passed as they
// are (no shell), its printed path is the result, and a cancel gives nothing.
#include "platform/FileDialog.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include <unistd.h>

namespace {

// Each test gets a temporary folder and the caller's PATH back; TearDown also clears any set
// answer, so no test's chooser or hook carries over into the next.
class FileDialogs : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The process id in the name keeps parallel runs of this binary out of each other's
        // folders.
        folder = std::filesystem::temp_directory_path() / ("tessaril-dialog-" + std::to_string(::getpid()));
        std::filesystem::create_directories(folder);
        // If PATH is unset, savedPath stays empty and TearDown sets PATH to an empty string.
        if (const char* path = std::getenv("PATH"))
            savedPath = path;
    }
    void TearDown() override
    {
        ::setenv("PATH", savedPath.c_str(), 1);
        platform::SetFileDialogAnswer(nullptr);
        std::filesystem::remove_all(folder);
    }

    // A stand-in chooser that writes its arguments one a line, prints `answer`
    // and ends with `status`; the only program on PATH.
    void FakeChooser(const std::string& name, const std::string& answer, int status)
    {
        const auto program = folder / name;
        // The answer lives in its own file, so the script just copies it out with cat and never
        // has to quote it.
        std::ofstream(folder / "answer") << answer << "\n";
        std::ofstream(program) << "#!/bin/sh\n"
                               << "for a in \"$@\"; do printf '%s\\n' \"$a\"; done > '" << (folder / "args").string()
                               << "'\ncat '" << (folder / "answer").string() << "'\nexit " << status << "\n";
        // owner_all makes the script executable so the dialog can run it by name.
        std::filesystem::permissions(program, std::filesystem::perms::owner_all);
        ::setenv("PATH", (folder.string() + ":/bin:/usr/bin").c_str(), 1);
    }
    std::string Arguments() const
    {
        std::ifstream in(folder / "args");
        // Reads the arguments file whole; it holds one argument per line in the order the chooser
        // received them.
        return std::string(std::istreambuf_iterator<char>(in), {});
    }

    std::filesystem::path folder;
    std::string savedPath;
};

TEST_F(FileDialogs, ASetAnswerIsAskedWithTheDialogsTitleAndFilter)
{
    platform::FileDialogRequest seen;
    // With an answer set, no chooser runs: the hook gets the request and its return value is the
    // result.
    platform::SetFileDialogAnswer([&](const platform::FileDialogRequest& request) {
        seen = request;
        return std::string("/somewhere/level.scene");
    });
    EXPECT_EQ(platform::SaveFileDialog("Save World", "Scene", "*.scene"), "/somewhere/level.scene");
    EXPECT_TRUE(seen.save);
    EXPECT_EQ(seen.title, "Save World");
    EXPECT_EQ(seen.filterName, "Scene");
    EXPECT_EQ(seen.pattern, "*.scene");
}

TEST_F(FileDialogs, ZenityGetsTheArgumentsAsTheyAreAndItsAnswerIsTheResult)
{
    if (access("/bin/sh", X_OK) != 0)
        GTEST_SKIP() << "no /bin/sh for the stand-in chooser";
    FakeChooser("zenity", "/tmp/a dir/it's $HOME.scene", 0);
    EXPECT_EQ(platform::SaveFileDialog("Save World", "Scene", "*.scene"), "/tmp/a dir/it's $HOME.scene");
    // Saving adds --save and --confirm-overwrite after the filter; the spaces, quote and $HOME in
    // the answer come back unchanged.
    EXPECT_EQ(Arguments(), "--file-selection\n--title=Save World\n--file-filter=Scene | *.scene\n--save\n"
                           "--confirm-overwrite\n");
    EXPECT_EQ(platform::OpenFileDialog("Open World", "Scene", "*.scene"), "/tmp/a dir/it's $HOME.scene");
    EXPECT_EQ(Arguments(), "--file-selection\n--title=Open World\n--file-filter=Scene | *.scene\n");
}

TEST_F(FileDialogs, ACancelledChooserGivesNothing)
{
    if (access("/bin/sh", X_OK) != 0)
        GTEST_SKIP() << "no /bin/sh for the stand-in chooser";
    // The script prints a path but exits with 1, and that exit status alone makes the result
    // empty.
    FakeChooser("kdialog", "/ignored.scene", 1);
    EXPECT_EQ(platform::OpenFileDialog("Open World", "Scene", "*.scene"), "");
    EXPECT_EQ(Arguments(), "--title\nOpen World\n--getopenfilename\n.\n*.scene|Scene\n");
}

TEST_F(FileDialogs, WithoutAnyChooserItSaysSoAndGivesNothing)
{
    ::setenv("PATH", folder.string().c_str(), 1);
    testing::internal::CaptureStdout();
    EXPECT_EQ(platform::OpenFileDialog("Open World", "Scene", "*.scene"), "");
    EXPECT_NE(testing::internal::GetCapturedStdout().find("neither zenity nor kdialog"), std::string::npos);
}

} // namespace
