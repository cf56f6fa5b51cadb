/*
 * Holds one process-wide map of editor entries keyed by display name; Find returns a pointer into
 * that map, or null for an unknown name.
 */
#include "kv/editor/ComponentEditorRegistry.h"

namespace KV {

ComponentEditorRegistry::ComponentEditorRegistry() : entries(8)
{
    entries.max_load_factor(1.0f);
}

ComponentEditorRegistry& ComponentEditorRegistry::Instance()
{
    static ComponentEditorRegistry registry;
    return registry;
}

ComponentEditorEntry* ComponentEditorRegistry::Find(const std::string& displayName)
{
    const auto found = entries.find(displayName);
    return found == entries.end() ? nullptr : &found->second;
}

} // namespace KV
