#include "kv/render/Camera.h"

#include "JsonRead.h"

#include <cstring>

namespace KV::COMPONENT {

namespace {

KMFLOAT4X4 ToRecord(const glm::mat4& matrix) {
    KMFLOAT4X4 out;
    std::memcpy(out.m, &matrix[0][0], sizeof out.m);
    return out;
}

glm::mat4 ToGlm(const KMFLOAT4X4& record) {
    glm::mat4 out;
    std::memcpy(&out[0][0], record.m, sizeof record.m);
    return out;
}

const KMFLOAT4X4 Identity = ToRecord(glm::mat4(1.0f));

} // namespace

Camera::Camera() : View(Identity), Projection(Identity), ScreenView(Identity) {}

Camera::Camera(const KMFLOAT3& color, std::int32_t type, bool clear, std::int32_t priority, const KMFLOAT4& viewport,
               float zNear, float zFar, float fov, float width, float height)
    : Type(type), Active(true), Clear(clear), Priority(priority), Color(color), ZNear(zNear), ZFar(zFar), FOV(fov),
      Width(width), Height(height), Viewport(viewport), View(Identity), Projection(Identity), ScreenView(Identity) {}

void Camera::Serialize(PrettyWriter& writer) const {
    writer.StartObject();
    writer.Key("Type");
    writer.String(Type == Orthographic ? "Orthographic" : "Perspective");
    writer.Key("Active");
    writer.Bool(Active);
    writer.Key("Clear");
    writer.Bool(Clear);
    writer.Key("Color");
    writer.StartObject();
    writer.Key("R");
    writer.Double(Color.x);
    writer.Key("G");
    writer.Double(Color.y);
    writer.Key("B");
    writer.Double(Color.z);
    writer.EndObject();
    writer.Key("ZNear");
    writer.Double(ZNear);
    writer.Key("ZFar");
    writer.Double(ZFar);
    writer.Key("FOV");
    writer.Double(FOV);
    writer.Key("Width");
    writer.Double(Width);
    writer.Key("Height");
    writer.Double(Height);
    writer.Key("Viewport");
    writer.StartObject();
    writer.Key("X");
    writer.Double(Viewport.x);
    writer.Key("Y");
    writer.Double(Viewport.y);
    writer.Key("Width");
    writer.Double(Viewport.z);
    writer.Key("Height");
    writer.Double(Viewport.w);
    writer.EndObject();
    writer.EndObject();
}

void Camera::Deserialize(const JsonValue& value) {
    constexpr const char* Name = "Camera";
    const auto isString = [](const JsonValue& m) { return m.IsString(); };
    const auto isObject = [](const JsonValue& m) { return m.IsObject(); };
    if (const JsonValue* type = detail::Member(value, Name, "Type", isString))
        Type = std::strcmp(type->GetString(), "Orthographic") == 0 ? Orthographic : Perspective;
    Active = detail::ReadBool(value, Name, "Active", true);
    Clear = detail::ReadBool(value, Name, "Clear", false);
    Color = {0, 0, 0};
    if (const JsonValue* color = detail::Member(value, Name, "Color", isObject))
        Color = {detail::ReadFloat(*color, Name, "R", 0), detail::ReadFloat(*color, Name, "G", 0),
                 detail::ReadFloat(*color, Name, "B", 0)};
    ZNear = detail::ReadFloat(value, Name, "ZNear", 0.01f);
    ZFar = detail::ReadFloat(value, Name, "ZFar", 1.0f);
    FOV = detail::ReadFloat(value, Name, "FOV", 90.0f);
    Width = detail::ReadFloat(value, Name, "Width", 1920.0f);
    Height = detail::ReadFloat(value, Name, "Height", 1080.0f);
    Viewport = {0, 0, 1, 1};
    if (const JsonValue* viewport = detail::Member(value, Name, "Viewport", isObject))
        Viewport = {detail::ReadFloat(*viewport, Name, "X", 0), detail::ReadFloat(*viewport, Name, "Y", 0),
                    detail::ReadFloat(*viewport, Name, "Width", 1), detail::ReadFloat(*viewport, Name, "Height", 1)};
}

glm::mat4 Camera::GetViewMatrix() const {
    return ToGlm(View);
}

glm::mat4 Camera::GetScreenViewMatrix() const {
    return ToGlm(ScreenView);
}

glm::mat4 Camera::GetProjectionMatrix() const {
    return ToGlm(Projection);
}

void Camera::SetViewMatrix(const glm::mat4& matrix) {
    View = ToRecord(matrix);
}

void Camera::SetScreenViewMatrix(const glm::mat4& matrix) {
    ScreenView = ToRecord(matrix);
}

void Camera::SetProjectionMatrix(const glm::mat4& matrix) {
    Projection = ToRecord(matrix);
}

} // namespace KV::COMPONENT
