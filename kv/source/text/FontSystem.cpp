/*
 * Draws each enabled entity's Font text as one textured quad per glyph, placed by its
 * WorldTransform. When a RenderSystem exists, this system registers itself as a depth source. The
 * render system first calls CollectDepths, which caches the texts and returns one z per text, then
 * calls DrawAtDepth with indices into that cache. Without a RenderSystem, OnRender draws every
 * text through the first current camera. FingerprintFrame hashes the inputs that decide what a
 * frame shows.
 */
#include "kv/text/FontSystem.h"

#include "kv/ecs/Disabled.h"
#include "kv/ecs/EntityManager.h"
#include "kv/transform/WorldTransform.h"
#include "kv/render/Camera.h"
#include "kv/render/CameraTags.h"
#include "kv/ecs/WorldCore.h"
#include "kv/render/RenderSystem.h"
#include "kv/render/ResourceManager.h"
#include "kv/render/ShaderProgram.h"
#include "kv/text/Font.h"
#include "kv/text/FontManager.h"
#include "kv/text/TextLayout.h"

#include <GL/glew.h>

#include <glm/gtc/type_ptr.hpp>

#include <algorithm>
#include <cstring>
#include <memory>
#include <string_view>
#include <vector>

namespace KV {

using COMPONENT::Camera;
using COMPONENT::Font;
using COMPONENT::WorldTransform;
using COMPONENT::TAG::CurrentCamera;
using COMPONENT::TAG::Disabled;

namespace {

// The unit square as two triangles: position (x, y), texture coordinate (u, v)
// with v = 1 - y, so the bitmap's first row lands at the top.
const std::vector<float> FontQuad = {
    1, 0, 1, 1, //
    1, 1, 1, 0, //
    0, 1, 0, 0, //
    1, 0, 1, 1, //
    0, 1, 0, 0, //
    0, 0, 0, 1, //
};

// Copies the three components into a glm vector.
glm::vec3 ToGlm(const KMFLOAT3& v) {
    return {v.x, v.y, v.z};
}

} // namespace

void FontSystem::OnCreate(std::uint32_t /*capacity*/) {
    ResourceManager& resources = ResourceManager::Instance();
    // Made once: the mesh outlives worlds and a second creation would be refused.
    if (!resources.GetMesh(MeshName))
        resources.CreateMesh(MeshName, {VertexAttribType::Vec2, VertexAttribType::Vec2}, FontQuad);
    // May be null; every draw path checks this first and draws nothing without a program.
    program = resources.GetShaderProgram(VertexShader, FragmentShader);
    if (!resources.GetFontSource())
        resources.SetFontSource(std::make_unique<FontManager>());

    entityManager->RegisterComponent<Font>();
    const ComponentType notDisabled = MakeComponentType<Disabled>(ComponentType::Excluded);
    queries.clear();
    // Text query: entities with a Font and a WorldTransform that are not Disabled.
    queries.emplace_back(std::initializer_list<ComponentType>{MakeComponentType<Font>(),
                                                              MakeComponentType<WorldTransform>(), notDisabled});
    // Current-camera query; drawing needs at least one match.
    queries.emplace_back(std::initializer_list<ComponentType>{MakeComponentType<Camera>(),
                                                              MakeComponentType<CurrentCamera>(), notDisabled});

    // Dropping the old registration first keeps a repeated OnCreate from listing this system
    // twice.
    if (renderSystem)
        renderSystem->RemoveDepthSource(this);
    renderSystem = world ? world->GetSystem<RenderSystem>() : nullptr;
    if (renderSystem)
        renderSystem->AddDepthSource(this);
}

void FontSystem::OnDestroy() {
    // Systems are deleted only after every destroy hook has run.
    if (renderSystem)
        renderSystem->RemoveDepthSource(this);
    renderSystem = nullptr;
}

// The text is measured with strnlen and capped at TextSize, so a full buffer without a terminator
// still gives a bounded view. A font that can't be found draws nothing. Uniform locations of −1
// are skipped, so a shader without "mvp" or "color" still draws.
void FontSystem::DrawText(const Font& font, const WorldTransform& w, const glm::mat4& viewProjection,
                          std::int32_t mvpLocation, std::int32_t colorLocation) {
    ResourceManager& resources = ResourceManager::Instance();
    const FontData* data = resources.GetFont(font.font);
    if (!data)
        return;
    const std::string_view text(font.text, ::strnlen(font.text, Font::TextSize));
    for (const GlyphQuad& quad : LayoutText(*data, text, ToGlm(w.position), ToGlm(w.rotation), ToGlm(w.scale))) {
        const glm::mat4 mvp = viewProjection * quad.model;
        if (mvpLocation >= 0)
            glUniformMatrix4fv(mvpLocation, 1, GL_FALSE, glm::value_ptr(mvp));
        if (colorLocation >= 0)
            glUniform4f(colorLocation, font.color.x, font.color.y, font.color.z, font.color.w);
        glBindTexture(GL_TEXTURE_2D, quad.textureId);
        glDrawArrays(GL_TRIANGLES, 0, 6);
    }
}

// Clears the cache first, so a pass with no camera or program leaves DrawAtDepth nothing to draw.
// Entry i of the returned depths is the item index DrawAtDepth takes, and only as many entries as
// there are matching font/transform pairs are returned.
std::vector<float> FontSystem::CollectDepths() {
    collectedFonts.clear();
    collectedTransforms.clear();
    std::vector<float> depths;
    // Asked during the render system's pass, before this system's own
    // refresh: the texts and the camera are those of this pass.
    entityManager->RefreshQuery(queries[CameraQuery]);
    if (!program || queries[CameraQuery].GetEntities().empty())
        return depths;
    EntityQuery& texts = queries[TextQuery];
    entityManager->RefreshQuery(texts);
    collectedFonts = texts.GetComponents<Font>();
    collectedTransforms = texts.GetComponents<WorldTransform>();
    const std::size_t count = std::min(collectedFonts.size(), collectedTransforms.size());
    depths.reserve(count);
    for (std::size_t i = 0; i < count; ++i)
        depths.push_back(collectedTransforms[i].position.z);
    return depths;
}

// Item indices outside the last CollectDepths cache are ignored. Culling and depth writes are
// turned on only around this draw and then set back to culling on and depth mask off, the state
// OnRender also leaves.
void FontSystem::DrawAtDepth(std::size_t item, const glm::mat4& viewProjection) {
    if (!program || item >= collectedFonts.size() || item >= collectedTransforms.size())
        return;
    ResourceManager& resources = ResourceManager::Instance();
    const GLuint id = program->GetId();
    glUseProgram(id);
    glBindVertexArray(resources.GetMeshVao(MeshName));
    glDisable(GL_CULL_FACE);
    glDepthMask(GL_TRUE);
    DrawText(collectedFonts[item], collectedTransforms[item], viewProjection, glGetUniformLocation(id, "mvp"),
             glGetUniformLocation(id, "color"));
    glEnable(GL_CULL_FACE);
    glDepthMask(GL_FALSE);
}

// Sets and restores culling and depth state even when it draws nothing. While a RenderSystem is
// present, texts are drawn only through DrawAtDepth.
void FontSystem::OnRender() {
    if (!IsDrawing())
        return;
    glDisable(GL_CULL_FACE);
    glDepthMask(GL_TRUE);

    ResourceManager& resources = ResourceManager::Instance();
    const std::vector<Camera> cameras = queries[CameraQuery].GetComponents<Camera>();
    const EntityQuery& texts = queries[TextQuery];
    // All four conditions are needed: no render system, a program, a camera and at least one text.
    if (!renderSystem && program && !cameras.empty() && !texts.GetEntities().empty()) {
        const GLuint id = program->GetId();
        glUseProgram(id);
        glBindVertexArray(resources.GetMeshVao(MeshName));
        const GLint mvpLocation = glGetUniformLocation(id, "mvp");
        const GLint colorLocation = glGetUniformLocation(id, "color");

        const Camera& camera = cameras.front();
        const glm::mat4 viewProjection = camera.GetProjectionMatrix() * camera.GetViewMatrix();
        const std::vector<Font> fonts = texts.GetComponents<Font>();
        const std::vector<WorldTransform> transforms = texts.GetComponents<WorldTransform>();
        for (std::size_t i = 0; i < fonts.size() && i < transforms.size(); ++i)
            DrawText(fonts[i], transforms[i], viewProjection, mvpLocation, colorLocation);
    }

    glEnable(GL_CULL_FACE);
    glDepthMask(GL_FALSE);
}

// Refreshes the text query so the fingerprint matches the current entities. It adds the entity
// count and then each entity's id, generation, font name, text, color and transform. Program id 0
// stands for no program. Always returns true.
bool FontSystem::FingerprintFrame(Fingerprint& print) {
    print.Add(program ? program->GetId() : 0u);
    EntityQuery& texts = queries[TextQuery];
    entityManager->RefreshQuery(texts);
    const std::vector<Entity>& ids = texts.GetEntities();
    const std::vector<Font> fonts = texts.GetComponents<Font>();
    const std::vector<WorldTransform> transforms = texts.GetComponents<WorldTransform>();
    print.Add(ids.size());
    for (std::size_t i = 0; i < ids.size() && i < fonts.size() && i < transforms.size(); ++i) {
        print.Add(ids[i].index);
        print.Add(ids[i].generation);
        print.AddText(fonts[i].font, Font::TextSize);
        print.AddText(fonts[i].text, Font::TextSize);
        print.Add(fonts[i].color);
        print.Add(transforms[i].position);
        print.Add(transforms[i].rotation);
        print.Add(transforms[i].scale);
    }
    return true;
}

} // namespace KV
