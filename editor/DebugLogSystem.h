// The editor's console window "Debug Log": a filtered, scrolling list of lines
// and a command line with a history (Up / Down) and Tab completion over the
// commands HELP, HISTORY and CLEAR. It starts closed; the main menu bar's
// "Debug Log" item toggles it.
#pragma once

#include "kv/ecs/ComponentSystem.h"

#include <cstdint>
#include <string>
#include <vector>

struct ImGuiInputTextCallbackData;

namespace Engine {

class DebugLogSystem : public KV::ComponentSystem
{
public:
    ~DebugLogSystem() override;

    void OnCreate(std::uint32_t capacity) override;
    void OnUpdate() override {}

    // Appends one line, formatted as printf does and cut to 1023 characters.
    void AddLine(const char* format, ...) __attribute__((format(printf, 2, 3)));
    void ClearLines();
    void RunCommand(const char* command);
    // Tab completion and history browsing on the command line; returns 0.
    int OnInputEdit(ImGuiInputTextCallbackData* data);
    void OnDraw();

    bool IsOpen() const { return open; }
    void Toggle() { open = !open; }

    const std::vector<std::string>& GetLines() const { return logLines; }
    const std::vector<std::string>& GetHistory() const { return commandHistory; }
    int GetHistoryCursor() const { return historyCursor; }
    const char* GetInput() const { return inputBuffer; }

private:
    bool open = false;
    char inputBuffer[256] = {};
    std::vector<std::string> logLines;
    bool scrollToEnd = true;
    std::vector<std::string> commandHistory;
    int historyCursor = -1;
    std::vector<const char*> commandNames;
    bool registered = false;
};

} // namespace Engine
