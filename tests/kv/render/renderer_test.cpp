/*
 * Tests the Renderer component against a live GL context. A default Renderer is resolved at once
 * and gets its own set in UniformSetRegistry. Setters mark it dirty only when a value changes, and
 * Refresh resolves it. Copies share one set, and Serialize and Deserialize round-trip through
 * JSON, with broken members reported and replaced by defaults. The suite creates the "Sprite" and
 * "Plane" quads once, before any Renderer is built, because Renderers find their vertex arrays by
 * mesh name.
 */
#include "GLTestContext.h"
#include "TestImages.h"

#include "kv/render/Renderer.h"
#include "kv/render/ResourceManager.h"

#include <gtest/gtest.h>

#include <sstream>

using namespace KV;
using KV::COMPONENT::Renderer;

namespace {

class RendererTest : public KV::test::GLTest {
protected:
    // Runs once per suite, before any test; a default Renderer resolves against "Sprite" (the vao
    // check in the first test depends on it).
    static void SetUpTestSuite() {
        GLTest::SetUpTestSuite();
        ResourceManager::Instance().GetMeshRegistry().CreateSpriteQuad("Sprite", 0.5f, 0.5f);
        ResourceManager::Instance().GetMeshRegistry().CreatePlaneQuad("Plane", 0.5f, 0.5f);
    }

    // Serializes into a PrettyWriter over a string stream and returns the text, so tests can
    // search it or parse it back.
    static std::string Write(const Renderer& renderer) {
        std::ostringstream text;
        JsonOutputStream stream(text);
        PrettyWriter writer(stream);
        renderer.Serialize(writer);
        return text.str();
    }

    // A parse error is a non-fatal expectation that prints the text; the document is returned
    // either way, so the test continues.
    static JsonDocument Parse(const std::string& text) {
        JsonDocument document;
        document.Parse(text.c_str());
        EXPECT_FALSE(document.HasParseError()) << text;
        return document;
    }

    // Falls back to (-1, -1, -1, -1) when the set lacks the name or holds another type; no test
    // expects that value, so a missing or mistyped uniform fails the comparison instead of
    // dereferencing null.
    static KMFLOAT4 Vec4(const Renderer& renderer, const char* name) {
        const auto value = UniformSetRegistry::Instance().GetValue(renderer.uniformSetId, name);
        return value && value->As<KMFLOAT4>() ? *value->As<KMFLOAT4>() : KMFLOAT4{-1, -1, -1, -1};
    }
};

} // namespace

// Each default Renderer gets a nonzero set id of its own, filled with "src" (0, 0, 1, 1) and
// "color" (1, 1, 1, 1), and needs no Refresh.
TEST_F(RendererTest, DefaultIsResolvedWithItsOwnSet) {
    const Renderer a;
    const Renderer b;
    EXPECT_FALSE(a.dirty);
    EXPECT_NE(a.program, 0u);
    EXPECT_EQ(a.vao, ResourceManager::Instance().GetMeshVao("Sprite"));
    EXPECT_EQ(a.vertexCount, 6);
    EXPECT_EQ(a.textureId, 0u);
    EXPECT_EQ(a.drawMode, 4);
    EXPECT_NE(a.uniformSetId, 0u);
    EXPECT_NE(a.uniformSetId, b.uniformSetId);
    EXPECT_EQ(Vec4(a, "src"), (KMFLOAT4{0, 0, 1, 1}));
    EXPECT_EQ(Vec4(a, "color"), (KMFLOAT4{1, 1, 1, 1}));
    EXPECT_EQ(a.GetVertexShader(), "Resources\\Shaders\\PositionTexColorVertexShader.vs");
}

// Setting the values it already holds (no texture, "Sprite") leaves dirty false; a new texture
// name sets it, and Refresh clears it again.
TEST_F(RendererTest, SettersMarkDirtyOnlyOnChange) {
    WriteFile("tex.bmp", test::MakeBmp(1, 1, 0, 0, 0));
    Renderer renderer;
    renderer.SetTexture("");
    renderer.SetMesh("Sprite");
    EXPECT_FALSE(renderer.dirty);
    renderer.SetTexture(AssetName("tex.bmp"));
    EXPECT_TRUE(renderer.dirty);
    renderer.Refresh();
    EXPECT_FALSE(renderer.dirty);
    EXPECT_EQ(renderer.textureId, ResourceManager::Instance().GetTexture(AssetName("tex.bmp"))->GetId());
    // Alpha and draw mode change without setting dirty, because the test expects dirty to stay
    // false here.
    renderer.SetAlpha(0.5f);
    renderer.SetDrawMode(1);
    EXPECT_FALSE(renderer.dirty);
    // Texts are cut to 255 characters.
    renderer.SetMesh(std::string(300, 'm'));
    EXPECT_EQ(renderer.GetMesh(), std::string(255, 'm'));
    renderer.Refresh();
    // The 255-character name matches no registered mesh, so Refresh leaves vao 0 and vertexCount 0
    // rather than keeping the old mesh.
    EXPECT_EQ(renderer.vao, 0u);
    EXPECT_EQ(renderer.vertexCount, 0);
}

