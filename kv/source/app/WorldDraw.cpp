// World: the per-camera frame.
#include "kv/app/World.h"

#include "kv/ecs/Disabled.h"
#include "kv/app/GLContext.h"
#include "kv/ecs/ComponentType.h"
#include "kv/ecs/EntityManager.h"
#include "kv/ecs/EntityQuery.h"
#include "kv/editor/ImGuiSystem.h"
#include "kv/transform/WorldTransform.h"
#include "kv/render/Camera.h"
#include "kv/render/CameraTags.h"

#include <GL/glew.h>


#include <algorithm>
#include <cmath>
#include <limits>
#include <iostream>
#include <utility>

namespace KV {

using COMPONENT::Camera;
using COMPONENT::WorldTransform;
using COMPONENT::TAG::CurrentCamera;
using COMPONENT::TAG::Disabled;

World::~World()
{
    Shutdown();
}

World* World::Current()
{
    // A bare WorldCore (engine tests below the application) is not a World.
    return dynamic_cast<World*>(WorldCore::Current());
}

namespace {

// A viewport fraction in pixels. Fractions from a file or the editor may be
// anything: the product is clamped to what an int holds (a NaN gives 0), so
// the conversion is always defined; GL itself refuses what it cannot use.
GLint ToPixels(float fraction, std::int32_t size)
{
    const double pixels = static_cast<double>(fraction) * static_cast<double>(size);
    if (std::isnan(pixels))
        return 0;
    constexpr double lowest = static_cast<double>(std::numeric_limits<GLint>::min());
    constexpr double highest = static_cast<double>(std::numeric_limits<GLint>::max());
    return static_cast<GLint>(std::clamp(pixels, lowest, highest));
}

} // namespace

void World::Draw()
{
    if (torndown || !glContext || !glContext->IsCreated())
        return;
    ++passDepth;

    std::int32_t width = 0;
    std::int32_t height = 0;
    glContext->FollowDrawableSize(width, height);
    glViewport(0, 0, width, height);
    glDepthMask(GL_FALSE);
    glDisable(GL_SCISSOR_TEST);
    glClearColor(0.0f, 0.0f, 0.0f, 1.0f);
    glClearDepth(1.0);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    glEnable(GL_SCISSOR_TEST);

    EntityQuery cameraQuery{MakeComponentType<Camera>(), MakeComponentType<WorldTransform>(),
                            MakeComponentType<Disabled>(ComponentType::Excluded)};
    entityManager->RefreshQuery(cameraQuery);
    std::vector<Entity> cameraEntities = cameraQuery.GetEntities();
    std::vector<Camera> cameras = cameraQuery.GetComponents<Camera>();
    if (cameraEntities.empty() || cameras.size() != cameraEntities.size())
    {
        --passDepth;
        return;
    }

    // Ascending priority; cameras of equal priority keep their query order.
    for (bool swapped = true; swapped;)
    {
        swapped = false;
        for (std::size_t i = 0; i + 1 < cameras.size(); ++i)
        {
            if (cameras[i].Priority > cameras[i + 1].Priority)
            {
                std::swap(cameras[i], cameras[i + 1]);
                std::swap(cameraEntities[i], cameraEntities[i + 1]);
                swapped = true;
            }
        }
    }

    for (std::size_t i = 0; i < cameras.size() && !torndown; ++i)
    {
        const Camera& camera = cameras[i];
        if (!camera.Active)
            continue;
        entityManager->AddComponent<CurrentCamera>(cameraEntities[i]);

        const GLint x = ToPixels(camera.Viewport.x, width);
        const GLint y = ToPixels(camera.Viewport.y, height);
        const GLsizei w = ToPixels(camera.Viewport.z, width);
        const GLsizei h = ToPixels(camera.Viewport.w, height);
        glViewport(x, y, w, h);
        glScissor(x, y, w, h);
        if (camera.Clear)
        {
            glClearColor(camera.Color.x, camera.Color.y, camera.Color.z, 1.0f);
            glClearDepth(1.0);
            glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
        }

        // A drawable system added during a pass draws from the next camera on.
        // A handler may shut the world down (the quit path): nothing draws after it.
        const std::vector<DrawableComponentSystem*> list = drawables;
        for (std::size_t s = 0; s < list.size() && !torndown; ++s)
            list[s]->Render();
        for (std::size_t s = 0; s < list.size() && !torndown; ++s)
            list[s]->PostRender();
        if (torndown)
            break;

        entityManager->RemoveComponent<CurrentCamera>(cameraEntities[i]);
    }
    if (torndown)
    {
        // Nothing more of this frame is presented.
        --passDepth;
        return;
    }

    glDisable(GL_SCISSOR_TEST);
    glDepthMask(GL_TRUE);
    glViewport(0, 0, width, height);

    if (ImGuiSystem* imgui = GetSystem<ImGuiSystem>())
        imgui->RenderFrame();
    glContext->SwapBuffers();
    --passDepth;
}

} // namespace KV
