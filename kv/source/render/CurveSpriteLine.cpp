/*
 * Draws a curve as a row of sprite entities: a start dot, dots along the curve, and a head sprite
 * three times the base size at the end, turned by headAngle about z. The object owns the entities
 * it makes: Clear removes them through the entity manager, the destructor calls Clear, and both
 * moves empty the source's list so only one object ever removes them. Build runs once, from the
 * constructor, after the curve's endpoints and control points are set.
 */
#include "kv/render/CurveSpriteLine.h"

#include "kv/ecs/EntityManager.h"
#include "kv/render/Renderer.h"
#include "kv/transform/LocalToWorld.h"
#include "kv/transform/Transform.h"
#include "kv/transform/WorldTransform.h"

#include <cmath>
#include <utility>

namespace KV {

CurveSpriteLine::CurveSpriteLine(const KMFLOAT3& start, const KMFLOAT3& end, std::vector<KMFLOAT3> controlPoints,
                                 std::string dotTexture_, std::string headTexture_, const KMFLOAT2& spriteSize_,
                                 float steps_, float headAngle_, EntityManager* entities)
    : entityManager(entities), steps(steps_), headAngle(headAngle_), spriteSize(spriteSize_),
      dotTexture(std::move(dotTexture_)), headTexture(std::move(headTexture_))
{
    curve.SetEndpoints(start, end);
    curve.SetControlPoints(std::move(controlPoints));
    Build();
}

CurveSpriteLine::~CurveSpriteLine()
{
    Clear();
}

CurveSpriteLine::CurveSpriteLine(CurveSpriteLine&& other) noexcept
    : entityManager(other.entityManager), steps(other.steps), curve(std::move(other.curve)),
      headAngle(other.headAngle), spriteSize(other.spriteSize), dotTexture(std::move(other.dotTexture)),
      headTexture(std::move(other.headTexture)), sprites(std::exchange(other.sprites, {}))
{
}

CurveSpriteLine& CurveSpriteLine::operator=(CurveSpriteLine&& other) noexcept
{
    if (this == &other)
        return *this;
    // This object's own sprites are removed first; otherwise they would stay in the entity store
    // with no owner.
    Clear();
    entityManager = other.entityManager;
    steps = other.steps;
    curve = std::move(other.curve);
    headAngle = other.headAngle;
    spriteSize = other.spriteSize;
    dotTexture = std::move(other.dotTexture);
    headTexture = std::move(other.headTexture);
    sprites = std::exchange(other.sprites, {});
    return *this;
}

void CurveSpriteLine::Clear()
{
    // Without an entity manager nothing can be removed, but the list is still emptied.
    if (entityManager)
        for (const Entity sprite : sprites)
            entityManager->RemoveEntity(sprite);
    sprites.clear();
}

bool CurveSpriteLine::MakeSprite(const KMFLOAT3& position, float angle, const KMFLOAT2& size,
                                 const std::string& texture, float alpha)
{
    using namespace COMPONENT;
    const Entity sprite = entityManager->CreateEntity(
        Transform(position, {0.0f, 0.0f, angle}, {size.x, size.y, 1.0f}), WorldTransform(), LocalToWorld(),
        Renderer(texture, alpha, Renderer::DefaultVertexShader, Renderer::DefaultFragmentShader, "Sprite",
                 Renderer::Triangles, true));
    // A failed creation is not recorded and returns false, which Build uses to stop adding dots.
    if (sprite == InvalidEntity)
        return false;
    sprites.push_back(sprite);
    return true;
}

void CurveSpriteLine::Build()
{
    Clear();
    if (!entityManager)
        return;

    const KMFLOAT2 half{spriteSize.x * 0.5f, spriteSize.y * 0.5f};
    // The start dot sits at t = 0 at half size and alpha 0.5.
    MakeSprite(curve.Evaluate(0.0f), 0.0f, half, dotTexture, 0.5f);

    // A negative or undefined step count would walk t away from 1 forever.
    const bool usable = steps > 0.0f && std::isfinite(steps);
    // Example: steps 4 gives m = 0.25 and dots at t = 0.25, 0.5 and 0.75. An unusable count gives
    // m = 1, so the loop below makes no dots.
    const float m = usable ? 1.0f / steps : 1.0f;
    // The bound 1 - m/2 stops before t = 1 despite rounding, leaving that point for the head.
    for (float t = m; t < 1.0f - m / 2.0f;) {
        // Each dot's size and alpha come from t through LerpClamped, between the half and full
        // size and between 0.5 and 1.
        const KMFLOAT2 size{LerpClamped(t, half.x, spriteSize.x), LerpClamped(t, half.y, spriteSize.y)};
        // A full store refuses every further dot: stop asking.
        if (!MakeSprite(curve.Evaluate(t), 0.0f, size, dotTexture, LerpClamped(t, 0.5f, 1.0f)))
            break;
        const float next = t + m;
        // A step too small to move t in single precision would never end.
        if (next <= t)
            break;
        t = next;
    }

    // The head is still attempted after the loop stopped on a full store, at t = 1 with full
    // alpha.
    MakeSprite(curve.Evaluate(1.0f), headAngle, {spriteSize.x * 3.0f, spriteSize.y * 3.0f}, headTexture, 1.0f);
}

} // namespace KV
