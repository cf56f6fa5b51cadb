// Finds the uniform declarations of a GLSL source without asking OpenGL.
//
// The scan fixes how shader files must be written for the engine to see their
// uniforms: each one on its own as `uniform <type> <name>;` with single spaces
// and no qualifiers, and no other occurrence of the word "uniform" before the
// last such declaration. Any occurrence of "uniform" (in comments and longer
// words too) starts a declaration that runs to the next ';'. It must split at
// single spaces into exactly three words, the first "uniform", or the scan stops
// and reports false. Declarations of unknown types are passed over; the first
// declaration of a name wins; entries already in the map are kept.
#pragma once

#include "kv/render/UniformType.h"

#include <string_view>

namespace KV {

bool ScanUniformDeclarations(std::string_view source, DeclaredUniforms& uniforms);

} // namespace KV
