// Keeps a cursor entity in the world (creating one whenever none exists, so also
// after every scene change) and draws each at the mouse in every camera pass but
// the editor camera's, after every other drawable system.
#pragma once

#include "kv/ecs/ComponentSystem.h"

#include <cstdint>

namespace EVENT {
struct ChangeScene;
}
namespace KV {
class ShaderProgram;
}

class CursorSystem : public KV::DrawableComponentSystem {
public:
    static constexpr const char* CursorTexture = "Resources\\Textures\\Cursor.png";

    void OnCreate(std::uint32_t capacity) override;
    void OnUpdate() override;
    void OnRender() override {}
    void OnPostRender() override;
    bool FingerprintFrame(KV::Fingerprint& print) override;
    void OnChangeScene(EVENT::ChangeScene* event);

private:
    enum Query : std::size_t { CameraQuery = 0, CursorQuery = 1 };

    KV::ShaderProgram* _program = nullptr;
    std::uint32_t _spriteVao = 0;
};
