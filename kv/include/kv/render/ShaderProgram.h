// A linked GL program of one vertex and one fragment shader file, with the
// union of the uniforms both declare (the vertex stage's type wins a clash).
// Owns its program and shader objects; never copied.
#pragma once

#include "kv/render/Shader.h"
#include "kv/render/UniformSet.h"

#include <cstdint>

namespace KV {

class ShaderProgram {
public:
    ShaderProgram() = default;
    ShaderProgram(const char* vertexPath, const char* fragmentPath);
    ~ShaderProgram();
    ShaderProgram(const ShaderProgram&) = delete;
    ShaderProgram& operator=(const ShaderProgram&) = delete;

    // Loads both files, links them and gathers their uniforms; true. On a
    // record that already holds a program it only deletes that program and
    // returns false. Files that fail to open or compile are reported by Shader;
    // a link failure gives one line on standard output. The program is kept
    // either way.
    bool Load(const char* vertexPath, const char* fragmentPath);
    void Use() const;
    // Deletes the program and both shader objects now.
    void Release();

    // A fresh set with one default value per declared uniform, at the
    // uniform's location in this program.
    UniformSet BuildUniformSet() const;

    std::uint32_t GetId() const { return id; }
    DeclaredUniforms GetUniforms() const { return uniforms; }

private:
    std::uint32_t id = 0;
    VertexShader vertexShader;
    FragmentShader fragmentShader;
    DeclaredUniforms uniforms;
};

} // namespace KV
