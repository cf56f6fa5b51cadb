/*
 * Runs the Debug Log window: a filterable, scrolling list of formatted lines above an input line
 * that knows three commands. AddLine appends a line and asks the view to scroll to the end.
 * RunCommand echoes the input, moves it to the end of the history and acts on it. OnInputEdit,
 * reached through ForwardInputEdit, handles Tab completion against commandNames and Up/Down
 * history browsing, where historyCursor -1 means the fresh input line.
 */
#include "editor/DebugLogSystem.h"

#include "kv/ecs/WorldCore.h"
#include "kv/editor/ImGuiSystem.h"

#include <imgui.h>

#include <cctype>
#include <cstdarg>
#include <cstdio>
#include <cstring>

namespace Engine {
namespace {

// Compares the upper-case forms up to the first difference or the end of both.
int CompareIgnoringCase(const char* a, const char* b)
{
    // Gives upper(b) minus upper(a) at the first mismatch, so ("help", "HELP") gives 0 and ("A",
    // "B") gives 1. Callers test only for zero.
    int difference = 0;
    while ((difference = std::toupper(static_cast<unsigned char>(*b)) - std::toupper(static_cast<unsigned char>(*a))) ==
               0 &&
           *a) {
        ++a;
        ++b;
    }
    return difference;
}

// The same test over at most count characters. With count 2, "HELP" against "he" gives 0, which
// lets a typed prefix match a name. A count of 0 gives 0, so an empty word matches every name.
int CompareIgnoringCase(const char* a, const char* b, int count)
{
    int difference = 0;
    while (count > 0 &&
           (difference = std::toupper(static_cast<unsigned char>(*b)) - std::toupper(static_cast<unsigned char>(*a))) ==
               0 &&
           *a) {
        ++a;
        ++b;
        --count;
    }
    return difference;
}

int ForwardInputEdit(ImGuiInputTextCallbackData* data)
{
    return static_cast<DebugLogSystem*>(data->UserData)->OnInputEdit(data);
}

} // namespace

DebugLogSystem::~DebugLogSystem()
{
    if (registered && world)
        if (KV::ImGuiSystem* host = world->GetSystem<KV::ImGuiSystem>())
            host->RemoveWindow(KV::ImGuiCallback(this, &DebugLogSystem::OnDraw));
}

void DebugLogSystem::OnCreate(std::uint32_t /*capacity*/)
{
    // Log, input and cursor reset on each creation hook, but the command history is kept and the
    // window is registered only once.
    ClearLines();
    std::memset(inputBuffer, 0, sizeof(inputBuffer));
    historyCursor = -1;
    commandNames = {"HELP", "HISTORY", "CLEAR"};
    KV::ImGuiSystem* host = world->GetSystem<KV::ImGuiSystem>();
    if (!host || registered)
        return;
    KV::WindowDesc desc;
    desc.name = "Debug Log";
    desc.open = &open;
    desc.flags = ImGuiWindowFlags_NoCollapse;
    desc.position = {{100.0f, 0.0f}, ImGuiCond_Once, {0.0f, 0.0f}, false};
    desc.size = {{800.0f, 300.0f}, ImGuiCond_Once, false};
    host->AddWindow(KV::ImGuiCallback(this, &DebugLogSystem::OnDraw), desc);
    registered = true;
}

void DebugLogSystem::AddLine(const char* format, ...)
{
    char buffer[1024];
    va_list arguments;
    va_start(arguments, format);
    // Longer output is cut to 1023 characters and still ends in a terminator.
    std::vsnprintf(buffer, sizeof(buffer), format, arguments);
    va_end(arguments);
    logLines.emplace_back(buffer);
    scrollToEnd = true;
}

void DebugLogSystem::ClearLines()
{
    logLines.clear();
    logLines.shrink_to_fit();
    scrollToEnd = true;
}

void DebugLogSystem::RunCommand(const char* command)
{
    // The "# " prefix is what OnDraw colours as an echoed command.
    AddLine("# %s\n", command);

    historyCursor = -1;
    // Searches from the newest entry and removes one match, ignoring case. So "help" after "HELP"
    // leaves a single entry, now last and spelled as last typed.
    for (int i = static_cast<int>(commandHistory.size()) - 1; i >= 0; --i)
        if (CompareIgnoringCase(commandHistory[static_cast<std::size_t>(i)].c_str(), command) == 0) {
            commandHistory.erase(commandHistory.begin() + i);
            break;
        }
    commandHistory.emplace_back(command);

    if (CompareIgnoringCase(command, "CLEAR") == 0) {
        ClearLines();
    } else if (CompareIgnoringCase(command, "HELP") == 0) {
        AddLine("Commands:");
        for (const char* name : commandNames)
            AddLine("- %s", name);
    } else if (CompareIgnoringCase(command, "HISTORY") == 0) {
        const int count = static_cast<int>(commandHistory.size());
        // Shows at most the last ten, so with 14 entries it lists indices 4 to 13.
        for (int i = count >= 10 ? count - 10 : 0; i < count; ++i)
            AddLine("%3d: %s\n", i, commandHistory[static_cast<std::size_t>(i)].c_str());
    } else {
        AddLine("Unknown command: '%s'\n", command);
    }
}

int DebugLogSystem::OnInputEdit(ImGuiInputTextCallbackData* data)
{
    switch (data->EventFlag) {
    case ImGuiInputTextFlags_CallbackCompletion: {
        // The word runs back from the cursor to the last space, tab, comma or semicolon.
        const char* wordEnd = data->Buf + data->CursorPos;
        const char* wordStart = wordEnd;
        while (wordStart > data->Buf) {
            const char c = wordStart[-1];
            if (c == ' ' || c == '\t' || c == ',' || c == ';')
                break;
            --wordStart;
        }
        const int wordLength = static_cast<int>(wordEnd - wordStart);
        std::vector<const char*> candidates;
        for (const char* name : commandNames)
            if (CompareIgnoringCase(name, wordStart, wordLength) == 0)
                candidates.push_back(name);

        if (candidates.empty()) {
            AddLine("No match for \"%.*s\"!\n", wordLength, wordStart);
        } else if (candidates.size() == 1) {
            // With one match the word is replaced by the full name plus a space, so "he" becomes
            // "HELP ".
            data->DeleteChars(static_cast<int>(wordStart - data->Buf), wordLength);
            data->InsertChars(data->CursorPos, candidates[0]);
            data->InsertChars(data->CursorPos, " ");
        } else {
            int matchLength = wordLength;
            for (;;) {
                int c = 0;
                bool allMatch = true;
                for (std::size_t i = 0; i < candidates.size() && allMatch; ++i) {
                    if (i == 0)
                        c = std::toupper(static_cast<unsigned char>(candidates[i][matchLength]));
                    else if (c == 0 || c != std::toupper(static_cast<unsigned char>(candidates[i][matchLength])))
                        allMatch = false;
                }
                if (!allMatch)
                    break;
                ++matchLength;
            }
            // Stays zero only for an empty word whose candidates already differ at the first
            // character, as HELP, HISTORY and CLEAR do. Then nothing is replaced.
            if (matchLength > 0) {
                data->DeleteChars(static_cast<int>(wordStart - data->Buf), wordLength);
                data->InsertChars(data->CursorPos, candidates[0], candidates[0] + matchLength);
            }
            AddLine("Possible matches:\n");
            for (const char* candidate : candidates)
                AddLine("- %s\n", candidate);
        }
        break;
    }
    case ImGuiInputTextFlags_CallbackHistory: {
        const int previous = historyCursor;
        const int count = static_cast<int>(commandHistory.size());
        // Up from the fresh line jumps to the newest entry and stops at the oldest. Down past the
        // newest entry returns to -1, the empty line.
        if (data->EventKey == ImGuiKey_UpArrow) {
            if (historyCursor == -1)
                historyCursor = count - 1;
            else if (historyCursor > 0)
                --historyCursor;
        } else if (data->EventKey == ImGuiKey_DownArrow) {
            if (historyCursor != -1 && ++historyCursor >= count)
                historyCursor = -1;
        }
        // Rewritten only when the cursor moved, so pressing Up at the oldest entry keeps edits
        // made to it.
        if (previous != historyCursor) {
            const char* entry = historyCursor >= 0 ? commandHistory[static_cast<std::size_t>(historyCursor)].c_str() : "";
            data->DeleteChars(0, data->BufTextLen);
            data->InsertChars(0, entry);
        }
        break;
    }
    default:
        break;
    }
    return 0;
}

void DebugLogSystem::OnDraw()
{
    if (ImGui::BeginPopupContextItem()) {
        if (ImGui::MenuItem("Close Console"))
            open = false;
        ImGui::EndPopup();
    }

    if (ImGui::SmallButton("Clear"))
        ClearLines();
    ImGui::SameLine();
    const bool copyToClipboard = ImGui::SmallButton("Copy");
    ImGui::SameLine();
    if (ImGui::SmallButton("Scroll to bottom"))
        scrollToEnd = true;
    ImGui::Separator();

    // One filter for the program: it keeps its text across instances.
    static ImGuiTextFilter filter;
    ImGui::PushStyleVar(ImGuiStyleVar_FramePadding, ImVec2(0.0f, 0.0f));
    filter.Draw("Filter", 180.0f);
    ImGui::PopStyleVar();
    ImGui::Separator();

    const float footerHeight = ImGui::GetStyle().ItemSpacing.y + ImGui::GetFrameHeightWithSpacing();
    ImGui::BeginChild("ScrollingRegion", ImVec2(0.0f, -footerHeight), false, ImGuiWindowFlags_HorizontalScrollbar);
    if (ImGui::BeginPopupContextWindow()) {
        if (ImGui::Selectable("Clear"))
            ClearLines();
        ImGui::EndPopup();
    }
    ImGui::PushStyleVar(ImGuiStyleVar_ItemSpacing, ImVec2(4.0f, 1.0f));
    // Only drawn text is captured, so Copy takes just the lines that pass the filter.
    if (copyToClipboard)
        ImGui::LogToClipboard();
    for (const std::string& line : logLines) {
        const char* text = line.c_str();
        if (!filter.PassFilter(text))
            continue;
        ImVec4 colour;
        bool coloured = false;
        // Lines containing "[error]" anywhere, or starting with "# ", get their own colour for
        // that one line.
        if (std::strstr(text, "[error]")) {
            colour = ImVec4(1.0f, 0.4f, 0.4f, 1.0f);
            coloured = true;
        } else if (std::strncmp(text, "# ", 2) == 0) {
            colour = ImVec4(1.0f, 0.78f, 0.58f, 1.0f);
            coloured = true;
        }
        if (coloured)
            ImGui::PushStyleColor(ImGuiCol_Text, colour);
        ImGui::TextUnformatted(text);
        if (coloured)
            ImGui::PopStyleColor();
    }
    if (copyToClipboard)
        ImGui::LogFinish();
    if (scrollToEnd)
        ImGui::SetScrollHereY(1.0f);
    // Cleared each frame, so the view jumps to the end only after a new line or the button.
    scrollToEnd = false;
    ImGui::PopStyleVar();
    ImGui::EndChild();
    ImGui::Separator();

    bool reclaimFocus = false;
    const ImGuiInputTextFlags flags = ImGuiInputTextFlags_EnterReturnsTrue | ImGuiInputTextFlags_CallbackCompletion |
                                      ImGuiInputTextFlags_CallbackHistory;
    if (ImGui::InputText("Input", inputBuffer, sizeof(inputBuffer), flags, &ForwardInputEdit, this)) {
        // Trailing spaces are cut before running, so "help  " matches HELP and an input of only
        // spaces runs nothing.
        char* end = inputBuffer + std::strlen(inputBuffer);
        while (end > inputBuffer && end[-1] == ' ')
            --end;
        *end = 0;
        if (inputBuffer[0])
            RunCommand(inputBuffer);
        inputBuffer[0] = 0;
        reclaimFocus = true;
    }
    ImGui::SetItemDefaultFocus();
    // Returns keyboard focus to the input box after Enter, so typing can go on.
    if (reclaimFocus)
        ImGui::SetKeyboardFocusHere(-1);
}

} // namespace Engine