TEST_F(RendererTest, RefreshKeepsValuesAcrossMeshAndProgramChanges) {
    WriteText("other.fs", "#version 330 core\nin vec2 fragTexCoord;\nuniform vec4 src;\nuniform vec4 tint;\n"
                          "out vec4 outColor;\nvoid main() { outColor = tint; }\n");
    Renderer renderer;
    renderer.SetUniform("src", KMFLOAT4{0.25f, 0, 0.25f, 1});
    const std::uint32_t program = renderer.program;
    // A mesh change alone keeps the same program and leaves the "src" value untouched.
    renderer.SetMesh("Plane");
    renderer.Refresh();
    EXPECT_EQ(renderer.program, program);
    EXPECT_EQ(Vec4(renderer, "src"), (KMFLOAT4{0.25f, 0, 0.25f, 1}));

    renderer.SetFragmentShader(AssetName("other.fs"));
    renderer.Refresh();
    EXPECT_NE(renderer.program, program);
    // "src" is kept from the old set; "tint" is new and has its type default;
    // the fresh program's "src" does not need its own shader.
    EXPECT_EQ(Vec4(renderer, "src"), (KMFLOAT4{0.25f, 0, 0.25f, 1}));
    EXPECT_EQ(Vec4(renderer, "tint"), (KMFLOAT4{0, 0, 0, 1}));
    // "color" came only from the old fragment shader, which other.fs does not declare, so it is
    // dropped rather than carried into the new set.
    EXPECT_EQ(renderer.GetUniforms().count("color"), 0u);
}

// The copy takes a's uniformSetId, so a write through a is read back through b.
TEST_F(RendererTest, CopiesShareTheirSet) {
    Renderer a;
    const Renderer b = a;
    a.SetUniform("src", KMFLOAT4{0.5f, 0.5f, 0.5f, 0.5f});
    EXPECT_EQ(Vec4(b, "src"), (KMFLOAT4{0.5f, 0.5f, 0.5f, 0.5f}));
}

// "mvp" is left out of the written Uniforms array, but "alpha" is written with the other uniforms.
TEST_F(RendererTest, WritesUniformsButMvpAndReadsThemBackButAlpha) {
    Renderer renderer;
    renderer.SetUniform("src", KMFLOAT4{0.25f, 0.5f, 0.25f, 0.5f});
    renderer.SetAlpha(0.75f);
    const std::string json = Write(renderer);
    EXPECT_EQ(json.find("\"mvp\""), std::string::npos) << json;
    EXPECT_NE(json.find("\"src\""), std::string::npos) << json;
    EXPECT_NE(json.find("\"alpha\""), std::string::npos) << json;

    // Change the "alpha" entry: reading ignores it; the Renderer's own alpha is "Alpha".
    JsonDocument document = Parse(json);
    for (auto& element : document["Uniforms"].GetArray())
        if (std::string(element["Name"].GetString()) == "alpha")
            element["Value"].SetDouble(0.125);
    Renderer read;
    read.Deserialize(document);
    EXPECT_EQ(read.alpha, 0.75f);
    EXPECT_EQ(Vec4(read, "src"), (KMFLOAT4{0.25f, 0.5f, 0.25f, 0.5f}));
    // After reading, the set's "alpha" is 0, not the edited 0.125; the Renderer's own alpha field
    // holds the 0.75 taken from "Alpha".
    const auto alphaValue = UniformSetRegistry::Instance().GetValue(read.uniformSetId, "alpha");
    ASSERT_TRUE(alphaValue);
    EXPECT_EQ(*alphaValue->As<float>(), 0.0f);
    EXPECT_EQ(read.GetMesh(), "Sprite");
    EXPECT_TRUE(read.enabled);
    EXPECT_EQ(read.drawMode, 4);
}

// Even an empty object discards the old set from the registry and creates a new one; each missing
// member falls back to its default, and vao is 0 because no mesh is named.
TEST_F(RendererTest, DeserializeReplacesTheSet) {
    Renderer renderer;
    const std::uint64_t old = renderer.uniformSetId;
    renderer.Deserialize(Parse("{}"));
    EXPECT_FALSE(UniformSetRegistry::Instance().Contains(old));
    EXPECT_NE(renderer.uniformSetId, old);
    EXPECT_EQ(renderer.GetMesh(), "");
    EXPECT_EQ(renderer.GetVertexShader(), "");
    EXPECT_EQ(renderer.alpha, 1.0f);
    EXPECT_EQ(renderer.drawMode, 4);
    EXPECT_TRUE(renderer.enabled);
    EXPECT_EQ(renderer.vao, 0u);
}

