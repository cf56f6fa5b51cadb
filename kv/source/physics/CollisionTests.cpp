/*
 * Overlap tests between boxes and circles. Each returns whether the shapes overlap and, on a hit,
 * writes a unit normal and a depth to its out-parameters. On a miss the out-parameters are left
 * untouched.
 */
#include "kv/physics/CollisionTests.h"

#include <glm/common.hpp>
#include <glm/geometric.hpp>

#include <cmath>

namespace KV {

bool BoxVsBox(glm::vec2 centreA, glm::vec2 halfA, glm::vec2 centreB, glm::vec2 halfB,
              glm::vec3& normal, float& depth) {
    const float dx = centreB.x - centreA.x;
    // Touching boxes, with an overlap of exactly 0, do not count.
    const float overlapX = (halfA.x + halfB.x) - std::fabs(dx);
    if (overlapX <= 0.0f) {
        return false;
    }
    const float dy = centreB.y - centreA.y;
    const float overlapY = (halfA.y + halfB.y) - std::fabs(dy);
    if (overlapY <= 0.0f) {
        return false;
    }
    // The axis with the smaller overlap is used, with the normal pointing from A to B; a tie picks
    // y, and a dx of 0 gives +x. Example: centres (0, 0) and (1.5, 0.2) with half sizes (1, 1)
    // give overlapX 0.5 and overlapY 1.8, so normal (1, 0, 0) and depth 0.5.
    if (overlapX < overlapY) {
        normal = {dx >= 0.0f ? 1.0f : -1.0f, 0.0f, 0.0f};
        depth = overlapX;
    } else {
        normal = {0.0f, dy >= 0.0f ? 1.0f : -1.0f, 0.0f};
        depth = overlapY;
    }
    return true;
}

bool AABBVsAABB(glm::vec2 minA, glm::vec2 maxA, glm::vec2 minB, glm::vec2 maxB,
                glm::vec3& normal, float& depth) {
    // The min and max corners become a centre and a half size.
    return BoxVsBox((minA + maxA) / 2.0f, (maxA - minA) / 2.0f, (minB + maxB) / 2.0f,
                    (maxB - minB) / 2.0f, normal, depth);
}

bool CircleVsCircle(glm::vec3 centreA, float radiusA, glm::vec3 centreB, float radiusB,
                    glm::vec3& normal, float& depth) {
    const glm::vec3 d = centreB - centreA;
    const float reach = radiusA + radiusB;
    const float distSq = glm::dot(d, d);
    // Uses all three coordinates. Touching circles count, with depth 0.
    if (distSq > reach * reach) {
        return false;
    }
    const float dist = std::sqrt(distSq);
    // Coincident centres give no direction, so +x is used with depth radiusA.
    if (dist == 0.0f) {
        normal = {1.0f, 0.0f, 0.0f};
        depth = radiusA;
    } else {
        normal = d / dist;
        depth = reach - dist;
    }
    return true;
}

bool CircleVsAABB(glm::vec3 centre, float radius, glm::vec2 boxMin, glm::vec2 boxMax,
                  glm::vec3& normal, float& depth) {
    const glm::vec2 boxCentre = (boxMin + boxMax) / 2.0f;
    const glm::vec2 extent = (boxMax - boxMin) / 2.0f;
    // Works in the box's frame and ignores z.
    const glm::vec2 local = glm::vec2(centre) - boxCentre;

    glm::vec2 closest = glm::clamp(local, -extent, extent);
    // The clamp changes nothing only when the centre is inside the box or on its edge.
    const bool inside = closest == local;
    // Which axis an inside centre leaves the box through; remembered so that a
    // centre lying exactly on that face still gets a usable normal.
    bool pushAlongX = false;
    if (inside) {
        // An inside centre is moved onto a face along the axis with the larger offset from the box
        // centre. Ties go to y, and an offset of exactly 0 goes to the negative face.
        if (std::fabs(local.x) > std::fabs(local.y)) {
            closest.x = closest.x > 0.0f ? extent.x : -extent.x;
            pushAlongX = true;
        } else {
            closest.y = closest.y > 0.0f ? extent.y : -extent.y;
        }
    }

    const glm::vec2 diff = local - closest;
    const float distSq = glm::dot(diff, diff);
    // Only an outside centre can miss; a centre at exactly the radius still counts.
    if (distSq > radius * radius && !inside) {
        return false;
    }
    const float dist = std::sqrt(distSq);
    if (dist > 0.0f) {
        // Outside, the normal points from the box towards the circle centre; inside, from the
        // centre towards the chosen face. Example: box (0, 0) to (2, 2), centre (3, 1), radius 1.5
        // give local (2, 0), closest (1, 0), dist 1, normal (1, 0, 0) and depth 0.5.
        const glm::vec2 n = (inside ? -diff : diff) / dist;
        normal = {n.x, n.y, 0.0f};
    } else if (pushAlongX) {
        // The centre lies on the face it is pushed through: that face's outward normal.
        normal = {closest.x > 0.0f ? 1.0f : -1.0f, 0.0f, 0.0f};
    } else {
        normal = {0.0f, closest.y > 0.0f ? 1.0f : -1.0f, 0.0f};
    }
    depth = radius - dist;
    return true;
}

} // namespace KV
