// Drop targets for the editor's inspectors: the resource browser drags a file's
// resource path under a payload type ("TextureSelected", "FontSelected", ...),
// and an inspector's text field accepts it.
#pragma once

#include <string>

namespace KV {

// Call right after drawing the item that should accept the drop. When a payload
// of exactly `typeName` is delivered onto it, its string goes into `out` and the
// call returns true; otherwise `out` is left alone and the call returns false.
// Any drop target opened here is closed before returning.
bool AcceptDragDropString(const char* typeName, std::string& out);

} // namespace KV
