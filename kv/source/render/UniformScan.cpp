/*
 * Checks shader source for uniform declarations, each written as exactly three words separated by
 * single spaces and ended by ';'. Names whose type UniformTypeFromWord knows are added to the map,
 * and unknown types are skipped. A declaration of any other shape makes the whole scan return
 * false.
 */
#include "kv/render/UniformScan.h"

#include <vector>

namespace KV {

namespace {

// Splits only at ' ', so two spaces in a row give an empty word, and tabs or newlines stay inside
// a word. For example, "uniform vec3 color" gives three words and "uniform  vec3 color" gives
// four.
std::vector<std::string_view> SplitAtSpaces(std::string_view text) {
    std::vector<std::string_view> words;
    std::size_t start = 0;
    for (;;) {
        const std::size_t space = text.find(' ', start);
        if (space == std::string_view::npos) {
            words.push_back(text.substr(start));
            return words;
        }
        words.push_back(text.substr(start, space - start));
        start = space + 1;
    }
}

} // namespace

bool ScanUniformDeclarations(std::string_view source, DeclaredUniforms& uniforms) {
    constexpr std::string_view Keyword = "uniform";
    std::string_view rest = source;
    for (;;) {
        // This is a plain substring search, so every occurrence, even one inside a longer word or
        // a comment, starts a declaration to check.
        const std::size_t at = rest.find(Keyword);
        if (at == std::string_view::npos)
            return true;
        rest.remove_prefix(at);
        const std::size_t end = rest.find(';');
        const std::string_view declaration = rest.substr(0, end);

        const auto words = SplitAtSpaces(declaration);
        // Declarations read before a failing one stay in uniforms.
        if (words.size() != 3 || words[0] != Keyword)
            return false;
        if (const auto type = UniformTypeFromWord(words[1]))
            uniforms.try_emplace(std::string(words[2]), *type);

        // Without a ';', the declaration ran to the end of the source, so nothing remains to scan.
        if (end == std::string_view::npos)
            return true;
        rest.remove_prefix(end + 1);
    }
}

} // namespace KV
