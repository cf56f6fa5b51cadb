/*
 * Uploads meshes through MeshRegistry on a live GL context, then reads the buffers and
 * vertex-array state back from GL to check what was stored. Creation, refusal, deletion and
 * clearing are each checked by name lookups, and refusals are also checked by counting the lines
 * printed to stdout.
 */
#include "GLTestContext.h"

#include "kv/render/MeshRegistry.h"
#include "kv/render/MeshVertices.h"

#include <GL/glew.h>

#include <algorithm>

using namespace KV;
using MeshRegistryTest = KV::test::GLTest;

namespace {

// Reads the first floats of the mesh's VBO back from GL, then unbinds so no buffer stays bound for
// later tests.
std::vector<float> BufferContents(const VertexBuffer& mesh, std::size_t floats) {
    std::vector<float> out(floats);
    glBindBuffer(GL_ARRAY_BUFFER, mesh.GetVbo());
    glGetBufferSubData(GL_ARRAY_BUFFER, 0, static_cast<GLsizeiptr>(floats * sizeof(float)), out.data());
    glBindBuffer(GL_ARRAY_BUFFER, 0);
    return out;
}

// Attribute queries read the bound VAO, so this binds the given one first and unbinds it after.
GLint AttribInt(GLuint vao, GLuint location, GLenum what) {
    GLint value = 0;
    glBindVertexArray(vao);
    glGetVertexAttribiv(location, what, &value);
    glBindVertexArray(0);
    return value;
}

} // namespace

TEST_F(MeshRegistryTest, StandardQuadsAreUploaded) {
    MeshRegistry meshes;
    meshes.CreateSpriteQuad("Sprite", 0.5f, 0.5f);
    meshes.CreatePlaneQuad("Plane", 0.5f, 0.5f);
    const VertexBuffer* sprite = meshes.GetMesh("Sprite");
    ASSERT_NE(sprite, nullptr);
    EXPECT_NE(meshes.GetVao("Sprite"), 0u);
    // Lookups are case-sensitive: a lowercase name finds nothing.
    EXPECT_EQ(meshes.GetVao("sprite"), 0u);
    EXPECT_EQ(meshes.GetMesh("sprite"), nullptr);
    // Stride 40 is 10 floats of 4 bytes, and 60 floats make 6 vertices of 10.
    EXPECT_EQ(sprite->GetStride(), 40u);
    EXPECT_EQ(sprite->GetVertexCount(), 6u);
    EXPECT_EQ(BufferContents(*sprite, 60), SpriteQuadVertices(0.5f, 0.5f));
    // Attributes 0, 1, 2: vec4 at 0, vec4 at 16, vec2 at 32.
    const GLuint vao = sprite->GetVao();
    EXPECT_EQ(AttribInt(vao, 1, GL_VERTEX_ATTRIB_ARRAY_SIZE), 4);
    EXPECT_EQ(AttribInt(vao, 2, GL_VERTEX_ATTRIB_ARRAY_SIZE), 2);
    EXPECT_EQ(AttribInt(vao, 2, GL_VERTEX_ATTRIB_ARRAY_STRIDE), 40);
    const VertexBuffer* plane = meshes.GetMesh("Plane");
    ASSERT_NE(plane, nullptr);
    EXPECT_EQ(plane->GetStride(), 16u);
    EXPECT_EQ(plane->GetVertexCount(), 6u);
}

TEST_F(MeshRegistryTest, VertexCountIgnoresAPartialVertex) {
    MeshRegistry meshes;
    // 61 floats at 10 per vertex give 6 whole vertices, and the one float left over is dropped.
    meshes.CreateMesh("Odd", SpriteQuadLayout(), std::vector<float>(61, 0.0f));
    ASSERT_NE(meshes.GetMesh("Odd"), nullptr);
    EXPECT_EQ(meshes.GetMesh("Odd")->GetVertexCount(), 6u);
}

TEST_F(MeshRegistryTest, RefusesBadLayoutsAndSecondCreations) {
    MeshRegistry meshes;
    testing::internal::CaptureStdout();
    meshes.CreateMesh("Matrix", {VertexAttribType::Mat4}, std::vector<float>(16, 0.0f));
    meshes.CreateMesh("Empty", {}, {});
    meshes.CreatePlaneQuad("Twice", 0.5f, 0.5f);
    const std::uint32_t vao = meshes.GetVao("Twice");
    meshes.CreateSpriteQuad("Twice", 1.0f, 1.0f);
    const std::string output = testing::internal::GetCapturedStdout();
    EXPECT_EQ(meshes.GetMesh("Matrix"), nullptr);
    EXPECT_EQ(meshes.GetMesh("Empty"), nullptr);
    EXPECT_EQ(meshes.GetVao("Twice"), vao);
    EXPECT_EQ(meshes.GetMesh("Twice")->GetStride(), 16u);
    // One line is printed per refusal: the Mat4 layout, the empty layout and the second Twice.
    EXPECT_EQ(std::count(output.begin(), output.end(), '\n'), 3) << output;
}

TEST_F(MeshRegistryTest, DeleteAndClearReleaseTheObjects) {
    MeshRegistry meshes;
    meshes.CreateSpriteQuad("Sprite", 0.5f, 0.5f);
    meshes.CreateGrid("Grid", 2, 1, 10, 20);
    // A 2 by 1 grid gives 10 vertices, as the grid table in the vertex tests lays out.
    EXPECT_EQ(meshes.GetMesh("Grid")->GetVertexCount(), 10u);
    const GLuint vao = meshes.GetVao("Grid");
    meshes.DeleteMesh("Grid");
    meshes.DeleteMesh("Nothing");
    EXPECT_EQ(meshes.GetMesh("Grid"), nullptr);
    EXPECT_EQ(glIsVertexArray(vao), GL_FALSE);
    meshes.Clear();
    EXPECT_EQ(meshes.GetVao("Sprite"), 0u);
    meshes.CreateSpriteQuad("Sprite", 0.5f, 0.5f);
    EXPECT_NE(meshes.GetVao("Sprite"), 0u);
}

// Layout code 1 (double) without the GL 4.1 entry point, as a 3.3 context may
// be: the buffer is still made, its doubles read as a float attribute.
TEST_F(MeshRegistryTest, DoubleAttributeWithoutTheGL41EntryPointTakesThe33Path) {
    // The pointer is restored before the first ASSERT, because a failing ASSERT returns from the
    // test and would leave it null for later tests.
    const PFNGLVERTEXATTRIBLPOINTERPROC saved = glVertexAttribLPointer;
    glVertexAttribLPointer = nullptr;
    MeshRegistry meshes;
    // Double plus Vec2 is 16 bytes, so 24 floats (96 bytes) make 6 vertices.
    meshes.CreateMesh("Doubles", {VertexAttribType::Double, VertexAttribType::Vec2}, std::vector<float>(24, 0.0f));
    glVertexAttribLPointer = saved;
    const VertexBuffer* mesh = meshes.GetMesh("Doubles");
    ASSERT_NE(mesh, nullptr);
    EXPECT_EQ(AttribInt(mesh->GetVao(), 0, GL_VERTEX_ATTRIB_ARRAY_TYPE), GL_DOUBLE);
    EXPECT_EQ(AttribInt(mesh->GetVao(), 1, GL_VERTEX_ATTRIB_ARRAY_TYPE), GL_FLOAT);
    EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
}
