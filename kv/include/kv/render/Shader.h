// One GLSL shader stage, compiled from a file beside the executable. Owns its
// GL shader object. After a successful compile it knows the uniforms the source
// declares (see UniformScan.h for the form they must be written in).
#pragma once

#include "kv/render/UniformType.h"

#include <cstdint>

namespace KV {

enum class ShaderStage { Vertex, Fragment };

class Shader {
public:
    explicit Shader(ShaderStage stage);
    virtual ~Shader();
    Shader(const Shader&) = delete;
    Shader& operator=(const Shader&) = delete;

    // Reads the file (a path relative to the executable's folder, '\' or '/')
    // and compiles it. A file that cannot be opened gives one line on standard
    // output and false, and leaves the shader as it was.
    bool LoadFromFile(const char* path);
    // Replaces the shader object with one compiled from the source. A compile
    // error shows the compiler's log in a message box captioned
    // "Shader Loading Failed!" and returns false; the program goes on.
    // Otherwise returns the uniform scan's result.
    bool Compile(const char* source);
    // Deletes the shader object now.
    void Release();

    std::uint32_t GetId() const { return id; }
    ShaderStage GetStage() const { return stage; }
    DeclaredUniforms GetUniforms() const { return uniforms; }

private:
    std::uint32_t id = 0;
    ShaderStage stage;
    DeclaredUniforms uniforms;
};

class VertexShader : public Shader {
public:
    VertexShader() : Shader(ShaderStage::Vertex) {}
};

class FragmentShader : public Shader {
public:
    FragmentShader() : Shader(ShaderStage::Fragment) {}
};

} // namespace KV
