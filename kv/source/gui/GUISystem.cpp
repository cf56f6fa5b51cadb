/*
 * Draws the screen widgets and turns mouse hits on them into button events and check box toggles.
 * Each post-render pass copies every widget entity's transform, matrix and GuiWidget, sorts the
 * copies by depth, and draws all of them with the sprite shader before any handler runs. The
 * left-button state of the previous pass is kept, so a press counts only on the pass where it
 * begins. FingerprintFrame hashes the inputs the picture depends on. A clear counter is checked
 * after every published event, and the pass stops as soon as a handler has cleared the world,
 * since the copies may then no longer match it.
 */
#include "kv/gui/GUISystem.h"

#include "kv/ecs/EntityManager.h"
#include "kv/ecs/EventManager.h"
#include "kv/gui/ButtonEvents.h"
#include "kv/gui/GuiButton.h"
#include "kv/gui/GuiCheckBox.h"
#include "kv/gui/GuiWidget.h"
#include "kv/transform/LocalToWorld.h"
#include "kv/transform/MathConversions.h"
#include "kv/transform/WorldTransform.h"
#include "kv/render/Camera.h"
#include "kv/render/CameraTags.h"
#include "kv/render/ResourceManager.h"
#include "kv/render/ScreenToWorld.h"

#include <GL/glew.h>

#include <glm/gtc/type_ptr.hpp>

#include <cstring>
#include <iostream>
#include <utility>
#include <vector>

