// Window client pixels (origin top-left, y growing downwards) to the world point
// on a camera's plane. The viewport in force is read through a seam: by default
// the current GL viewport (the whole client area between frames, the camera's
// rectangle during its passes); tests and tools without a window install their own.
#pragma once

#include "kv/core/Math.h"
#include "kv/render/Camera.h"

#include <functional>

namespace KV {

// x, y, width, height in window pixels, as glGetIntegerv(GL_VIEWPORT) gives them.
using ViewportReader = std::function<KMFLOAT4()>;

// Replaces the reader; an empty one restores reading the GL viewport.
void SetViewportReader(ViewportReader reader);
KMFLOAT4 CurrentViewport();

KMFLOAT2 ScreenToWorld(const COMPONENT::Camera& camera, float screenX, float screenY);
KMFLOAT2 ScreenToWorld(const COMPONENT::Camera& camera, const KMFLOAT2& screen);
// With the viewport given instead of read.
KMFLOAT2 ScreenToWorld(const COMPONENT::Camera& camera, float screenX, float screenY, const KMFLOAT4& viewport);

} // namespace KV
