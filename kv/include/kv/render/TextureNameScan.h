// Finds the texture names a scene or prefab file asks for without parsing it:
// start-up uses it to decode pictures ahead while the window comes up.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace KV {

// Appends the value of every "Texture" member of the file's text, in order,
// as the engine names them (each backslash escape undone by keeping the
// character after it). Empty values are skipped. Text that is not JSON gives
// whatever such members it holds; nothing is read past the text.
void CollectTextureNames(std::string_view text, std::vector<std::string>& names);

} // namespace KV
