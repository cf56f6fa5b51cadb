// One linked program per pair of shader files, loaded on first request. The key
// is the vertex path followed directly by the fragment path, so a shader that
// fails shows its error once, at the first request of its pair.
#pragma once

#include "kv/render/ShaderProgram.h"

#include <cstddef>
#include <string>
#include <unordered_map>

namespace KV {

class ShaderProgramCache {
public:
    // The cached program; records keep their address while the cache holds them.
    ShaderProgram* GetOrLoad(const char* vertexPath, const char* fragmentPath);
    // Destroys every program; call while the GL context is current.
    void Clear();
    std::size_t Size() const { return programs.size(); }

private:
    std::unordered_map<std::string, ShaderProgram> programs;
};

} // namespace KV
