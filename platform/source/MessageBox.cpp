#include "platform/MessageBox.h"

#include <SDL.h>

#include <atomic>
#include <csignal>
#include <cstdlib>
#include <fstream>
#include <iostream>
#include <memory>
#include <mutex>
#include <optional>
#include <string_view>
#include <thread>

#include <pthread.h>
#include <sys/prctl.h>
#include <sys/syscall.h>
#include <sys/types.h>
#include <unistd.h>

namespace platform {

namespace {

std::optional<bool> printOnlyOverride;

bool PrintsOnly()
{
    if (printOnlyOverride)
        return *printOnlyOverride;
    const char* mode = std::getenv("TESSARIL_MESSAGEBOX");
    if (mode && std::string_view(mode) == "stdout")
        return true;
    const char* x11 = std::getenv("DISPLAY");
    const char* wayland = std::getenv("WAYLAND_DISPLAY");
    return !(x11 && *x11) && !(wayland && *wayland);
}

void Print(const std::string& text, const std::string& caption)
{
    std::cout << caption << ": " << text << std::endl;
}

// True when the program is being asked to end: a quit (the last window closed,
// SIGINT or SIGTERM, which SDL turns into one when events are pumped) or the
// close button of a window. The events stay queued for the main loop.
bool EndRequested()
{
    if (!SDL_WasInit(SDL_INIT_EVENTS))
        return false;
    SDL_PumpEvents();
    if (SDL_PeepEvents(nullptr, 0, SDL_PEEKEVENT, SDL_QUIT, SDL_QUIT) > 0)
        return true;
    SDL_Event events[64];
    const int count = SDL_PeepEvents(events, 64, SDL_PEEKEVENT, SDL_WINDOWEVENT, SDL_WINDOWEVENT);
    for (int i = 0; i < count; ++i) {
        if (events[i].window.event == SDL_WINDOWEVENT_CLOSE)
            return true;
    }
    return false;
}

// A dialog shown on a thread of its own, so that the main thread can go on
// watching for the end of the program while nobody answers it.
struct Dialog {
    std::string text;
    std::string caption;
    std::atomic<bool> done{false};
    std::atomic<bool> shown{false};
    std::atomic<pid_t> thread{0};
};

// The window system's dialog runs in a child process that SDL forks from the
// dialog's thread. Whenever that fork happens, even after the program has
// stopped waiting for the dialog, the child is bound to that thread: it is
// killed when the thread ends (with the program at the latest), so no dialog
// outlives the program or holds its output open.
thread_local bool forksDialogs = false;
std::atomic<pid_t> dialogParent{0};

void BindDialogChild()
{
    if (!forksDialogs)
        return;
    prctl(PR_SET_PDEATHSIG, SIGKILL);
    if (getppid() != dialogParent) // the thread ended before the line above
        _exit(1);
}

void RunDialog(const std::shared_ptr<Dialog>& dialog)
{
    static std::once_flag bound;
    std::call_once(bound, [] { pthread_atfork(nullptr, nullptr, &BindDialogChild); });
    forksDialogs = true;
    dialogParent = getpid();
    dialog->thread = static_cast<pid_t>(syscall(SYS_gettid));
    dialog->shown = SDL_ShowSimpleMessageBox(SDL_MESSAGEBOX_INFORMATION, dialog->caption.c_str(),
                                             dialog->text.c_str(), nullptr) == 0;
    dialog->done = true;
}

// Kills the dialog's child processes. SIGKILL, because the child is a copy of
// this program and keeps its signal handlers: SDL's turns SIGTERM into a quit
// event the child never reads.
void EndDialogProcesses(pid_t thread)
{
    std::ifstream children("/proc/self/task/" + std::to_string(thread) + "/children");
    pid_t child = 0;
    while (children >> child)
        kill(child, SIGKILL);
}

} // namespace

void ShowMessageBox(const std::string& text, const std::string& caption)
{
    // Once the program is asked to end, nobody should have to click first.
    if (PrintsOnly() || EndRequested())
        return Print(text, caption);

    auto dialog = std::make_shared<Dialog>();
    dialog->text = text;
    dialog->caption = caption;
    std::thread worker(RunDialog, dialog);
    while (!dialog->done) {
        if (EndRequested()) {
            // The close or the signal stays queued: the main loop ends the
            // program as it would without the dialog.
            Print(text, caption);
            // The dialog's process may not exist yet (SDL forks it a little
            // after the thread starts): it is killed whenever it appears,
            // until the thread returns.
            for (int wait = 0; wait < 1000 && !dialog->done; ++wait) {
                if (const pid_t thread = dialog->thread)
                    EndDialogProcesses(thread);
                SDL_Delay(10);
            }
            if (dialog->done)
                worker.join();
            else
                worker.detach(); // a dialog shown in this process itself: it goes when the process does
            return;
        }
        SDL_Delay(15);
    }
    worker.join();
    if (!dialog->shown)
        Print(text, caption);
}

void SetMessageBoxPrintsOnly(bool printOnly)
{
    printOnlyOverride = printOnly;
}

} // namespace platform
