// World: the per-camera frame, and the mouse presses that a scene change holds over.
#include "kv/app/World.h"

#include "kv/ecs/Disabled.h"
#include "kv/app/GLContext.h"
#include "kv/app/Input.h"
#include "kv/core/Fingerprint.h"
#include "kv/ecs/ComponentType.h"
#include "kv/ecs/EntityEvents.h"
#include "kv/ecs/EntityManager.h"
#include "kv/ecs/EventManager.h"
#include "kv/ecs/EntityQuery.h"
#include "kv/editor/ImGuiSystem.h"
#include "kv/transform/WorldTransform.h"
#include "kv/render/Camera.h"
#include "kv/render/CameraTags.h"
#include "kv/render/ResourceManager.h"

#include "platform/Window.h"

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

World::World(GLContext* glContext) : WorldCore(glContext)
{
    eventManager->Subscribe(this, &World::OnEntityClear);
}

World::~World()
{
    Shutdown();
}

void World::OnEntityClear(EVENT::EntityClearEvent* /*event*/)
{
    HoldOverPressedButtons();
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

void World::SetSkipUnchangedFrames(bool skip)
{
    skipUnchanged = skip;
    hasPrint = false;
    passesUnchanged = 0;
    passesSkipped = 0;
}

bool World::MustPresent(std::int32_t width, std::int32_t height, const std::vector<Entity>& cameraEntities,
                        const std::vector<Camera>& cameras)
{
    Fingerprint print;
    print.Add(width);
    print.Add(height);
    print.Add(ResourceManager::Instance().GetChangeCount());
    print.Add(cameras.size());
    for (std::size_t i = 0; i < cameras.size() && i < cameraEntities.size(); ++i)
    {
        const Entity entity = cameraEntities[i];
        const Camera& camera = cameras[i];
        print.Add(entity.index);
        print.Add(entity.generation);
        // Tags (the editor's camera, say) decide which systems draw in its pass.
        print.Add(entityManager->GetArchetypeIndex(entity.index));
        print.Add(camera.Type);
        print.Add(camera.Active);
        print.Add(camera.Clear);
        print.Add(camera.Priority);
        print.Add(camera.Color);
        print.Add(camera.ZNear);
        print.Add(camera.ZFar);
        print.Add(camera.FOV);
        print.Add(camera.Width);
        print.Add(camera.Height);
        print.Add(camera.Viewport);
        print.Add(camera.View);
        print.Add(camera.Projection);
        print.Add(camera.ScreenView);
    }
    bool known = true;
    for (DrawableComponentSystem* drawable : drawables)
        known = drawable->FingerprintFrame(print) && known;
    if (const ImGuiSystem* imgui = GetSystem<ImGuiSystem>(); imgui && imgui->MayDrawSomething())
        known = false;

    const std::uint64_t exposeCount = platform::GetExposeCount(glContext->GetHandle());
    const bool exposed = exposeCount != lastExposeCount;
    lastExposeCount = exposeCount;
    // A change shows in this pass and the next: some systems draw from what
    // the previous pass saw (a press begins in one pass and is held in the next).
    passesUnchanged = hasPrint && print.Value() == lastPrint ? passesUnchanged + 1 : 0;
    lastPrint = print.Value();
    hasPrint = true;

    const bool skip = known && !exposed && passesUnchanged >= 2 && passesSkipped < kMaxSkippedFrames;
    passesSkipped = skip ? passesSkipped + 1 : 0;
    return !skip;
}

void World::Draw()
{
    if (torndown || !glContext || !glContext->IsCreated())
        return;
    ++passDepth;

    std::int32_t width = 0;
    std::int32_t height = 0;
    glContext->FollowDrawableSize(width, height);

    EntityQuery cameraQuery{MakeComponentType<Camera>(), MakeComponentType<WorldTransform>(),
                            MakeComponentType<Disabled>(ComponentType::Excluded)};
    entityManager->RefreshQuery(cameraQuery);
    std::vector<Entity> cameraEntities = cameraQuery.GetEntities();
    std::vector<Camera> cameras = cameraQuery.GetComponents<Camera>();
    const bool noCamera = cameraEntities.empty() || cameras.size() != cameraEntities.size();

    // Ascending priority; cameras of equal priority keep their query order.
    for (bool swapped = true; swapped && !noCamera;)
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

    if (noCamera)
        hasPrint = false;
    const bool present = noCamera || !skipUnchanged || MustPresent(width, height, cameraEntities, cameras);
    // An unchanged frame still runs every pass (input is handled there), but
    // makes no GL call at all: even a draw that rasterises nothing costs a
    // software driver its command buffers. The picture on screen and in the
    // back buffer stays the one presented last.
    for (DrawableComponentSystem* drawable : drawables)
        drawable->SetDrawing(present);

    if (present)
    {
        glViewport(0, 0, width, height);
        glDepthMask(GL_FALSE);
        glDisable(GL_SCISSOR_TEST);
        glClearColor(0.0f, 0.0f, 0.0f, 1.0f);
        glClearDepth(1.0);
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
        glEnable(GL_SCISSOR_TEST);
    }

    if (noCamera)
    {
        --passDepth;
        return;
    }

    // A handler run from a pass may clear the world (a button changing the
    // scene, which loads the next one before it returns, perhaps behind a
    // loading screen that presents frames of its own). The frame ends there:
    // the cameras and the pictures drawn so far belong to the world that went.
    const std::uint64_t clearsBefore = clears;
    const auto cleared = [&] { return clears != clearsBefore; };
    for (std::size_t i = 0; i < cameras.size() && !torndown && !cleared(); ++i)
    {
        const Camera& camera = cameras[i];
        if (!camera.Active)
            continue;
        entityManager->AddComponent<CurrentCamera>(cameraEntities[i]);

        const GLint x = ToPixels(camera.Viewport.x, width);
        const GLint y = ToPixels(camera.Viewport.y, height);
        const GLsizei w = ToPixels(camera.Viewport.z, width);
        const GLsizei h = ToPixels(camera.Viewport.w, height);
        if (present)
        {
            glViewport(x, y, w, h);
            glScissor(x, y, w, h);
        }
        if (camera.Clear && present)
        {
            glClearColor(camera.Color.x, camera.Color.y, camera.Color.z, 1.0f);
            glClearDepth(1.0);
            glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
        }

        // A drawable system added during a pass draws from the next camera on.
        // A handler may shut the world down (the quit path): nothing draws after it.
        // After a clear no later system reads the frame or the entities of the old world.
        const std::vector<DrawableComponentSystem*> list = drawables;
        for (std::size_t s = 0; s < list.size() && !torndown && !cleared(); ++s)
            list[s]->Render();
        for (std::size_t s = 0; s < list.size() && !torndown && !cleared(); ++s)
            list[s]->PostRender();
        if (torndown || cleared())
            break;

        entityManager->RemoveComponent<CurrentCamera>(cameraEntities[i]);
    }
    // A system called outside the world's frame draws.
    for (DrawableComponentSystem* drawable : drawables)
        drawable->SetDrawing(true);
    if (torndown)
    {
        // Nothing more of this frame is presented.
        --passDepth;
        return;
    }

    if (present)
    {
        glDisable(GL_SCISSOR_TEST);
        glDepthMask(GL_TRUE);
        glViewport(0, 0, width, height);
    }

    // The frame of a clear is not presented: the display keeps the frame it
    // had (the old scene whole, or the loading screen), and the next pass
    // draws the new scene. What it would have shown cannot be compared with.
    const bool swap = present && !cleared();
    if (cleared())
        hasPrint = false;
    if (ImGuiSystem* imgui = GetSystem<ImGuiSystem>())
        imgui->RenderFrame(swap);
    if (swap)
    {
        glContext->SwapBuffers();
        ++presentedFrames;
    }
    --passDepth;
}

} // namespace KV
