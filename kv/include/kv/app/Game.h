// The application object: owns the window, its OpenGL context and the world for
// the whole run, registers the engine systems, hands over to the game's own
// start-up (Init) and runs the fixed-step main loop.
#pragma once

#include "kv/app/GLContext.h"
#include "kv/app/Window.h"
#include "kv/app/World.h"

#include <cstdint>

namespace KV {

class Game
{
public:
    // Window and world, settings (the window's size and mode), context, input
    // hooks, GL state, the standard meshes and the profiler, in that order.
    Game();
    // Tears everything down while the GL context still exists, then releases it.
    virtual ~Game();
    Game(const Game&) = delete;
    Game& operator=(const Game&) = delete;

    // The game's own start-up: called once by Run, after the engine systems
    // exist and before the prefabs are loaded.
    virtual void Init() = 0;

    // Start-up of the engine systems, Init, the prefabs, then the main loop
    // until WM_QUIT or Quit. Returns 0.
    int Run();

    // Reads config.ini beside the program (writing the defaults when it is
    // missing) and sizes the window from it.
    void LoadSettings();

    // Ends the loop after the current pass.
    void Quit() { quit = 1; }

    Window& GetWindow() { return window; }
    GLContext& GetGLContext() { return glContext; }
    World& GetWorld() { return world; }
    // False when the OpenGL context could not be created: nothing can be drawn.
    bool HasContext() const { return glContext.IsCreated(); }

    // Run's start-up alone: the random seed, the first clock reading, the
    // engine systems, Init and the prefabs. Run calls it before its loop.
    void Start();

protected:
    // The engine systems, in their fixed order.
    void RegisterEngineSystems();
    // One pass of the main loop: at most one message, the clock, every whole
    // step, one frame. When no message waits and no step is due, the pass
    // first sleeps until one of them comes. False when the pass took WM_QUIT.
    bool RunPass();

private:
    std::int32_t quit = 1;
    Window window;
    GLContext glContext;
    World world;
};

} // namespace KV
