#pragma once
// Modal open and save dialogs for one kind of file. On a desktop they run the
// desktop's own file chooser (zenity, else kdialog) as a separate program and
// wait for it, so the caller's loop stands still meanwhile, as a modal dialog
// makes it. A cancelled dialog, or none at all, gives the empty string.
#include <functional>
#include <string>

namespace platform {

struct FileDialogRequest {
    bool save = false;       // a save dialog (asks before replacing a file)
    std::string title;       // e.g. "Open World"
    std::string filterName;  // e.g. "Scene"
    std::string pattern;     // e.g. "*.scene"
};

// Answers every dialog in place of the desktop's chooser while set (an empty
// function puts the chooser back): how a program without a user, such as a
// test, picks its file.
using FileDialogAnswer = std::function<std::string(const FileDialogRequest& request)>;
void SetFileDialogAnswer(FileDialogAnswer answer);

// The chosen file's path, or empty.
std::string OpenFileDialog(const std::string& title, const std::string& filterName, const std::string& pattern);
std::string SaveFileDialog(const std::string& title, const std::string& filterName, const std::string& pattern);

} // namespace platform
