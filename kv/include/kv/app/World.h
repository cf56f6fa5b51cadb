// The application's world: the managers and systems of WorldCore, and the frame
// they are drawn into.
#pragma once

#include "kv/ecs/WorldCore.h"

namespace KV {

class GLContext;

class World : public WorldCore {
public:
    explicit World(GLContext* glContext = nullptr) : WorldCore(glContext) {}
    // Tears down whatever Shutdown has not, while the object is still a World.
    ~World() override;

    // One frame: each active camera in ascending priority draws every drawable
    // system's two passes into its viewport, then the ImGui frame and the buffer
    // swap. With no camera nothing is presented.
    void Draw();

    // The world constructed last and still alive, or null.
    static World* Current();
};

} // namespace KV
