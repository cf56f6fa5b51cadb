// The application's world: the managers and systems of WorldCore, and the frame
// they are drawn into.
#pragma once

#include "kv/ecs/Entity.h"
#include "kv/ecs/WorldCore.h"

#include <cstdint>
#include <vector>

namespace KV {

class GLContext;
namespace COMPONENT {
struct Camera;
}
namespace EVENT {
struct EntityClearEvent;
}

class World : public WorldCore {
public:
    // Every clear of the world (a scene change) holds the mouse buttons then
    // down over: they belong to the scene that went (HoldOverPressedButtons).
    explicit World(GLContext* glContext = nullptr);
    // Tears down whatever Shutdown has not, while the object is still a World.
    ~World() override;

    // One frame: each active camera in ascending priority draws every drawable
    // system's two passes into its viewport, then the ImGui frame and the buffer
    // swap. With no camera nothing is presented. A pass that clears the world (a
    // button's handler changing the scene) ends the frame at once: no later
    // pass or camera runs and the frame is not presented.
    void Draw();

    // With this on, Draw presents a frame only when it may look different from
    // the one on screen. Every system still runs both draw passes (their input
    // handling lives there), but told not to draw (IsDrawing false): such a
    // frame makes no GL call and swaps no buffers. A frame is presented when anything a drawable system, a camera,
    // the ImGui host or the shared resources draw with has changed in this pass
    // or the one before, when the window was exposed or resized, when a drawable
    // system cannot describe what it draws, and at least every
    // kMaxSkippedFrames passes. Off by default: a frame is then always drawn.
    void SetSkipUnchangedFrames(bool skip);
    bool GetSkipUnchangedFrames() const { return skipUnchanged; }
    // Frames swapped to the window so far.
    std::uint64_t GetPresentedFrameCount() const { return presentedFrames; }

    static constexpr std::uint32_t kMaxSkippedFrames = 59;

    // The world constructed last and still alive, or null.
    static World* Current();

private:
    void OnEntityClear(EVENT::EntityClearEvent* event);

    // Whether this pass must present, given the drawable size and the cameras
    // in drawing order; keeps what the next pass compares with.
    bool MustPresent(std::int32_t width, std::int32_t height, const std::vector<Entity>& cameraEntities,
                     const std::vector<COMPONENT::Camera>& cameras);

    bool skipUnchanged = false;
    bool hasPrint = false;
    std::uint64_t lastPrint = 0;
    std::uint32_t passesUnchanged = 0;
    std::uint32_t passesSkipped = 0;
    std::uint64_t lastExposeCount = 0;
    std::uint64_t presentedFrames = 0;
};

} // namespace KV