TEST_F(RendererTest, MatrixUniformsAreWrittenColumnByColumn) {
    WriteText("matrix.vs", "#version 330 core\nlayout(location = 0) in vec4 position;\nuniform mat4 mvp;\n"
                           "uniform mat4 extra;\nvoid main() { gl_Position = extra * mvp * position; }\n");
    WriteText("matrix.fs", "#version 330 core\nout vec4 outColor;\nvoid main() { outColor = vec4(1.0); }\n");
    const Renderer renderer("", 1.0f, AssetName("matrix.vs"), AssetName("matrix.fs"), "Plane");
    // Points at the matrix stored in the registry, so the writes below change what Serialize
    // reads.
    KMFLOAT4X4& extra = *UniformSetRegistry::Instance().GetValue(renderer.uniformSetId, "extra")->As<KMFLOAT4X4>();
    extra = KMFLOAT4X4{};
    extra.m[0][0] = 1;
    extra.m[0][1] = 2;
    extra.m[0][2] = 3;
    extra.m[0][3] = 4;
    const std::string json = Write(renderer);
    const JsonDocument document = Parse(json);
    // "extra" is the first entry because "mvp" is not written and the shaders declare nothing
    // else.
    const JsonValue& value = document["Uniforms"][0]["Value"];
    ASSERT_EQ(value.Size(), 16u) << json;
    // m[0][0..3] = 1, 2, 3, 4 land at indices 0, 4, 8, 12: the array runs column by column, and
    // m[0][k] is the first element of column k.
    const float expected[16] = {1, 0, 0, 0, 2, 0, 0, 0, 3, 0, 0, 0, 4, 0, 0, 0};
    for (rapidjson::SizeType k = 0; k < 16; ++k)
        EXPECT_EQ(value[k].GetFloat(), expected[k]) << k;

    Renderer read;
    read.Deserialize(document);
    const KMFLOAT4X4 back = *UniformSetRegistry::Instance().GetValue(read.uniformSetId, "extra")->As<KMFLOAT4X4>();
    EXPECT_EQ(back, extra);
}

// Broken members: a string DrawMode, a numeric Mesh, a boolean Alpha, a two-element "src", an
// entry without a Name and a bare 7; each bad entry is skipped, so the valid "color" after them is
// still applied.
TEST_F(RendererTest, BrokenMembersGiveALineAndTheirDefault) {
    Renderer renderer;
    testing::internal::CaptureStdout();
    renderer.Deserialize(Parse(R"({"DrawMode": "four", "Mesh": 5, "Alpha": true,
        "VertexShader": "Resources\\Shaders\\PositionTexColorVertexShader.vs",
        "FragmentShader": "Resources\\Shaders\\TexColorFragmentShader.fs",
        "Uniforms": [{"Name": "src", "Value": [1, 2]}, {"Value": [1, 1, 1, 1]}, 7,
                     {"Name": "color", "Value": [0.5, 0.5, 0.5, 0.5]}]})"));
    const std::string output = testing::internal::GetCapturedStdout();
    EXPECT_NE(output.find("DrawMode"), std::string::npos) << output;
    EXPECT_NE(output.find("Mesh"), std::string::npos) << output;
    EXPECT_NE(output.find("src"), std::string::npos) << output;
    EXPECT_EQ(renderer.drawMode, 4);
    EXPECT_EQ(renderer.alpha, 1.0f);
    EXPECT_EQ(renderer.GetMesh(), "");
    EXPECT_EQ(Vec4(renderer, "src"), (KMFLOAT4{0, 0, 1, 1}));
    EXPECT_EQ(Vec4(renderer, "color"), (KMFLOAT4{0.5f, 0.5f, 0.5f, 0.5f}));
}

// 1e100 and 1e39 are above the largest float (about 3.4e38), so both count as broken; a single bad
// element rejects the whole "color", which keeps its default (1, 1, 1, 1).
TEST_F(RendererTest, NumbersBeyondAFloatAreBroken) {
    Renderer renderer;
    testing::internal::CaptureStdout();
    renderer.Deserialize(Parse(R"({"Alpha": 1e100,
        "VertexShader": "Resources\\Shaders\\PositionTexColorVertexShader.vs",
        "FragmentShader": "Resources\\Shaders\\TexColorFragmentShader.fs",
        "Uniforms": [{"Name": "color", "Value": [0.5, 1e39, 0.5, 0.5]}]})"));
    const std::string output = testing::internal::GetCapturedStdout();
    EXPECT_NE(output.find("\"Alpha\""), std::string::npos) << output;
    EXPECT_NE(output.find("\"color\""), std::string::npos) << output;
    EXPECT_EQ(renderer.alpha, 1.0f);
    EXPECT_EQ(Vec4(renderer, "color"), (KMFLOAT4{1, 1, 1, 1}));
}

// The Renderer keeps the id after the registry drops the set, and ResetUniforms does not recreate
// it; the GetUniforms call is what leaves an empty set registered under that id, as the last check
// shows.
TEST_F(RendererTest, ARemovedSetStaysRemoved) {
    Renderer renderer;
    const std::uint64_t id = renderer.uniformSetId;
    UniformSetRegistry::Instance().Remove(id);
    renderer.MarkDirty();
    renderer.ResetUniforms();
    EXPECT_EQ(renderer.uniformSetId, id);
    EXPECT_FALSE(UniformSetRegistry::Instance().Contains(id));
    EXPECT_TRUE(renderer.GetUniforms().empty());
    EXPECT_TRUE(UniformSetRegistry::Instance().Contains(id));
}
