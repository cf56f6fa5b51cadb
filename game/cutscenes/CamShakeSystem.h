// Shakes the first camera while a CamShake lasts: every update replaces the
// camera's offset with a fresh random one in [-1, +2] x magnitude per axis,
// and the first update after the shake takes the last offset away. The shake
// runs on game time, so it stops while the game is paused. A scene change
// cancels it (leaving the offset: the next scene brings its own camera) and
// reseeds the generator with the calendar time.
#pragma once

#include "kv/ecs/ComponentSystem.h"

struct CamShake;
namespace EVENT {
struct ChangeScene;
struct GameScene;
} // namespace EVENT

class CamShakeSystem : public KV::ComponentSystem {
public:
    ~CamShakeSystem() override = default;

    void OnCreate(std::uint32_t capacity) override;
    void OnUpdate() override;

    void OnCamShake(CamShake* event);
    void OnChangeScene(EVENT::ChangeScene* event);
    void OnGameScene(EVENT::GameScene* event);

    // One axis' offset for a draw r of the generator.
    static float Offset(int r, float magnitude);

    float duration = 0.0f;
    float magnitude = 0.0f;
    float offsetX = 0.0f;
    float offsetY = 0.0f;

private:
    void Reset();
};
