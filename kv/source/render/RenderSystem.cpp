/*
 * Draws Renderer entities through the current camera, interleaved by depth with items from
 * registered DepthDrawSource objects, and ties each Renderer's uniform set to its lifetime.
 * OnCreate builds three queries and subscribes to entity and component events. OnUpdate refreshes
 * dirty Renderers in place; OnRender sorts sprites by z, merges the sources' depth-sorted items
 * between them and issues one draw per enabled sprite; FingerprintFrame hashes what a frame would
 * draw. The event handlers give each new Renderer a uniform set and remove it when the Renderer or
 * its entity goes.
 */
#include "kv/render/RenderSystem.h"

#include "kv/ecs/ComponentRegistry.h"
#include "kv/ecs/Disabled.h"
#include "kv/ecs/EntityManager.h"
#include "kv/ecs/EventManager.h"
#include "kv/transform/WorldTransform.h"
#include "kv/render/Camera.h"
#include "kv/render/CameraTags.h"
#include "kv/render/DepthDrawSource.h"
#include "kv/render/DrawOrder.h"
#include "kv/render/Renderer.h"
#include "kv/render/ResourceManager.h"
#include "kv/render/SpriteTransform.h"

#include <GL/glew.h>

#include <glm/gtc/type_ptr.hpp>

#include <algorithm>
#include <new>

