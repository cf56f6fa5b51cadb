/*
 * Tests shader loading. ShaderProgram compiles a vertex and fragment pair and scans both sources
 * for uniform declarations. ShaderProgramCache holds one record per key, and the key is the two
 * paths joined with nothing between them. BuildUniformSet gives each declared uniform a default
 * value bound to its GL location, ready for Upload. SetUp rewrites the two sources and a broken
 * fragment shader before each test, and the last test checks the engine's own shader pairs through
 * ResourceManager.
 */
#include "GLTestContext.h"

#include "kv/render/ResourceManager.h"
#include "kv/render/ShaderProgramCache.h"

#include <GL/glew.h>

using namespace KV;

namespace {

// The vertex stage declares "shared" as float, but only inside a GLSL comment; the fragment stage
// declares it as vec4, and the scan keeps the vertex type, Float.
const char* VertexSource = "#version 330 core\n"
                           "layout(location = 0) in vec4 position;\n"
                           "uniform mat4 mvp;\n"
                           // The scan reads comments too: GL never sees this declaration,
                           // so the stages may disagree on its type.
                           "// uniform float shared;\n"
                           "void main() { gl_Position = mvp * position; }\n";
// "flip" is a bool, and BuildUniformSet gives it true by default.
const char* FragmentSource = "#version 330 core\n"
                             "uniform vec4 color;\n"
                             "uniform bool flip;\n"
                             "uniform vec4 shared;\n"
                             "out vec4 outColor;\n"
                             "void main() { outColor = flip ? color : shared; }\n";

class ShaderProgramTest : public KV::test::GLTest {
protected:
    void SetUp() override {
        GLTest::SetUp();
        WriteText("a.vs", VertexSource);
        WriteText("a.fs", FragmentSource);
        WriteText("broken.fs", "#version 330 core\nvoid main() { this is not glsl }\n");
        vs = AssetName("a.vs");
        fs = AssetName("a.fs");
    }
    std::string vs, fs;
};

} // namespace

TEST_F(ShaderProgramTest, OneRecordPerConcatenatedPair) {
    ShaderProgramCache cache;
    ShaderProgram* program = cache.GetOrLoad(vs.c_str(), fs.c_str());
    ASSERT_NE(program, nullptr);
    EXPECT_NE(program->GetId(), 0u);
    // A second request with the same pair returns the same record, so the pair is compiled only
    // once.
    EXPECT_EQ(cache.GetOrLoad(vs.c_str(), fs.c_str()), program);
    // The key has no separator: ("a.vsb", ".fs") is the same key as ("a.vs", "b.fs").
    EXPECT_EQ(cache.GetOrLoad((vs + "b").c_str(), ".fs"), cache.GetOrLoad(vs.c_str(), "b.fs"));
}

// The expected table has exactly four names, so any extra or missing uniform fails the comparison.
TEST_F(ShaderProgramTest, UniformsOfBothStagesVertexTypeWins) {
    ShaderProgram program(vs.c_str(), fs.c_str());
    const DeclaredUniforms expected = {{"mvp", UniformType::Mat4},
                                       {"shared", UniformType::Float},
                                       {"color", UniformType::Vec4},
                                       {"flip", UniformType::Bool}};
    EXPECT_EQ(program.GetUniforms(), expected);
}

// Load on an already linked record returns false and deletes the GL program (glIsProgram turns
// false), leaving the id at 0 rather than linking again.
TEST_F(ShaderProgramTest, LoadOnALinkedRecordOnlyReleasesIt) {
    ShaderProgram program(vs.c_str(), fs.c_str());
    const GLuint id = program.GetId();
    EXPECT_FALSE(program.Load(vs.c_str(), fs.c_str()));
    EXPECT_EQ(program.GetId(), 0u);
    EXPECT_EQ(glIsProgram(id), GL_FALSE);
}

// A failed compile still yields a cached record; the second request for the same key returns it
// without printing, so the failure box appears once per key.
TEST_F(ShaderProgramTest, CompileErrorShowsTheBoxOnceAndGoesOn) {
    ShaderProgramCache cache;
    const std::string broken = AssetName("broken.fs");
    testing::internal::CaptureStdout();
    ShaderProgram* program = cache.GetOrLoad(vs.c_str(), broken.c_str());
    const std::string first = testing::internal::GetCapturedStdout();
    ASSERT_NE(program, nullptr);
    EXPECT_NE(first.find("Shader Loading Failed!"), std::string::npos) << first;
    testing::internal::CaptureStdout();
    EXPECT_EQ(cache.GetOrLoad(vs.c_str(), broken.c_str()), program);
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "");
    // The vertex stage's uniforms are still known.
    EXPECT_EQ(program->GetUniforms().count("mvp"), 1u);
    EXPECT_EQ(program->GetUniforms().count("color"), 0u);
}

