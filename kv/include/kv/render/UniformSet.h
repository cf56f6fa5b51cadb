// A Renderer's uniform values by uniform name. Copying a set copies the handles,
// not the values: every copy reads and writes the same value objects.
#pragma once

#include "kv/render/ShaderValue.h"

#include <string>
#include <unordered_map>

namespace KV {

using UniformSet = std::unordered_map<std::string, ShaderValueHandle>;

} // namespace KV
