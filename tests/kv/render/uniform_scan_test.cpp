/*
 * Checks ScanUniformDeclarations and UniformValueSize. The scan finds each occurrence of the word
 * uniform in shader source and records the name and type of three-word declarations in a
 * DeclaredUniforms map. The cases fix which declarations are recorded, which are passed over, and
 * which make the scan return false and stop. They also check that entries already in the map keep
 * their type.
 */
#include "kv/render/UniformScan.h"

#include <gtest/gtest.h>

using namespace KV;

// The sampler2D and mat3 declarations are well formed but use none of the nine types, so they
// leave no entry and the result stays true. An array keeps its brackets, giving the name
// colors[4].
TEST(UniformScan, RecordsTheNineTypeWordsAndPassesOverOthers) {
    const char* source = "#version 330 core\n"
                         "uniform bool b;\nuniform int i;\nuniform uint u;\nuniform float f;\nuniform double d;\n"
                         "uniform vec2 v2;\nuniform vec3 v3;\nuniform vec4 v4;\nuniform mat4 mvp;\n"
                         "uniform sampler2D tex;\nuniform mat3 m3;\nuniform vec4 colors[4];\n"
                         "void main() {}\n";
    DeclaredUniforms uniforms;
    EXPECT_TRUE(ScanUniformDeclarations(source, uniforms));
    const DeclaredUniforms expected = {
        {"b", UniformType::Bool},   {"i", UniformType::Int},    {"u", UniformType::UInt},
        {"f", UniformType::Float},  {"d", UniformType::Double}, {"v2", UniformType::Vec2},
        {"v3", UniformType::Vec3},  {"v4", UniformType::Vec4},  {"mvp", UniformType::Mat4},
        {"colors[4]", UniformType::Vec4},
    };
    EXPECT_EQ(uniforms, expected);
}

TEST(UniformScan, StopsAtADeclarationThatIsNotThreeWords) {
    struct Case {
        const char* what;
        const char* source;
        bool result;
        std::vector<std::string> recorded;
    };
    // The word is found anywhere. "// the uniform below is required;" yields four words and fails.
    // "// uniform is fine;" yields three words with the unknown type "is" and is passed over.
    // "nonuniformScale;" yields the single word uniformScale and fails.
    const Case cases[] = {
        {"two spaces after the keyword", "uniform vec4 a;\nuniform  vec4 color;\nuniform vec4 b;", false, {"a"}},
        {"comment before the declarations", "// the uniform below is required;\nuniform vec4 a;", false, {}},
        {"three-word comment passed over", "// uniform is fine;\nuniform vec4 a;", true, {"a"}},
        {"qualifier", "layout(std140) uniform highp vec4 a;\nuniform vec4 b;", false, {}},
        {"inside a longer word", "float nonuniformScale;\nuniform vec4 a;", false, {}},
        {"no semicolon at the end", "uniform vec4 a;\nuniform vec4 color", true, {"a", "color"}},
        {"tab is not a separator", "uniform\tvec4 a;", false, {}},
        {"newline stays in the word", "uniform vec4\na;", false, {}},
        {"no uniforms", "void main() {}", true, {}},
    };
    // A false result keeps the entries recorded before the failing declaration, so the two-spaces
    // case holds a but not b.
    for (const Case& c : cases) {
        DeclaredUniforms uniforms;
        EXPECT_EQ(ScanUniformDeclarations(c.source, uniforms), c.result) << c.what;
        EXPECT_EQ(uniforms.size(), c.recorded.size()) << c.what;
        for (const auto& name : c.recorded)
            EXPECT_TRUE(uniforms.count(name)) << c.what << ": " << name;
    }
}

TEST(UniformScan, FirstDeclarationWinsAndEarlierEntriesStay) {
    DeclaredUniforms uniforms = {{"tint", UniformType::Float}};
    EXPECT_TRUE(ScanUniformDeclarations("uniform vec4 tint;\nuniform vec2 a;\nuniform vec4 a;", uniforms));
    EXPECT_EQ(uniforms.at("tint"), UniformType::Float);
    EXPECT_EQ(uniforms.at("a"), UniformType::Vec2);
}

// Each size matches the bytes of the value: Vec3 is 3 × 4 and Mat4 is 16 × 4.
TEST(UniformType, ValueSizes) {
    EXPECT_EQ(UniformValueSize(UniformType::Bool), 1u);
    EXPECT_EQ(UniformValueSize(UniformType::Double), 8u);
    EXPECT_EQ(UniformValueSize(UniformType::Vec3), 12u);
    EXPECT_EQ(UniformValueSize(UniformType::Mat4), 64u);
}
