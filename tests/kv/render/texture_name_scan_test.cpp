/*
 * Feeds CollectTextureNames a table of texts and checks what it appends. It appends the quoted,
 * non-empty string value of each key spelled exactly Texture, in order. Backslash escapes in those
 * values are decoded. Other keys, numbers, empty strings and keys without a colon add nothing.
 */
#include "kv/render/TextureNameScan.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace KV;

// Raw strings keep backslashes as written, so Resources\\UI\\A.png comes back as
// Resources\UI\A.png and a\"b comes back as a"b. A backslash that ends the text is kept, giving
// H\.
TEST(TextureNameScan, FindsEveryTextureValueOfTheText) {
    const struct {
        const char* what;
        std::string text;
        std::vector<std::string> names;
    } cases[] = {
        {"scene members in order",
         R"({"Renderer": {"Texture": "Resources\\UI\\A.png"}, "Other": {"Texture" :  "B.png"}})",
         {"Resources\\UI\\A.png", "B.png"}},
        {"white space around the colon", "\"Texture\"\r\n\t:\n \"C.png\"", {"C.png"}},
        {"escaped quote kept in the name", R"("Texture": "a\"b")", {"a\"b"}},
        {"empty value, number and missing colon skipped",
         R"("Texture": "", "Texture": 5, "Texture" "x", "Texture": "D.png")", {"D.png"}},
        {"other keys ignored", R"({"Textures": "E.png", "texture": "F.png", "Mesh": "Sprite"})", {}},
        {"unterminated value runs to the end", "\"Texture\": \"G.png", {"G.png"}},
        {"text ends after a backslash", "\"Texture\": \"H\\", {"H\\"}},
        {"text ends after the key", "\"Texture\"", {}},
        {"text ends after the colon", "\"Texture\":  ", {}},
    };
    for (const auto& c : cases) {
        // The seeded entry shows that the scan appends to the vector without clearing it first.
        std::vector<std::string> names{"kept"};
        CollectTextureNames(c.text, names);
        std::vector<std::string> expected{"kept"};
        expected.insert(expected.end(), c.names.begin(), c.names.end());
        EXPECT_EQ(names, expected) << c.what;
    }
}
