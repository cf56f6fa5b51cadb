// Asset names such as "Resources\Textures\HUD\HUD.dds" are relative to the
// executable's folder, not the working directory, and keep their backslashes
// wherever they are compared; only opening a file turns them into a native path.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace KV {

// The executable's folder followed by one separator.
std::string ExecutableBasePath();

// base + name, with the name's backslashes made native.
std::string ResolveResourcePath(const std::string& base, std::string_view name);

// The whole file, or nullopt when it cannot be opened or read.
std::optional<std::vector<std::uint8_t>> ReadWholeFile(const std::string& nativePath);

} // namespace KV
