/*
 * Keeps one ShaderProgram per vertex and fragment path pair, keyed by the two paths joined.
 */
#include "kv/render/ShaderProgramCache.h"

namespace KV {

ShaderProgram* ShaderProgramCache::GetOrLoad(const char* vertexPath, const char* fragmentPath) {
    const std::string key = std::string(vertexPath) + fragmentPath;
    const auto [entry, inserted] = programs.try_emplace(key);
    // Load runs only for a new entry; a failed load is erased, so a later call tries again.
    if (inserted && !entry->second.Load(vertexPath, fragmentPath)) {
        programs.erase(entry);
        return nullptr;
    }
    return &entry->second;
}

void ShaderProgramCache::Clear() {
    programs.clear();
}

} // namespace KV
