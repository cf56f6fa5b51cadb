// What the pause menu and its pages share when they build themselves over the
// running level: where they stand and the sprite record of their pictures.
#pragma once

#include "kv/core/Math.h"
#include "kv/ecs/EntityManager.h"
#include "kv/ecs/EntityQuery.h"
#include "kv/render/Camera.h"
#include "kv/render/Renderer.h"
#include "kv/transform/Transform.h"

#include <algorithm>
#include <iostream>

namespace PausePageLayout {

struct Placement {
    float x = 0.0f;
    float y = 0.0f;
    // Added to every depth of the page: 0, or what brings the page's nearest
    // depth inside the camera's clip range.
    float depthShift = 0.0f;

    float Z(float depth) const { return depth + depthShift; }
};

// Where a page stands: at the x and y of the first camera of a refreshed camera
// query. The page's depths are laid out for a camera whose clip range reaches
// past them; a camera that sees less near depth (the scenes' cameras stand at
// z -1 and see up to z 0) gets the whole page shifted back just as far as
// needed, keeping its order and keeping it in front of the level. A scene
// without a camera gives the origin and one line naming the page, so that the
// page is still built, and can still be closed, rather than read from nowhere.
inline Placement CameraPlacement(const KV::EntityQuery& cameras, const KV::EntityManager& entities, const char* page,
                                 float nearestDepth)
{
    if (cameras.GetEntities().empty())
    {
        std::cout << page << ": no camera in the scene, placed at the origin" << std::endl;
        return {};
    }
    const KV::Entity camera = cameras.GetEntities().front();
    const KV::COMPONENT::Transform transform = entities.GetComponent<KV::COMPONENT::Transform>(camera);
    const KV::COMPONENT::Camera lens = entities.GetComponent<KV::COMPONENT::Camera>(camera);
    // The camera looks towards -z: the nearest depth it draws is its z minus its near distance.
    constexpr float kMargin = 0.001f;
    const float nearestSeen = transform.position.z - lens.ZNear;
    const float shift = std::min(0.0f, nearestSeen - kMargin - nearestDepth);
    return {transform.position.x, transform.position.y, shift};
}

inline KV::COMPONENT::Renderer Sprite(const char* texture)
{
    return KV::COMPONENT::Renderer(texture, 1.0f, "Resources\\Shaders\\PositionTexColorVertexShader.vs",
                                   "Resources\\Shaders\\TexColorFragmentShader.fs", "Sprite", 4, true);
}

inline KV::COMPONENT::Transform At(float x, float y, float z, float width, float height, float depth)
{
    return KV::COMPONENT::Transform({x, y, z}, {0.0f, 0.0f, 0.0f}, {width, height, depth});
}

} // namespace PausePageLayout
