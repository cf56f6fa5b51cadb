// One camera of a scene: orthographic or perspective, the world area it shows,
// its clip range, the part of the window it draws into (fractions of the client
// area, lower-left origin), whether that part is cleared first and with which
// colour, and its place in the drawing order. The camera system writes its
// three matrices every step from the entity's WorldTransform.
#pragma once

#include "kv/core/Math.h"
#include "kv/ecs/ComponentData.h"

#include <glm/glm.hpp>

#include <cstdint>
#include <string_view>

namespace KV::COMPONENT {

struct Camera : IComponentData {
    static constexpr std::string_view TypeName = "struct KV::COMPONENT::Camera";
    static constexpr std::int32_t Orthographic = 0;
    static constexpr std::int32_t Perspective = 1;

    Camera();
    Camera(const KMFLOAT3& color, std::int32_t type, bool clear, std::int32_t priority, const KMFLOAT4& viewport,
           float zNear, float zFar, float fov, float width, float height);

    // Priority and the matrices are not part of the JSON.
    void Serialize(PrettyWriter& writer) const override;
    void Deserialize(const JsonValue& value) override;

    glm::mat4 GetViewMatrix() const;
    glm::mat4 GetScreenViewMatrix() const;
    glm::mat4 GetProjectionMatrix() const;
    void SetViewMatrix(const glm::mat4& matrix);
    void SetScreenViewMatrix(const glm::mat4& matrix);
    void SetProjectionMatrix(const glm::mat4& matrix);

    std::int32_t Type = Orthographic; // any value but 0 is perspective
    bool Active = true;
    bool Clear = false;
    std::int32_t Priority = 0; // drawn in ascending order
    KMFLOAT3 Color{0, 0, 0};
    float ZNear = -1.0f;
    float ZFar = 1.0f;
    float FOV = 0.0f; // full vertical field of view, degrees
    float Width = 0.0f;
    float Height = 0.0f;
    KMFLOAT4 Viewport{0, 0, 1, 1};
    KMFLOAT4X4 View;       // column-major, as GLM keeps matrices
    KMFLOAT4X4 Projection;
    KMFLOAT4X4 ScreenView; // the view from the position with y negated; for ScreenToWorld
};

} // namespace KV::COMPONENT
