#pragma once
// A modal message box with one OK button, shown without an owner window.
//
// Where nobody could answer a dialog it must not block: the box then prints
// "<caption>: <text>" as one line on standard output instead. That happens
//  - when the environment variable TESSARIL_MESSAGEBOX is "stdout" (the test
//    suites and CI set it; an X server such as Xvfb is there, but no one to
//    click OK),
//  - after SetMessageBoxPrintsOnly(true),
//  - when no display is usable (no DISPLAY nor WAYLAND_DISPLAY, or the dialog
//    cannot be shown).
//  - when the program is already being asked to end.
//
// While the dialog is up the program still ends as it would without it: the
// close button of a window, SIGINT and SIGTERM take the dialog down (its text
// is printed instead) and stay queued for the main loop.

#include <string>

namespace platform {

void ShowMessageBox(const std::string& text, const std::string& caption);

// Overrides the environment: true prints every box, false shows dialogs
// where a display is usable.
void SetMessageBoxPrintsOnly(bool printOnly);

} // namespace platform
