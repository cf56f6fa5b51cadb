/*
 * Reads the window settings from config.ini in a given folder and writes a default file when none
 * exists. LoadOrCreateGameSettings builds the path, reads the file and passes the text to
 * ParseGameSettings. The parser walks the kMembers table and reads each key with that key's own
 * reader. A key that is missing or malformed is reported on standard output and keeps its default.
 * DefaultGameSettingsText writes the same key names the parser looks for.
 */
#include "kv/app/GameSettings.h"

#include "kv/ecs/Json.h"

#include "platform/Files.h"

#include <rapidjson/document.h>

#include <cstdio>
#include <iostream>
#include <iterator>
#include <sstream>

namespace KV {

namespace {

constexpr const char* kFileName = "config.ini";

// The largest client size a window can take: larger ones make the window
// system fail and overflow the frame's pixel sizes.
constexpr int kMaxWindowSize = 16384;

bool IsWindowSize(const rapidjson::Value& v)
{
    // Bounds are inclusive. A value RapidJSON holds as a double, such as 800.5, fails IsInt and is
    // rejected.
    return v.IsInt() && v.GetInt() >= 1 && v.GetInt() <= kMaxWindowSize;
}

// A member of the settings object: its key and how to read it into the settings.
struct SettingsMember
{
    const char* key;
    // Returns false without writing to `out` when the type or range is wrong, so that field keeps
    // its default.
    bool (*read)(const rapidjson::Value& value, GameSettings& out);
    const char* expected;
};

// Each key is looked up on its own; the table order only sets the order of the messages.
const SettingsMember kMembers[] = {
    {"Fullscreen",
     [](const rapidjson::Value& v, GameSettings& s) {
         if (!v.IsBool())
             return false;
         s.fullscreen = v.GetBool();
         return true;
     },
     "a boolean"},
    {"Window Width",
     [](const rapidjson::Value& v, GameSettings& s) {
         if (!IsWindowSize(v))
             return false;
         s.windowWidth = v.GetInt();
         return true;
     },
     "an integer from 1 to 16384"},
    {"Window Height",
     [](const rapidjson::Value& v, GameSettings& s) {
         if (!IsWindowSize(v))
             return false;
         s.windowHeight = v.GetInt();
         return true;
     },
     "an integer from 1 to 16384"},
};

} // namespace

std::string DefaultGameSettingsText()
{
    const GameSettings defaults;
    std::ostringstream out;
    // The keys must match kMembers exactly, or the file written here would be reported as missing
    // them on the next start.
    out << "{\r\n"
        << "    \"Fullscreen\": " << (defaults.fullscreen ? "true" : "false") << ",\r\n"
        << "    \"Window Width\": " << defaults.windowWidth << ",\r\n"
        << "    \"Window Height\": " << defaults.windowHeight << "\r\n"
        << "}";
    return out.str();
}

GameSettings ParseGameSettings(std::string_view text)
{
    GameSettings settings;
    rapidjson::Document document;
    ParseJson(document, text);
    if (document.HasParseError() || !document.IsObject())
    {
        std::cout << kFileName << ": not a JSON object, using the default settings\n";
        return settings;
    }
    for (const SettingsMember& member : kMembers)
    {
        const auto found = document.FindMember(member.key);
        if (found == document.MemberEnd())
        {
            std::cout << kFileName << ": \"" << member.key << "\" is missing, using its default\n";
            continue;
        }
        // With {"Window Width": 0}, IsWindowSize fails, the message names the key, and the width
        // stays at its default.
        if (!member.read(found->value, settings))
            std::cout << kFileName << ": \"" << member.key << "\" is not " << member.expected
                      << ", using its default\n";
    }
    return settings;
}

GameSettings LoadOrCreateGameSettings(const std::string& folder)
{
    std::string path = folder;
    // A folder "C:\Game" becomes "C:\Game/config.ini". An empty folder leaves a bare "config.ini".
    if (!path.empty() && path.back() != '/' && path.back() != '\\')
        path += '/';
    path += kFileName;

    std::string text;
    const platform::FileRead read = platform::ReadFileText(path, text);
    if (read == platform::FileRead::Read)
        return ParseGameSettings(text);
    if (read != platform::FileRead::Missing)
    {
        // Something is there: it is the player's, so it is left as it is.
        std::cout << kFileName << ": " << path << ' ' << platform::DescribeFileRead(read)
                  << ", using the default settings\n";
        return GameSettings{};
    }

    // A failed write still returns the defaults. The file stays missing, so the next start tries
    // to write it again.
    if (!platform::ReplaceFileText(path, DefaultGameSettingsText()))
        std::cout << kFileName << ": cannot write " << path << ", using the default settings\n";
    return GameSettings{};
}

} // namespace KV
