/*
 * Links a vertex and a fragment shader into a GL program, gathers the uniforms both stages
 * declare, and builds uniform sets with default values at the program's locations.
 */
#include "kv/render/ShaderProgram.h"

#include <GL/glew.h>

#include <iostream>

namespace KV {

ShaderProgram::ShaderProgram(const char* vertexPath, const char* fragmentPath) {
    Load(vertexPath, fragmentPath);
}

ShaderProgram::~ShaderProgram() {
    Release();
}

bool ShaderProgram::Load(const char* vertexPath, const char* fragmentPath) {
    if (id != 0) {
        glDeleteProgram(id);
        id = 0;
        return false;
    }
    // A stage that failed is left with id 0 and is simply not attached, so a program is still
    // created and linked.
    vertexShader.LoadFromFile(vertexPath);
    fragmentShader.LoadFromFile(fragmentPath);

    id = glCreateProgram();
    if (vertexShader.GetId() != 0)
        glAttachShader(id, vertexShader.GetId());
    if (fragmentShader.GetId() != 0)
        glAttachShader(id, fragmentShader.GetId());
    glLinkProgram(id);
    // Shaders are detached once linked; the program does not need them attached afterwards.
    if (vertexShader.GetId() != 0)
        glDetachShader(id, vertexShader.GetId());
    if (fragmentShader.GetId() != 0)
        glDetachShader(id, fragmentShader.GetId());

    GLint linked = GL_FALSE;
    glGetProgramiv(id, GL_LINK_STATUS, &linked);
    // A link failure is only logged: Load still returns true and the uniform list is still filled.
    if (linked != GL_TRUE) {
        char log[512] = {};
        glGetProgramInfoLog(id, sizeof log, nullptr, log);
        std::cout << "Shader program \"" << vertexPath << "\" + \"" << fragmentPath << "\" does not link: " << log
                  << '\n';
    }

    uniforms.clear();
    uniforms = vertexShader.GetUniforms();
    for (auto& entry : fragmentShader.GetUniforms())
        uniforms.insert(entry);
    return true;
}

void ShaderProgram::Use() const {
    glUseProgram(id);
}

void ShaderProgram::Release() {
    if (id != 0) {
        glDeleteProgram(id);
        id = 0;
    }
    fragmentShader.Release();
    vertexShader.Release();
}

// Binds the program while asking each uniform's location and binds 0 afterwards, so on return no
// program is in use. A name that is not an active uniform gets location -1, where GL ignores
// uploads.
UniformSet ShaderProgram::BuildUniformSet() const {
    glUseProgram(id);
    UniformSet set;
    for (const auto& [name, type] : uniforms)
        set[name] = MakeDefaultShaderValue(type, glGetUniformLocation(id, name.c_str()));
    glUseProgram(0);
    return set;
}

} // namespace KV
