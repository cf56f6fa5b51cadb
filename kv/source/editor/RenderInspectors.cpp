/*
 * Registers editor entries for the renderer, camera and follow components, and supplies inspectors
 * of their own for the first two. Each inspector copies the component from its entity, draws
 * widgets over the copy and writes the whole copy back at the end. The renderer's path fields go
 * through EditPath, which edits a bounded buffer and reports a change only when the result
 * differs, so the renderer's setters run only on real edits. Shader uniforms get a widget chosen
 * by their stored type, and the camera's widgets sit under ID scopes so repeated labels stay
 * distinct.
 */
#include "kv/editor/RenderInspectors.h"

#include "kv/ecs/ComponentOps.h"
#include "kv/editor/ComponentEditorRegistry.h"
#include "kv/editor/DragDrop.h"
#include "kv/render/Camera.h"
#include "kv/render/FollowComponent.h"
#include "kv/render/Renderer.h"

#include <imgui.h>

#include <cstring>
#include <string>

namespace KV {

using COMPONENT::Camera;
using COMPONENT::Renderer;

namespace {

// Room for 259 characters plus the terminator; a longer current text is cut to fit.
constexpr std::size_t EditBufferSize = 260;

// A text field over a copy of `current`, also a drop target when payloadType is
// given; the new text when it was typed or dropped and differs.
bool EditPath(const char* id, const char* label, const char* current, const char* payloadType, std::string& out) {
    ImGui::PushID(id);
    char buffer[EditBufferSize] = {};
    // The buffer starts zeroed and at most size minus one bytes are copied, so a terminator always
    // remains.
    std::strncpy(buffer, current, sizeof buffer - 1);
    bool changed = ImGui::InputText(label, buffer, sizeof buffer);
    std::string dropped;
    // With no payload type, as for the mesh, the field is only a text box.
    if (payloadType && AcceptDragDropString(payloadType, dropped)) {
        std::strncpy(buffer, dropped.c_str(), sizeof buffer - 1);
        changed = true;
    }
    ImGui::PopID();
    out = buffer;
    // Typing or dropping the text already set returns false, so no setter runs.
    return changed && out != current;
}

void EditUniform(const std::string& name, ShaderValueBase& value) {
    // Each uniform's widgets get their own ID scope under its name.
    ImGui::PushID(name.c_str());
    switch (value.type) {
    case UniformType::Bool:
        ImGui::Checkbox(name.c_str(), value.As<bool>());
        break;
    case UniformType::Int:
        // The plus and minus buttons step by 1, and by 100 with the fast step.
        ImGui::InputInt(name.c_str(), value.As<std::int32_t>(), 1, 100);
        break;
    case UniformType::UInt:
        ImGui::InputScalar(name.c_str(), ImGuiDataType_U32, value.As<std::uint32_t>());
        break;
    case UniformType::Float:
        ImGui::InputFloat(name.c_str(), value.As<float>(), 0.0f, 0.0f, "%.3f");
        break;
    case UniformType::Double:
        ImGui::InputDouble(name.c_str(), value.As<double>(), 0.0, 0.0, "%.6f");
        break;
    case UniformType::Vec2:
        ImGui::InputFloat2(name.c_str(), &value.As<KMFLOAT2>()->x, "%.3f");
        break;
    case UniformType::Vec3:
        ImGui::InputFloat3(name.c_str(), &value.As<KMFLOAT3>()->x, "%.3f");
        break;
    case UniformType::Vec4:
        ImGui::InputFloat4(name.c_str(), &value.As<KMFLOAT4>()->x, "%.3f");
        break;
    case UniformType::Mat4: {
        // Held row by row: row r is floats 4r to 4r + 3.
        float* floats = &value.As<KMFLOAT4X4>()->m[0][0];
        for (int row = 0; row < 4; ++row) {
            ImGui::PushID(("Row " + std::to_string(row)).c_str());
            // Only the first row carries the uniform's name; the empty labels of the other rows
            // are kept apart by the row ID scopes.
            ImGui::InputFloat4(row == 0 ? name.c_str() : "", floats + 4 * row, "%.3f");
            ImGui::PopID();
        }
        break;
    }
    }
    ImGui::PopID();
}

// The registration lists the reflected field labels and also passes RendererInspector.
const ComponentEditorRegistration<Renderer> RendererEditor{
    "Renderer",
    {{"enabled", &Renderer::enabled},
     {"texture", &Renderer::texture},
     {"mesh", &Renderer::mesh},
     {"fs", &Renderer::fragmentShader},
     {"vs", &Renderer::vertexShader}},
    &RendererInspector};

const ComponentEditorRegistration<Camera> CameraEditor{"Camera",
                                                       {{"Type", &Camera::Type},
                                                        {"Active", &Camera::Active},
                                                        {"Color", &Camera::Color},
                                                        {"Z Near", &Camera::ZNear},
                                                        {"Z Far", &Camera::ZFar},
                                                        {"FOV", &Camera::FOV},
                                                        {"Width", &Camera::Width},
                                                        {"Height", &Camera::Height}},
                                                       &CameraInspector};

const ComponentEditorRegistration<FollowComponent> FollowEditor{"Follow", {}};

} // namespace

void RendererInspector(const Entity& entity) {
    if (!HasComponent<Renderer>(nullptr, entity))
        return;
    Renderer renderer = GetComponent<Renderer>(entity);

    ImGui::PushID("Enabled");
    // Written straight into the copy.
    ImGui::Checkbox("Enabled", &renderer.enabled);
    ImGui::PopID();

    std::string text;
    if (EditPath("VS", "Vertex Shader", renderer.vertexShader, "VertexShaderSelected", text))
        renderer.SetVertexShader(text);
    if (EditPath("FS", "Fragment Shader", renderer.fragmentShader, "FragmentShaderSelected", text))
        renderer.SetFragmentShader(text);

    // Null values are skipped, as are "mvp" and "alpha"; alpha gets its own drag field below.
    for (auto& [name, value] : renderer.GetUniforms())
        if (value && name != "mvp" && name != "alpha")
            EditUniform(name, *value);

    if (EditPath("Mesh", "Mesh", renderer.mesh, nullptr, text))
        renderer.SetMesh(text);
    if (EditPath("Texture", "Texture", renderer.texture, "TextureSelected", text))
        renderer.SetTexture(text);

    ImGui::PushID("Alpha");
    // A minimum and maximum both 0 leave the drag unclamped.
    ImGui::DragFloat("Alpha", &renderer.alpha, 1.0f, 0.0f, 0.0f, "%.3f");
    ImGui::PopID();

    SetComponent<Renderer>(entity, renderer);
}

void CameraInspector(const Entity& entity) {
    if (!HasComponent<Camera>(nullptr, entity))
        return;
    Camera camera = GetComponent<Camera>(entity);

    ImGui::PushID("Camera");
    const char* types[] = {"Orthographic", "Perspective"};
    // Any type other than Orthographic shows as the second entry.
    int type = camera.Type == Camera::Orthographic ? 0 : 1;
    if (ImGui::Combo("Type", &type, types, 2))
        camera.Type = type;
    ImGui::Checkbox("Clear", &camera.Clear);
    // Unclamped, for the same reason as the other drags with 0 and 0 bounds.
    ImGui::DragInt("Priority", &camera.Priority, 1.0f, 0, 0, "%d");
    ImGui::Text("Camera");
    ImGui::InputFloat3("Color", &camera.Color.x, "%.6f");
    ImGui::PopID();

    // The same "Camera" scope is opened again for the view fields.
    ImGui::PushID("Camera");
    ImGui::InputFloat("Z Near", &camera.ZNear, 0.0f, 0.0f, "%.3f");
    ImGui::InputFloat("Z Far", &camera.ZFar, 0.0f, 0.0f, "%.3f");
    // FOV is shown only for cameras that are not orthographic.
    if (camera.Type != Camera::Orthographic)
        ImGui::InputFloat("FOV", &camera.FOV, 0.0f, 0.0f, "%.3f");
    ImGui::InputFloat("Width", &camera.Width, 0.0f, 0.0f, "%.3f");
    ImGui::InputFloat("Height", &camera.Height, 0.0f, 0.0f, "%.3f");
    ImGui::Spacing();
    ImGui::Text("Viewport");
    // Its own scope: "Width" and "Height" would otherwise share the ids of the
    // view size fields above.
    ImGui::PushID("Viewport");
    ImGui::DragFloat("X", &camera.Viewport.x, 1.0f, 0.0f, 0.0f, "%.3f");
    ImGui::DragFloat("Y", &camera.Viewport.y, 1.0f, 0.0f, 0.0f, "%.3f");
    // The viewport is stored as four floats: x and y, then width in z and height in w.
    ImGui::DragFloat("Width", &camera.Viewport.z, 1.0f, 0.0f, 0.0f, "%.3f");
    ImGui::DragFloat("Height", &camera.Viewport.w, 1.0f, 0.0f, 0.0f, "%.3f");
    ImGui::PopID();
    ImGui::PopID();

    // The whole copy goes back to the entity, changed or not.
    SetComponent<Camera>(entity, camera);
}

} // namespace KV
