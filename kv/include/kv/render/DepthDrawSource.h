// Something drawn by another system into the sprites' back-to-front pass, so
// that one depth order holds for everything a camera shows. The render system
// asks each source, once per camera pass, for the depths of what it will draw,
// then has it draw each item in turn among the sprites: an item is drawn after
// every sprite of lower or equal depth and before every sprite of greater depth.
#pragma once

#include <glm/mat4x4.hpp>

#include <cstddef>
#include <vector>

namespace KV {

class DepthDrawSource {
public:
    virtual ~DepthDrawSource() = default;
    // The world depth of each item this pass draws, in the source's own order.
    virtual std::vector<float> CollectDepths() = 0;
    // Draws one item of the latest collection with the pass's view and
    // projection. It may bind its own program, vertex array and texture, and
    // leaves every other GL state as it found it.
    virtual void DrawAtDepth(std::size_t item, const glm::mat4& viewProjection) = 0;
};

} // namespace KV
