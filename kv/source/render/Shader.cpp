/*
 * Compiles one vertex or fragment shader stage from a file resolved against the executable's
 * folder and records the uniforms its source declares. Compiling again releases the previous
 * shader object first.
 */
#include "kv/render/Shader.h"

#include "kv/render/ResourcePath.h"
#include "kv/render/UniformScan.h"

#include "platform/MessageBox.h"

#include <GL/glew.h>

#include <iostream>
#include <string>

namespace KV {

namespace {

constexpr std::size_t InfoLogSize = 512;

} // namespace

Shader::Shader(ShaderStage stage) : stage(stage) {}

Shader::~Shader() {
    Release();
}

bool Shader::LoadFromFile(const char* path) {
    const std::string nativePath = ResolveResourcePath(ExecutableBasePath(), path);
    const auto file = ReadWholeFile(nativePath);
    // A file that cannot be read is reported on the console, and false is returned before any GL
    // call.
    if (!file) {
        std::cout << "Shader file \"" << path << "\" cannot be opened (" << nativePath << ")\n";
        return false;
    }
    const std::string source(file->begin(), file->end());
    return Compile(source.c_str());
}

bool Shader::Compile(const char* source) {
    Release();
    id = glCreateShader(stage == ShaderStage::Vertex ? GL_VERTEX_SHADER : GL_FRAGMENT_SHADER);
    glShaderSource(id, 1, &source, nullptr);
    glCompileShader(id);
    GLint compiled = GL_FALSE;
    glGetShaderiv(id, GL_COMPILE_STATUS, &compiled);
    // A compile failure shows at most InfoLogSize - 1 characters of the log in a message box and
    // returns false without scanning uniforms.
    if (compiled != GL_TRUE) {
        char log[InfoLogSize] = {};
        glGetShaderInfoLog(id, InfoLogSize, nullptr, log);
        platform::ShowMessageBox(log, "Shader Loading Failed!");
        return false;
    }
    return ScanUniformDeclarations(source, uniforms);
}

void Shader::Release() {
    if (id != 0) {
        glDeleteShader(id);
        id = 0;
    }
}

} // namespace KV