namespace KV {

using COMPONENT::Camera;
using COMPONENT::GuiButton;
using COMPONENT::GuiCheckBox;
using COMPONENT::GuiWidget;
using COMPONENT::LocalToWorld;
using COMPONENT::WorldTransform;
using COMPONENT::TAG::CurrentCamera;

namespace {

// Bit of MouseState::buttons that is read as the left button.
constexpr std::uint64_t LeftButton = 1;

// One widget's copies, sorted together by depth.
struct WidgetCopy {
    Entity entity;
    WorldTransform transform;
    LocalToWorld matrix;
    GuiWidget widget;
};

// Ascending world z; a pass swaps only strictly greater neighbours, so equal
// depths keep their query order.
void SortByDepth(std::vector<WidgetCopy>& widgets) {
    const std::size_t n = widgets.size();
    // Bubble sort. After each pass the largest remaining z has reached the end, so the inner loop
    // shortens by one, and a pass with no swap ends the sort early. Example: z values 2, 1, 1
    // become 1, 1, 2 in one pass, and the two 1s stay in their query order.
    for (std::size_t pass = 0; pass + 1 < n; ++pass) {
        bool swapped = false;
        for (std::size_t i = 0; i + 1 < n - pass; ++i) {
            if (widgets[i].transform.position.z > widgets[i + 1].transform.position.z) {
                std::swap(widgets[i], widgets[i + 1]);
                swapped = true;
            }
        }
        if (!swapped)
            break;
    }
}

// Borders belong to the widget; any NaN makes it a miss.
bool Hit(const WorldTransform& transform, const KMFLOAT2& mouse) {
    const KMFLOAT3& p = transform.position;
    // Scale is the full size, so the box reaches half of it each way. Example: position (0, 0) and
    // scale (4, 2) cover x from -2 to 2 and y from -1 to 1, so a mouse at (2, 0) is a hit.
    const float halfWidth = transform.scale.x / 2.0f;
    const float halfHeight = transform.scale.y / 2.0f;
    return p.x - halfWidth <= mouse.x && mouse.x <= p.x + halfWidth && p.y - halfHeight <= mouse.y &&
           mouse.y <= p.y + halfHeight;
}

// Looks the uniform up by name on every call and runs `set` only when the program has that
// uniform; a negative location is skipped rather than passed to GL.
void SetUniform(GLuint program, const char* name, const auto& set) {
    const GLint location = glGetUniformLocation(program, name);
    if (location >= 0)
        set(location);
}

} // namespace

void GUISystem::OnCreate(std::uint32_t /*capacity*/) {
    priority = 1;
    group = 3;
    entityManager->RegisterComponent<GuiWidget>();
    entityManager->RegisterComponent<GuiButton>();
    entityManager->RegisterComponent<GuiCheckBox>();
    queries.clear();
    // The push order must match the WidgetQuery and CameraQuery indices used below. Only a camera
    // tagged CurrentCamera is queried.
    queries.push_back(EntityQuery{With<WorldTransform>(), With<LocalToWorld>(), With<GuiWidget>()});
    queries.push_back(EntityQuery{With<Camera>(), With<CurrentCamera>()});
    // May be null; each later use checks it before reading its id.
    program = ResourceManager::Instance().GetShaderProgram(VertexShader, FragmentShader);
    eventManager->Subscribe(this, &GUISystem::OnEntityClearEvent);
}

bool GUISystem::FingerprintFrame(Fingerprint& print) {
    // A widget's picture follows the mouse (hover) and the press that began
    // in this pass (the previous pass's buttons).
    const MouseState mouse = ReadMouse();
    print.Add(mouse.x);
    print.Add(mouse.y);
    print.Add(mouse.buttons);
    print.Add(previousMouse.buttons);
    print.Add(program ? program->GetId() : 0u);
    EntityQuery& widgetQuery = queries[WidgetQuery];
    // The widget query is refreshed before its entities and components are read.
    entityManager->RefreshQuery(widgetQuery);
    const std::vector<Entity>& ids = widgetQuery.GetEntities();
    const std::vector<WorldTransform> transforms = widgetQuery.GetComponents<WorldTransform>();
    const std::vector<LocalToWorld> matrices = widgetQuery.GetComponents<LocalToWorld>();
    const std::vector<GuiWidget> widgets = widgetQuery.GetComponents<GuiWidget>();
    print.Add(ids.size());
    // The loop stops at the shortest of the four lists, so entries are paired by position. A
    // disabled widget adds only its flag: it is never drawn, so nothing else about it can change
    // the picture.
    for (std::size_t i = 0; i < ids.size() && i < transforms.size() && i < matrices.size() && i < widgets.size();
         ++i) {
        const GuiWidget& widget = widgets[i];
        print.Add(widget.enabled);
        if (!widget.enabled)
            continue;
        print.Add(ids[i].index);
        print.Add(ids[i].generation);
        print.Add(transforms[i].position);
        print.Add(transforms[i].scale);
        print.Add(matrices[i].matrix);
        print.AddText(widget.normal, GuiWidget::TextSize);
        print.AddText(widget.active, GuiWidget::TextSize);
        print.AddText(widget.hover, GuiWidget::TextSize);
        print.Add(widget.alpha);
        // A check box's texture depends on its checked value, so that value is hashed as well.
        const bool checkBox = entityManager->HasComponent<GuiCheckBox>(ids[i]);
        print.Add(checkBox);
        if (checkBox)
            print.Add(entityManager->GetComponent<GuiCheckBox>(ids[i]).checked);
    }
    return true;
}

void GUISystem::OnEntityClearEvent(EVENT::EntityClearEvent* /*event*/) {
    ++clears;
}

template <class E>
bool GUISystem::Publish(std::string_view name) {
    // Returns false when an EntityClearEvent arrived while E was being published. The caller then
    // stops using its copies.
    const std::uint64_t before = clears;
    eventManager->Publish(EventManager::New<E>(name, world));
    return clears == before;
}

std::uint32_t GUISystem::BlankTextureId() {
    // Looked up on every call. A missing blank texture is reported only once per system, and 0 (no
    // texture) is returned each time.
    if (const Texture* blank = ResourceManager::Instance().GetTexture(BlankTexture))
        return blank->GetId();
    if (!blankMissingReported) {
        std::cout << "GUISystem: \"" << BlankTexture << "\" cannot be loaded; widgets without a texture are drawn "
                  << "with none\n";
        blankMissingReported = true;
    }
    return 0;
}

void GUISystem::OnPostRender() {
    const MouseState mouse = ReadMouse();
    // True only on the first pass of a press: the left bit is set now and clear in previousMouse.
    // If the button is held for two passes, the second pass sees the bit set in both and gets
    // false.
    const bool freshPress = (mouse.buttons & LeftButton) != 0 && (previousMouse.buttons & LeftButton) == 0;

    // Runs the pass; returns early when there is nothing to do or as soon as a
    // handler has cleared the world.
    const auto pass = [&]() {
        const EntityQuery& widgetQuery = queries[WidgetQuery];
        const std::vector<Entity>& ids = widgetQuery.GetEntities();
        if (ids.empty())
            return;
        std::vector<WidgetCopy> widgets;
        {
            // The components are copied out before sorting and before any handler runs. Entries at
            // the same position in each list belong to one entity.
            const std::vector<WorldTransform> transforms = widgetQuery.GetComponents<WorldTransform>();
            const std::vector<LocalToWorld> matrices = widgetQuery.GetComponents<LocalToWorld>();
            const std::vector<GuiWidget> guiWidgets = widgetQuery.GetComponents<GuiWidget>();
            widgets.reserve(ids.size());
            for (std::size_t i = 0; i < ids.size() && i < transforms.size() && i < matrices.size() &&
                                    i < guiWidgets.size();
                 ++i)
                widgets.push_back({ids[i], transforms[i], matrices[i], guiWidgets[i]});
        }
        SortByDepth(widgets);

        const std::vector<Camera> cameras = queries[CameraQuery].GetComponents<Camera>();
        if (cameras.empty())
            return;
        // Only the first camera is used, both for the view-projection and to turn the mouse
        // position into world space. With no camera, nothing is drawn or handled.
        const Camera& camera = cameras.front();
        const glm::mat4 viewProjection = camera.GetProjectionMatrix() * camera.GetViewMatrix();
        const KMFLOAT2 cursor = ScreenToWorld(camera, static_cast<float>(mouse.x), static_cast<float>(mouse.y));
        const GLuint programId = program ? program->GetId() : 0;
        // Buttons answer the mouse whether or not the frame is drawn.
        const bool draw = program && IsDrawing();
        if (draw)
            glUseProgram(programId);

        // The whole frame is drawn before any handler runs: a handler that
        // changes the scene (and so takes a while to load it) must not leave
        // a frame with half of the widgets on the screen meanwhile.
        for (const WidgetCopy& copy : widgets) {
            const GuiWidget& gw = copy.widget;
            // With draw false this loop only skips; the handling loop below still runs.
            if (!draw || !gw.enabled)
                continue;
            const Entity e = copy.entity;
            const bool hit = Hit(copy.transform, cursor);
            // The hover texture is used while the cursor is over the widget, the active texture on
            // the pass the press begins, and the normal texture otherwise.
            const char* texture = hit ? (freshPress ? gw.active : gw.hover) : gw.normal;

            glBindVertexArray(ResourceManager::Instance().GetMeshVao("Sprite"));
            const glm::mat4 mvp = viewProjection * ToGlm(copy.matrix.matrix);
            SetUniform(programId, "mvp",
                       [&](GLint location) { glUniformMatrix4fv(location, 1, GL_FALSE, glm::value_ptr(mvp)); });
            SetUniform(programId, "src", [](GLint location) { glUniform4f(location, 0.0f, 0.0f, 1.0f, 1.0f); });
            // The sprite program multiplies by "color"; without this a widget
            // would take the colour of whatever sprite was drawn last.
            SetUniform(programId, "color", [](GLint location) { glUniform4f(location, 1.0f, 1.0f, 1.0f, 1.0f); });
            SetUniform(programId, "alpha", [&](GLint location) { glUniform1f(location, gw.alpha); });

            std::uint32_t textureId = 0;
            ResourceManager& resources = ResourceManager::Instance();
            // An empty name is no texture: not looked up, nothing reported.
            const auto find = [&](const char* name) -> const Texture* {
                return name[0] != '\0' ? resources.GetTexture(name) : nullptr;
            };
            if (const Texture* chosen = find(texture))
                textureId = chosen->GetId();
            // A check box shows its value from before this pass.
            if (entityManager->HasComponent<GuiCheckBox>(e)) {
                const bool checked = entityManager->GetComponent<GuiCheckBox>(e).checked;
                // A checked box shows active and an unchecked one normal, overriding the choice
                // above. If that texture cannot be found, the earlier choice stays.
                if (const Texture* state = find(checked ? gw.active : gw.normal))
                    textureId = state->GetId();
            }
            // Zero means no texture was found. The blank texture is bound instead, or 0 if it is
            // missing too.
            if (textureId == 0)
                textureId = BlankTextureId();
            glBindTexture(GL_TEXTURE_2D, textureId);
            glDrawArrays(GL_TRIANGLES, 0, 6);
        }

        // Same depth order as the drawing loop, and there is no break on a hit, so every enabled
        // widget under the cursor reacts.
        for (const WidgetCopy& copy : widgets) {
            const GuiWidget& gw = copy.widget;
            if (!gw.enabled)
                continue;
            const Entity e = copy.entity;

            const bool hit = Hit(copy.transform, cursor);
            if (hit && freshPress) {
                // This `enabled` is not gw.enabled. When it is false, buttons and check boxes are
                // still drawn but ignore the mouse.
                if (enabled && entityManager->HasComponent<GuiButton>(e)) {
                    // The press event is published on every fresh press, but the click event only
                    // when the stored button is not already clicked.
                    if (!Publish<EVENT::OnButtonPressEvent>(gw.name))
                        return;
                    GuiButton button = entityManager->GetComponent<GuiButton>(e);
                    button.hovered = true;
                    if (!button.clicked) {
                        button.clicked = true;
                        if (!Publish<EVENT::OnButtonClickEvent>(gw.name))
                            return;
                    }
                    // The button's new state is written only after its events. An early return
                    // above skips the write.
                    commands.SetComponent(e, button);
                } else if (enabled && entityManager->HasComponent<GuiCheckBox>(e)) {
                    // A fresh press toggles the check box from its current stored value.
                    commands.SetComponent(e, GuiCheckBox(!entityManager->GetComponent<GuiCheckBox>(e).checked));
                }
            } else if (hit) {
                if (enabled && entityManager->HasComponent<GuiButton>(e)) {
                    if (!Publish<EVENT::OnButtonHoverEvent>(gw.name))
                        return;
                    // The button is default-built with only hovered set, so a clicked flag lasts
                    // just one pass once the mouse stays over it.
                    GuiButton button;
                    button.hovered = true;
                    commands.SetComponent(e, button);
                }
            } else if (enabled && entityManager->HasComponent<GuiButton>(e)) {
                // The exit event goes out only if the button was hovered before. The button is
                // then reset to its defaults on every pass it is not hit.
                const bool wasHovered = entityManager->GetComponent<GuiButton>(e).hovered;
                if (wasHovered && !Publish<EVENT::OnButtonHoverExitEvent>(gw.name))
                    return;
                commands.SetComponent(e, GuiButton{});
            }
        }
    };
    pass();

    // The early returns leave only the lambda, so this still runs. A press during which a handler
    // cleared the world is therefore not seen as fresh again on the next pass.
    previousMouse = mouse;
}

} // namespace KV
