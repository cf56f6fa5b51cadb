// Vertex data of the engine's standard meshes, interleaved floats as the mesh
// registry uploads them. Quads are centred on the origin, two triangles each;
// the sprite quad's u runs from 0 at +x to 1 at -x because drawing mirrors x.
#pragma once

#include "kv/render/VertexLayout.h"

#include <vector>

namespace KV {

// Layout vec4 position, vec4 colour, vec2 texture coordinates (stride 40).
VertexLayout SpriteQuadLayout();
std::vector<float> SpriteQuadVertices(float halfWidth, float halfHeight);

// Layout vec4 position (stride 16).
VertexLayout PlaneQuadLayout();
std::vector<float> PlaneQuadVertices(float halfWidth, float halfHeight);

// Layout vec4 position, vec4 colour (stride 32).
VertexLayout ColorQuadLayout();
std::vector<float> ColorQuadVertices(float halfWidth, float halfHeight);

// Line list (layout vec4 position) of a grid lying towards -x and -y from the
// origin: rows + 1 horizontal and columns + 1 vertical lines.
VertexLayout GridLayout();
std::vector<float> GridVertices(float columns, float rows, float cellWidth, float cellHeight);

} // namespace KV
