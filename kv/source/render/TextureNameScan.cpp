/*
 * Finds every "Texture": "value" pair in a text, allowing whitespace around the colon. Each
 * non-empty value is appended to names in order, and repeats are kept.
 */
#include "kv/render/TextureNameScan.h"

#include <cctype>

namespace KV {

void CollectTextureNames(std::string_view text, std::vector<std::string>& names)
{
    constexpr std::string_view key = "\"Texture\"";
    const auto skipSpace = [&](std::size_t at) {
        while (at < text.size() && std::isspace(static_cast<unsigned char>(text[at])))
            ++at;
        return at;
    };
    // After a mismatch the search resumes where parsing stopped, past the key, so a key without a
    // colon cannot stall the loop.
    for (std::size_t at = text.find(key); at != std::string_view::npos; at = text.find(key, at))
    {
        at = skipSpace(at + key.size());
        if (at >= text.size() || text[at] != ':')
            continue;
        at = skipSpace(at + 1);
        if (at >= text.size() || text[at] != '"')
            continue;
        std::string name;
        // A backslash makes the next character literal, so \" does not end the value. The pair is
        // not translated, so \n yields n. A value with no closing quote runs to the end of the
        // text.
        for (++at; at < text.size() && text[at] != '"'; ++at)
            name += text[at] == '\\' && at + 1 < text.size() ? text[++at] : text[at];
        if (!name.empty())
            names.push_back(std::move(name));
    }
}

} // namespace KV