// A missing source file prints one line naming the file, yet a non-null program is still returned.
TEST_F(ShaderProgramTest, MissingFileGivesALineAndAProgram) {
    ShaderProgramCache cache;
    testing::internal::CaptureStdout();
    ShaderProgram* program = cache.GetOrLoad("Resources\\Shaders\\Missing.vs", fs.c_str());
    const std::string output = testing::internal::GetCapturedStdout();
    ASSERT_NE(program, nullptr);
    EXPECT_NE(output.find("Missing.vs"), std::string::npos) << output;
}

// The four entries are mvp, shared, color and flip; each location is the one GL reports for that
// name.
TEST_F(ShaderProgramTest, BuildUniformSetGivesDefaultsAtTheirLocations) {
    ShaderProgram program(vs.c_str(), fs.c_str());
    const UniformSet set = program.BuildUniformSet();
    ASSERT_EQ(set.size(), 4u);
    EXPECT_EQ(*set.at("color")->As<KMFLOAT4>(), (KMFLOAT4{0, 0, 0, 1}));
    EXPECT_TRUE(*set.at("flip")->As<bool>());
    EXPECT_EQ(set.at("color")->location, glGetUniformLocation(program.GetId(), "color"));
    EXPECT_GE(set.at("flip")->location, 0);

    // The program is made current before the uploads, and it is released at the end so later tests
    // do not start with it bound.
    program.Use();
    *set.at("color")->As<KMFLOAT4>() = {0.25f, 0.5f, 0.75f, 1.0f};
    KMFLOAT4X4 m;
    m.m[0][0] = 1; // floats 0 to 3, held row by row: the first row is (1, 2, 3, 4)
    m.m[0][1] = 2;
    m.m[0][2] = 3;
    m.m[0][3] = 4;
    *set.at("mvp")->As<KMFLOAT4X4>() = m;
    for (const auto& [name, value] : set)
        value->Upload();
    GLfloat color[4] = {};
    glGetUniformfv(program.GetId(), set.at("color")->location, color);
    EXPECT_EQ(color[2], 0.75f);
    GLint flip = 0;
    glGetUniformiv(program.GetId(), set.at("flip")->location, &flip);
    EXPECT_EQ(flip, 1);
    GLfloat mvp[16] = {};
    glGetUniformfv(program.GetId(), set.at("mvp")->location, mvp);
    // GL returns column-major: the first row is elements 0, 4, 8, 12.
    EXPECT_EQ(mvp[0], 1.0f);
    EXPECT_EQ(mvp[4], 2.0f);
    EXPECT_EQ(mvp[8], 3.0f);
    EXPECT_EQ(mvp[12], 4.0f);
    glUseProgram(0);
}

// Each engine pair must load without printing anything, link, be cached by ResourceManager, and
// declare exactly its listed uniforms.
TEST_F(ShaderProgramTest, EngineShaderPairsCompileAndDeclareTheirUniforms) {
    ResourceManager& resources = ResourceManager::Instance();
    struct Pair {
        const char* vs;
        const char* fs;
        std::vector<std::string> uniforms;
    };
    const Pair pairs[] = {
        {"Resources\\Shaders\\PositionTexColorVertexShader.vs", "Resources\\Shaders\\TexColorFragmentShader.fs",
         {"mvp", "src", "color", "alpha"}},
        {"Resources\\Shaders\\PositionColorVertexShader.vs", "Resources\\Shaders\\ColorFragmentShader.fs",
         {"mvp", "color"}},
        {"Resources\\Shaders\\FontShader.vs", "Resources\\Shaders\\FontShader.fs", {"mvp", "color"}},
    };
    for (const Pair& pair : pairs) {
        testing::internal::CaptureStdout();
        ShaderProgram* program = resources.GetShaderProgram(pair.vs, pair.fs);
        EXPECT_EQ(testing::internal::GetCapturedStdout(), "") << pair.vs;
        ASSERT_NE(program, nullptr);
        EXPECT_EQ(resources.GetShaderProgram(pair.vs, pair.fs), program);
        GLint linked = 0;
        glGetProgramiv(program->GetId(), GL_LINK_STATUS, &linked);
        EXPECT_EQ(linked, GL_TRUE) << pair.vs;
        EXPECT_EQ(program->GetUniforms().size(), pair.uniforms.size()) << pair.vs;
        for (const auto& name : pair.uniforms)
            EXPECT_EQ(program->GetUniforms().count(name), 1u) << pair.vs << " " << name;
    }
}
