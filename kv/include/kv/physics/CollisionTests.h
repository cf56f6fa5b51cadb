// The geometric overlap tests of the narrow phase. Each returns true when the
// shapes overlap and then writes the contact normal (unit length, pointing from
// the first shape towards the second, z 0 except between circles) and the
// penetration depth. Everything is measured in x and y, except the distance of
// two circle centres, which also counts z.
#pragma once

#include <glm/vec2.hpp>
#include <glm/vec3.hpp>

namespace KV {

// Boxes from their centres and half extents. Boxes that only touch do not
// collide; equal overlaps on both axes resolve along y.
bool BoxVsBox(glm::vec2 centreA, glm::vec2 halfA, glm::vec2 centreB, glm::vec2 halfB,
              glm::vec3& normal, float& depth);

// The same test from the boxes' corners.
bool AABBVsAABB(glm::vec2 minA, glm::vec2 maxA, glm::vec2 minB, glm::vec2 maxB,
                glm::vec3& normal, float& depth);

// Circles that exactly touch collide (depth 0). Circles with the same centre
// push along +x by A's radius.
bool CircleVsCircle(glm::vec3 centreA, float radiusA, glm::vec3 centreB, float radiusB,
                    glm::vec3& normal, float& depth);

// The normal points from the box towards the circle. A centre inside the box
// (its border included) always collides and is pushed out along the axis on
// which it lies farther from the box centre, y when both are equal.
bool CircleVsAABB(glm::vec3 centre, float radius, glm::vec2 boxMin, glm::vec2 boxMax,
                  glm::vec3& normal, float& depth);

} // namespace KV