namespace KV {

using COMPONENT::Camera;
using COMPONENT::Renderer;
using COMPONENT::WorldTransform;
using COMPONENT::TAG::CurrentCamera;
using COMPONENT::TAG::Disabled;

namespace {

glm::vec3 ToGlm(const KMFLOAT3& v) {
    return {v.x, v.y, v.z};
}

} // namespace

RenderSystem::RenderSystem() = default;

void RenderSystem::OnCreate(std::uint32_t /*capacity*/) {
    priority = 1;
    entityManager->RegisterComponent<Renderer>();
    // Every query excludes entities tagged Disabled.
    const ComponentType notDisabled = MakeComponentType<Disabled>(ComponentType::Excluded);
    queries.clear();
    // Drawable entities need a world transform as well as a Renderer; the third query drops the
    // transform requirement.
    queries.emplace_back(std::initializer_list<ComponentType>{MakeComponentType<WorldTransform>(),
                                                              MakeComponentType<Renderer>(), notDisabled});
    queries.emplace_back(std::initializer_list<ComponentType>{MakeComponentType<Camera>(),
                                                              MakeComponentType<CurrentCamera>(), notDisabled});
    queries.emplace_back(std::initializer_list<ComponentType>{MakeComponentType<Renderer>(), notDisabled});
    EventManager* events = eventManager;
    events->Subscribe(this, &RenderSystem::OnEntityClearEvent);
    events->Subscribe(this, &RenderSystem::OnEntityRemoveEvent);
    events->Subscribe(this, &RenderSystem::OnComponentCreateEvent);
    events->Subscribe(this, &RenderSystem::OnComponentRemoveEvent);
}

void RenderSystem::OnUpdate() {
    EntityQuery& drawn = queries[DrawQuery];
    if (drawn.GetEntities().empty())
        return;
    // Resolved in place: copying every Renderer (a kilobyte each) out and back
    // each step cost more than the few refreshes a step needs.
    const std::int32_t column = drawn.ColumnOf(ComponentRegistry::IndexOf<Renderer>());
    // A negative column means the query has no Renderer column, and nothing is refreshed.
    if (column < 0)
        return;
    for (void* slot : drawn.componentArrays[static_cast<std::size_t>(column)]) {
        // The slot is raw storage; launder gives a usable pointer to the Renderer there, so
        // Refresh edits the stored component without a copy.
        Renderer& renderer = *std::launder(static_cast<Renderer*>(slot));
        if (renderer.dirty)
            renderer.Refresh();
    }
}

void RenderSystem::AddDepthSource(DepthDrawSource* source) {
    // Null and already registered sources are ignored, so each source is drawn once a frame.
    if (source && std::find(depthSources.begin(), depthSources.end(), source) == depthSources.end())
        depthSources.push_back(source);
}

void RenderSystem::RemoveDepthSource(DepthDrawSource* source) {
    // Removing a source that was never added does nothing.
    depthSources.erase(std::remove(depthSources.begin(), depthSources.end(), source), depthSources.end());
}

void RenderSystem::OnRender() {
    const std::vector<Camera> cameras = queries[CameraQuery].GetComponents<Camera>();
    // Nothing is drawn when IsDrawing is false or no current camera matches; of several, only the
    // first is used.
    if (!IsDrawing() || cameras.empty())
        return;
    const EntityQuery& drawn = queries[DrawQuery];
    // A query that matches nothing has no columns to read.
    const bool anySprite = !drawn.GetEntities().empty();
    const std::vector<WorldTransform> transforms =
        anySprite ? drawn.GetComponents<WorldTransform>() : std::vector<WorldTransform>();
    const std::vector<Renderer> renderers = anySprite ? drawn.GetComponents<Renderer>() : std::vector<Renderer>();
    std::vector<float> depths;
    // depths[i] belongs to transforms[i] and renderers[i], so each index in order addresses all
    // three.
    depths.reserve(transforms.size());
    for (const WorldTransform& transform : transforms)
        depths.push_back(transform.position.z);
    const std::vector<std::size_t> order = BackToFrontOrder(depths);

    // The sources' items, by depth (their own order among equal depths).
    struct Item {
        float z;
        DepthDrawSource* source;
        std::size_t index;
    };
    std::vector<Item> items;
    for (DepthDrawSource* source : depthSources) {
        const std::vector<float> z = source->CollectDepths();
        for (std::size_t i = 0; i < z.size(); ++i)
            items.push_back({z[i], source, i});
    }
    // The stable sort keeps the sources' registration order, and each source's own order, among
    // equal depths.
    std::stable_sort(items.begin(), items.end(), [](const Item& a, const Item& b) { return a.z < b.z; });

    const Camera& camera = cameras.front();
    const glm::mat4 viewProjection = camera.GetProjectionMatrix() * camera.GetViewMatrix();

    std::uint32_t boundProgram = 0;
    std::size_t nextItem = 0;
    // Draws pending items whose z is strictly below the given depth, or all of them when all is
    // true. Example: items at z 1 and 3 with sprites at 2 and 5 draw item 1, sprite 2, item 3,
    // sprite 5; an item at a sprite's exact z is drawn after that sprite.
    const auto drawItemsBelow = [&](float z, bool all) {
        for (; nextItem < items.size() && (all || items[nextItem].z < z); ++nextItem) {
            items[nextItem].source->DrawAtDepth(items[nextItem].index, viewProjection);
            // Cleared so the next sprite rebinds its program whatever the source left bound.
            boundProgram = 0;
        }
    };
    for (const std::size_t index : order) {
        // Skips indices beyond a column shorter than the order list.
        if (index >= renderers.size() || index >= transforms.size())
            continue;
        const Renderer& renderer = renderers[index];
        // A disabled Renderer is skipped entirely, and no items are flushed at its depth.
        if (!renderer.enabled)
            continue;
        drawItemsBelow(depths[index], false);
        // glUseProgram is called only when consecutive sprites use different programs.
        if (renderer.program != boundProgram) {
            glUseProgram(renderer.program);
            boundProgram = renderer.program;
        }
        glBindVertexArray(renderer.vao);

        const WorldTransform& transform = transforms[index];
        const glm::mat4 mvp =
            viewProjection * SpriteModelMatrix(ToGlm(transform.position), ToGlm(transform.rotation), ToGlm(transform.scale));

        // Each uniform is located by name; a program lacking it gets -1 and the write is skipped.
        const GLint src = glGetUniformLocation(renderer.program, "src");
        if (src >= 0)
            glUniform4f(src, 0, 0, 1, 1);
        // mvp and alpha are written after this call, so they replace any values it set under those
        // names.
        renderer.UploadUniforms();
        const GLint mvpLocation = glGetUniformLocation(renderer.program, "mvp");
        if (mvpLocation >= 0)
            glUniformMatrix4fv(mvpLocation, 1, GL_FALSE, glm::value_ptr(mvp));
        const GLint alpha = glGetUniformLocation(renderer.program, "alpha");
        if (alpha >= 0)
            glUniform1f(alpha, renderer.alpha);

        std::uint32_t texture = renderer.textureId;
        // Texture id 0 falls back to the BlankTexture resource, or stays 0 when that is not
        // loaded.
        if (texture == 0) {
            const Texture* blank = ResourceManager::Instance().GetTexture(BlankTexture);
            texture = blank ? blank->GetId() : 0;
        }
        glBindTexture(GL_TEXTURE_2D, texture);
        glDrawArrays(static_cast<GLenum>(renderer.drawMode), 0, renderer.vertexCount);
    }
    // Flushes items at or beyond the last drawn sprite's depth, or every item when no sprite was
    // drawn.
    drawItemsBelow(0.0f, true);
}

bool RenderSystem::FingerprintFrame(Fingerprint& print) {
    EntityQuery& drawn = queries[DrawQuery];
    // The query is refreshed first so the print covers the current set of entities.
    entityManager->RefreshQuery(drawn);
    const std::vector<Entity>& entities = drawn.GetEntities();
    const std::vector<WorldTransform> transforms = drawn.GetComponents<WorldTransform>();
    const std::vector<Renderer> renderers = drawn.GetComponents<Renderer>();
    // The entity count goes in first; a disabled Renderer adds only its flag.
    print.Add(entities.size());
    for (std::size_t i = 0; i < entities.size() && i < transforms.size() && i < renderers.size(); ++i) {
        const Renderer& renderer = renderers[i];
        print.Add(renderer.enabled);
        if (!renderer.enabled)
            continue;
        print.Add(entities[i].index);
        print.Add(entities[i].generation);
        print.Add(transforms[i].position);
        print.Add(transforms[i].rotation);
        print.Add(transforms[i].scale);
        print.Add(renderer.program);
        print.Add(renderer.vao);
        print.Add(renderer.vertexCount);
        print.Add(renderer.drawMode);
        print.Add(renderer.textureId);
        print.Add(renderer.alpha);
        FingerprintUniforms(print, renderer.uniformSetId);
    }
    // Always reports success.
    return true;
}

void RenderSystem::FingerprintUniforms(Fingerprint& print, std::uint64_t uniformSetId) {
    const UniformSet* set = UniformSetRegistry::Instance().Find(uniformSetId);
    if (!set) {
        // A missing set hashes as 0.
        print.Add(0);
        return;
    }
    // The set's order is the hash table's: entries are summed, not chained.
    std::uint64_t sum = 0;
    for (const auto& [name, value] : *set) {
        // Each entry gets its own hash and the hashes are added, so the same entries give the same
        // sum in any iteration order.
        Fingerprint entry;
        entry.AddText(name);
        // An entry with no value contributes its name only.
        if (value) {
            entry.Add(value->type);
            entry.Add(value->location);
            entry.AddBytes(value->data, UniformValueSize(value->type));
        }
        sum += entry.Value();
    }
    // The entry count is mixed in alongside the sum.
    print.Add(set->size());
    print.Add(sum);
}

void RenderSystem::OnEntityClearEvent(EVENT::EntityClearEvent* /*event*/) {
    // Queries are refreshed first so every current Renderer's uniform set is found and removed.
    RefreshQueries();
    for (const Renderer& renderer : queries[ClearQuery].GetComponents<Renderer>())
        if (renderer.uniformSetId != 0)
            UniformSetRegistry::Instance().Remove(renderer.uniformSetId);
}

void RenderSystem::OnEntityRemoveEvent(EVENT::EntityRemoveEvent* event) {
    EntityManager* entities = entityManager;
    if (!entities->HasComponent<Renderer>(event->entity))
        return;
    // The Renderer is copied, its set removed and the copy written back directly with id 0, so a
    // later handler reading it finds no set to remove again.
    Renderer renderer = entities->GetComponent<Renderer>(event->entity);
    if (renderer.uniformSetId != 0) {
        UniformSetRegistry::Instance().Remove(renderer.uniformSetId);
        renderer.uniformSetId = 0;
    }
    entities->SetComponent(event->entity, renderer);
}

void RenderSystem::OnComponentCreateEvent(EVENT::ComponentCreateEvent* event) {
    // Only Renderer components are handled.
    if (event->type != typeid(Renderer))
        return;
    Renderer renderer = entityManager->GetComponent<Renderer>(event->entity);
    // Only a Renderer that had no set is written back: queuing every new
    // Renderer would undo whatever its creator changed before this system's
    // next pass.
    if (renderer.uniformSetId != 0)
        return;
    // The new id is queued through commands, not written directly.
    renderer.uniformSetId = UniformSetRegistry::Instance().Create();
    commands.SetComponent(event->entity, renderer);
}

void RenderSystem::OnComponentRemoveEvent(EVENT::ComponentRemoveEvent* event) {
    if (event->type != typeid(Renderer))
        return;
    Renderer renderer = entityManager->GetComponent<Renderer>(event->entity);
    // A Renderer whose id is already 0 removes nothing.
    if (renderer.uniformSetId != 0) {
        UniformSetRegistry::Instance().Remove(renderer.uniformSetId);
        renderer.uniformSetId = 0;
    }
    // The id 0 is queued through commands like the create handler's write.
    commands.SetComponent(event->entity, renderer);
}

} // namespace KV
