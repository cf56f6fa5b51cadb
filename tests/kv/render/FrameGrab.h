// A drawable system for the drawing tests, registered after the systems under
// test: at the end of each camera's second pass it reads the whole viewport
// back, so that it keeps the last pass's frame as drawn before the swap (and
// before anything the world draws after its camera passes).
#pragma once

#include "kv/render/FramePixels.h"

#include "kv/ecs/ComponentSystem.h"

#include <GL/glew.h>

namespace KV::test {

class FrameGrab : public DrawableComponentSystem, public FramePixels {
public:
    void OnUpdate() override {}
    void OnRender() override {}
    void OnPostRender() override
    {
        GLint viewport[4] = {};
        glGetIntegerv(GL_VIEWPORT, viewport);
        Read(viewport[2], viewport[3]);
    }
};

} // namespace KV::test
