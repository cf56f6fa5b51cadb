/*
 * The Camera component keeps its view, projection and screen-view matrices as KMFLOAT4X4 records.
 * It converts them to and from glm::mat4 by raw byte copies in glm's column-major layout, and
 * serializes its settings, but not its matrices, as JSON. Serialize writes Type as a name, Color
 * as R/G/B and Viewport's x,y,z,w as X/Y/Width/Height. Deserialize first resets every other
 * setting to a default and then reads whatever members are present under those names.
 */
#include "kv/render/Camera.h"

#include "kv/ecs/ComponentJson.h"

#include <cstring>

namespace KV::COMPONENT {

namespace {

// The byte copy requires that m has exactly the size of glm's 16 floats.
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

// Built once at static initialization and shared by every constructor.
const KMFLOAT4X4 Identity = ToRecord(glm::mat4(1.0f));

} // namespace

// The matrices start as identity until the setters replace them.
Camera::Camera() : View(Identity), Projection(Identity), ScreenView(Identity) {}

Camera::Camera(const KMFLOAT3& color, std::int32_t type, bool clear, std::int32_t priority, const KMFLOAT4& viewport,
               float zNear, float zFar, float fov, float width, float height)
    : Type(type), Active(true), Clear(clear), Priority(priority), Color(color), ZNear(zNear), ZFar(zFar), FOV(fov),
      Width(width), Height(height), Viewport(viewport), View(Identity), Projection(Identity), ScreenView(Identity) {}

void Camera::Serialize(PrettyWriter& writer) const {
    writer.StartObject();
    writer.Key("Type");
    // Any Type other than Orthographic is written as Perspective.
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
    // Members the file leaves out take the file's defaults; broken ones take
    // them too, with one line for the whole camera.
    Active = true;
    Clear = false;
    Color = {0, 0, 0};
    ZNear = 0.01f;
    ZFar = 1.0f;
    FOV = 90.0f;
    Width = 1920.0f;
    Height = 1080.0f;
    Viewport = {0, 0, 1, 1};

    ComponentJson::MemberReader reader(value, "Camera", ComponentJson::Absent::Silent);
    if (const JsonValue* type = reader.Member("Type", [](const JsonValue& m) { return m.IsString(); }))
        Type = std::strcmp(type->GetString(), "Orthographic") == 0 ? Orthographic : Perspective;
    reader.Bool("Active", Active);
    reader.Bool("Clear", Clear);
    {
        ComponentJson::MemberReader color = reader.Nested("Color");
        color.Float("R", Color.x);
        color.Float("G", Color.y);
        color.Float("B", Color.z);
    }
    reader.Float("ZNear", ZNear);
    reader.Float("ZFar", ZFar);
    reader.Float("FOV", FOV);
    reader.Float("Width", Width);
    reader.Float("Height", Height);
    // Viewport's z and w carry the width and height.
    ComponentJson::MemberReader viewport = reader.Nested("Viewport");
    viewport.Float("X", Viewport.x);
    viewport.Float("Y", Viewport.y);
    viewport.Float("Width", Viewport.z);
    viewport.Float("Height", Viewport.w);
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

// The setters copy into the records, and the getters return fresh matrices, never references to
// the stored records.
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
