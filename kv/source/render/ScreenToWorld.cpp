/*
 * Converts a screen position to a 2D world position through a camera's projection and screen-view
 * matrices and a viewport. The viewport comes from a reader installed with SetViewportReader, or
 * from GL state when none is installed, so conversion can run without a GL context.
 */
#include "kv/render/ScreenToWorld.h"

#include "kv/render/CameraMath.h"

#include <GL/glew.h>

namespace KV {

namespace {

ViewportReader& Reader() {
    static ViewportReader reader;
    return reader;
}

} // namespace

void SetViewportReader(ViewportReader reader) {
    Reader() = std::move(reader);
}

// Returns x, y, width and height in the order GL_VIEWPORT reports them.
KMFLOAT4 CurrentViewport() {
    if (Reader())
        return Reader()();
    GLint viewport[4] = {0, 0, 0, 0};
    glGetIntegerv(GL_VIEWPORT, viewport);
    return {static_cast<float>(viewport[0]), static_cast<float>(viewport[1]), static_cast<float>(viewport[2]),
            static_cast<float>(viewport[3])};
}

KMFLOAT2 ScreenToWorld(const COMPONENT::Camera& camera, float screenX, float screenY) {
    return ScreenToWorld(camera, screenX, screenY, CurrentViewport());
}

KMFLOAT2 ScreenToWorld(const COMPONENT::Camera& camera, const KMFLOAT2& screen) {
    return ScreenToWorld(camera, screen.x, screen.y);
}

KMFLOAT2 ScreenToWorld(const COMPONENT::Camera& camera, float screenX, float screenY, const KMFLOAT4& viewport) {
    const glm::vec2 world =
        ScreenToWorldPoint(camera.GetProjectionMatrix(), camera.GetScreenViewMatrix(),
                           glm::vec4(viewport.x, viewport.y, viewport.z, viewport.w), screenX, screenY);
    return {world.x, world.y};
}

} // namespace KV
