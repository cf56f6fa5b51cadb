/*
 * Shows a file chooser for opening or saving and returns the chosen path, or an empty string when
 * nothing was chosen. OpenFileDialog and SaveFileDialog differ only in the save flag of the
 * request they hand to ShowDialog. ShowDialog first gives the request to an answer function, if
 * one was set through SetFileDialogAnswer. Otherwise it looks up zenity, then kdialog, on PATH and
 * has RunChooser start it, reading the path back from its standard output.
 */
#include "platform/FileDialog.h"

#include <cerrno>
#include <cstdlib>
#include <iostream>
#include <string>
#include <utility>
#include <vector>

#include <sys/wait.h>
#include <unistd.h>

namespace platform {
namespace {

// One answer function shared by every dialog; until SetFileDialogAnswer stores one it is empty,
// and ShowDialog then runs a real chooser.
FileDialogAnswer& Answer()
{
    static FileDialogAnswer answer;
    return answer;
}

// The full path of a program found on PATH, or empty.
std::string FindProgram(const std::string& name)
{
    const char* path = std::getenv("PATH");
    if (!path)
        return {};
    std::string folders = path;
    std::size_t start = 0;
    // The test is `<=` so the segment after the last colon is also looked at: for PATH
    // "/bin:/usr/bin" the second pass has start 5 and end 12.
    while (start <= folders.size()) {
        std::size_t end = folders.find(':', start);
        if (end == std::string::npos)
            end = folders.size();
        const std::string folder = folders.substr(start, end - start);
        // Empty entries, as in "/bin::/usr/bin", are skipped rather than searched as the current
        // folder.
        if (!folder.empty()) {
            const std::string candidate = folder + "/" + name;
            if (::access(candidate.c_str(), X_OK) == 0)
                return candidate;
        }
        start = end + 1;
    }
    return {};
}

// Runs the program with these arguments (no shell: names are passed as they
// are) and returns the first line it prints when it ends with status 0.
std::string RunChooser(const std::string& program, const std::vector<std::string>& arguments)
{
    int pipeEnds[2];
    if (::pipe(pipeEnds) != 0)
        return {};
    // argv points into `program` and `arguments`, which must stay alive until execv; the trailing
    // null ends the list.
    std::vector<char*> argv;
    argv.push_back(const_cast<char*>(program.c_str()));
    for (const std::string& argument : arguments)
        argv.push_back(const_cast<char*>(argument.c_str()));
    argv.push_back(nullptr);

    const pid_t child = ::fork();
    if (child < 0) {
        ::close(pipeEnds[0]);
        ::close(pipeEnds[1]);
        return {};
    }
    // In the child, standard output becomes the pipe's write end; if execv fails, exit status 127
    // makes the parent return an empty string.
    if (child == 0) {
        ::dup2(pipeEnds[1], STDOUT_FILENO);
        ::close(pipeEnds[0]);
        ::close(pipeEnds[1]);
        ::execv(program.c_str(), argv.data());
        ::_exit(127);
    }
    ::close(pipeEnds[1]);
    // With the parent's write end closed, read returns 0 once the child has closed its output,
    // which ends the loop.
    std::string output;
    char buffer[1024];
    for (;;) {
        // A read cut short by a signal (EINTR) is repeated; any other error stops reading and
        // keeps what came so far.
        const ssize_t got = ::read(pipeEnds[0], buffer, sizeof(buffer));
        if (got > 0)
            output.append(buffer, static_cast<std::size_t>(got));
        else if (got == 0 || errno != EINTR)
            break;
    }
    ::close(pipeEnds[0]);
    int status = 0;
    while (::waitpid(child, &status, 0) < 0 && errno == EINTR) {
    }
    // A cancelled chooser exits with a nonzero status, so it gives an empty string, the same as a
    // failed start.
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0)
        return {};
    // Only the first line is kept, without its newline: "/home/a.txt\n" becomes "/home/a.txt".
    const std::size_t lineEnd = output.find('\n');
    if (lineEnd != std::string::npos)
        output.resize(lineEnd);
    return output;
}

std::string ShowDialog(const FileDialogRequest& request)
{
    if (Answer())
        return Answer()(request);
    if (const std::string zenity = FindProgram("zenity"); !zenity.empty()) {
        // The filter reads as name, " | ", pattern, for example "Maps | *.map".
        std::vector<std::string> arguments = {"--file-selection", "--title=" + request.title,
                                              "--file-filter=" + request.filterName + " | " + request.pattern};
        if (request.save) {
            arguments.emplace_back("--save");
            arguments.emplace_back("--confirm-overwrite");
        }
        return RunChooser(zenity, arguments);
    }
    if (const std::string kdialog = FindProgram("kdialog"); !kdialog.empty()) {
        // kdialog asks before replacing a file by itself.
        return RunChooser(kdialog, {"--title", request.title,
                                    request.save ? "--getsavefilename" : "--getopenfilename", ".",
                                    request.pattern + "|" + request.filterName});
    }
    // With neither program found, the message is printed and the empty answer is the same as a
    // cancel.
    std::cout << "No file dialog can be shown: neither zenity nor kdialog is installed" << std::endl;
    return {};
}

} // namespace

void SetFileDialogAnswer(FileDialogAnswer answer)
{
    Answer() = std::move(answer);
}

std::string OpenFileDialog(const std::string& title, const std::string& filterName, const std::string& pattern)
{
    return ShowDialog({false, title, filterName, pattern});
}

std::string SaveFileDialog(const std::string& title, const std::string& filterName, const std::string& pattern)
{
    return ShowDialog({true, title, filterName, pattern});
}

} // namespace platform
