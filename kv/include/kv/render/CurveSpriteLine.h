// A row of sprites laid along a Bezier curve: dots from the start, growing and
// turning more opaque toward the end, and a larger head sprite at the end,
// turned by the head angle. The sprites live in world space without a parent;
// every Build removes the previous ones and makes them anew.
//
// The line owns its sprites: it can be moved but not copied (a copy would name
// the same entities, and either destructor would remove them from under the
// other).
#pragma once

#include "kv/core/BezierCurve.h"
#include "kv/core/Math.h"
#include "kv/ecs/Entity.h"

#include <string>
#include <vector>

namespace KV {

class EntityManager;

class CurveSpriteLine
{
public:
    CurveSpriteLine() = default;
    // Stores the curve and the looks, then builds at once (nothing is made
    // while no entity manager is set).
    CurveSpriteLine(const KMFLOAT3& start, const KMFLOAT3& end, std::vector<KMFLOAT3> controlPoints,
                    std::string dotTexture, std::string headTexture, const KMFLOAT2& spriteSize, float steps,
                    float headAngle, EntityManager* entities = nullptr);
    ~CurveSpriteLine();

    CurveSpriteLine(const CurveSpriteLine&) = delete;
    CurveSpriteLine& operator=(const CurveSpriteLine&) = delete;
    CurveSpriteLine(CurveSpriteLine&& other) noexcept;
    CurveSpriteLine& operator=(CurveSpriteLine&& other) noexcept;

    void SetEntityManager(EntityManager* entities) { entityManager = entities; }

    // Clear, then the first dot at t = 0 (half size, alpha 0.5), a dot every
    // 1 / steps below 1 - 1 / (2 steps) (size and alpha rising with t), and the
    // head at t = 1 (three times the size, alpha 1). A steps value of 0 or
    // less (or not a number) lays no dots between the first and the head.
    void Build();
    // Removes every sprite of the last build.
    void Clear();

    const std::vector<Entity>& GetSprites() const { return sprites; }

    EntityManager* entityManager = nullptr;
    float steps = 0.0f;
    BezierCurve curve;
    float headAngle = 0.0f; // degrees about z
    KMFLOAT2 spriteSize{0.0f, 0.0f};
    std::string dotTexture;
    std::string headTexture;
    // From the curve's start to the head, in the order made.
    std::vector<Entity> sprites;

private:
    // False when the store refused the sprite.
    bool MakeSprite(const KMFLOAT3& position, float angle, const KMFLOAT2& size, const std::string& texture,
                    float alpha);
};

} // namespace KV
