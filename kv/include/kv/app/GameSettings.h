// The settings file "config.ini" beside the program: window size and full screen.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace KV {

struct GameSettings
{
    bool fullscreen = false;
    int windowWidth = 1280;
    int windowHeight = 720;
};

// The text written when no settings file exists: the defaults, one member per
// line, four-space indent, CR LF line ends and no line break after the brace.
std::string DefaultGameSettingsText();

// Reads the settings from the file's text. Members are found by name in any
// order and extra members are ignored. A member that is missing, of another
// type or out of range (window sizes run from 1 to 16384) keeps its default, and text that is not a JSON object gives all the
// defaults; each case prints one line naming the problem. The file itself is
// never rewritten, so a hand-edited file is not lost.
GameSettings ParseGameSettings(std::string_view text);

// Loads "config.ini" from the folder (given with or without a trailing separator).
// When the file is missing, writes the defaults there and returns them. A
// config.ini that exists but cannot be read (a folder, no permission) gives
// the defaults with one line naming it, and is never written over.
GameSettings LoadOrCreateGameSettings(const std::string& folder);

} // namespace KV
