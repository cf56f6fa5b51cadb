/*
 * Pans and zooms every camera tagged as the editor camera from the mouse, comparing each pass's
 * snapshot with the one kept from the last pass. Edits are made on copied component lists and
 * written back only when a pan or a zoom took place.
 */
#include "editor/EditorCameraSystem.h"

#include "editor/ImGuiPointer.h"

#include "kv/app/Input.h"
#include "kv/ecs/ComponentType.h"
#include "kv/render/Camera.h"
#include "kv/render/CameraTags.h"
#include "kv/transform/Transform.h"

#include <vector>

using KV::COMPONENT::Camera;
using KV::COMPONENT::Transform;
using KV::COMPONENT::TAG::EditorCamera;

EditorCameraSystem::EditorCameraSystem(const float& width_, const float& height_)
    : height(height_), width(width_),
      // A zero width has no proportion: the zoom then changes the width alone.
      aspect(width_ != 0.0f ? height_ / width_ : 0.0f), previousMouse(KV::GetMouseSnapshot())
{
}

void EditorCameraSystem::OnCreate(std::uint32_t)
{
    group = 3;
    priority = 0;
    queries.emplace_back(KV::EntityQuery{KV::With<Transform>(), KV::With<Camera>(), KV::With<EditorCamera>()});
}

void EditorCameraSystem::OnUpdate()
{
    if (editor::PointerOverImGuiWindow())
        return;
    const KV::MouseState mouse = KV::GetMouseSnapshot();
    const bool panning = mouse.IsButtonDown(kPanButton);

    KV::EntityQuery& cameras = queries[0];
    if (cameras.GetEntities().empty())
        return;
    std::vector<Transform> transforms = cameras.GetComponents<Transform>();
    std::vector<Camera> views = cameras.GetComponents<Camera>();
    // Negated so a wheel turned up (positive in ImGui) narrows the view. Example: one notch gives
    // a width change of -40, and with an aspect of 0.5625 a height change of -22.5.
    const float wheel = -editor::ImGuiMouseWheel();

    // This is the delta since the last stored snapshot. Passes that return early keep the old
    // snapshot, so movement made meanwhile lands in the next pan.
    const float dx = static_cast<float>(mouse.x - previousMouse.x);
    const float dy = static_cast<float>(mouse.y - previousMouse.y);
    for (std::size_t i = 0; i < transforms.size() && i < views.size(); ++i) {
        if (panning) {
            transforms[i].position.x -= dx;
            transforms[i].position.y += dy;
        }
        if (wheel != 0.0f) {
            const float newWidth = views[i].Width + wheel * zoomStep;
            // Zoomed out past nothing: this whole pass is dropped.
            if (newWidth < 0.0f)
                return;
            views[i].Width = newWidth;
            views[i].Height += wheel * zoomStep * aspect;
        }
    }
    if (panning)
        cameras.SetComponents(transforms);
    if (wheel != 0.0f)
        cameras.SetComponents(views);
    previousMouse = mouse;
}
