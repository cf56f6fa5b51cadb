#include "kv/sprite/SpriteSheetSystem.h"

#include "kv/core/Disabled.h"
#include "kv/core/GameClock.h"
#include "kv/core/Math.h"
#include "kv/core/World.h"
#include "kv/ecs/ComponentRegistry.h"
#include "kv/ecs/EntityManager.h"
#include "kv/ecs/EventManager.h"
#include "kv/ecs/PrefabManager.h"
#include "kv/render/Renderer.h"
#include "kv/sprite/SpriteClipLibrary.h"
#include "kv/sprite/SpriteSheetAnimation.h"

#include <cstring>
#include <vector>

namespace KV {

using COMPONENT::Renderer;
using COMPONENT::SpriteSheetAnimation;
using COMPONENT::TAG::Disabled;

namespace {

constexpr KMFLOAT4 WholeTexture{0.0f, 0.0f, 1.0f, 1.0f};

// Moves the animation on by one step's game time through every clip named like
// its current clip. At most one frame per clip per step; time left over at the
// clip's end is dropped.
void Advance(SpriteSheetAnimation& animation, const std::vector<SpriteClip>& clips, float step) {
    for (const SpriteClip& clip : clips) {
        const std::size_t count = clip.frames.size();
        if (count == 0 || !clip.HasName(animation.currentClip))
            continue;
        if (animation.currentFrame >= count)
            animation.currentFrame = 0;
        animation.elapsed += step;
        const float delay = clip.frames[animation.currentFrame].Delay;
        if (animation.elapsed >= delay) {
            animation.elapsed -= delay;
            if (++animation.currentFrame == count) {
                animation.currentFrame = 0;
                animation.elapsed = 0.0f;
                if (!clip.loop)
                    animation.playing = false;
            }
        }
    }
}

// The rectangle to show: the whole texture for an empty sheet, the current
// frame of the first clip of the current name (its last frame when a stopped
// animation's frame lies past the clip), or nothing when no clip has the name.
bool ShownRectangle(const SpriteSheetAnimation& animation, const std::vector<SpriteClip>* clips, KMFLOAT4& out) {
    if (clips == nullptr || clips->empty()) {
        out = WholeTexture;
        return true;
    }
    for (const SpriteClip& clip : *clips) {
        if (!clip.HasName(animation.currentClip))
            continue;
        if (clip.frames.empty()) {
            out = WholeTexture;
            return true;
        }
        std::size_t index = animation.currentFrame;
        if (index >= clip.frames.size())
            index = clip.frames.size() - 1;
        const SpriteFrame& frame = clip.frames[index];
        out = KMFLOAT4{frame.X, frame.Y, frame.Width, frame.Height};
        return true;
    }
    return false;
}

} // namespace

SpriteSheetSystem::SpriteSheetSystem() {
    group = 3;
}

SpriteSheetSystem::~SpriteSheetSystem() = default;

void SpriteSheetSystem::OnCreate(std::uint32_t /*capacity*/) {
    group = 3;
    entityManager->RegisterComponent<SpriteSheetAnimation>();
    const ComponentType notDisabled = MakeComponentType<Disabled>(ComponentType::Excluded);
    queries.clear();
    queries.emplace_back(std::initializer_list<ComponentType>{MakeComponentType<SpriteSheetAnimation>(),
                                                              MakeComponentType<Renderer>(), notDisabled});
    queries.emplace_back(std::initializer_list<ComponentType>{MakeComponentType<SpriteSheetAnimation>(), notDisabled});
    eventManager->Subscribe(this, &SpriteSheetSystem::OnEntityRemoveEvent);
    eventManager->Subscribe(this, &SpriteSheetSystem::OnEntityClearEvent);
    eventManager->Subscribe(this, &SpriteSheetSystem::OnComponentCreateEvent);
    eventManager->Subscribe(this, &SpriteSheetSystem::OnComponentRemoveEvent);
}

void SpriteSheetSystem::OnUpdate() {
    EntityQuery& animated = queries[AnimatedQuery];
    if (animated.GetEntities().empty())
        return;
    std::vector<SpriteSheetAnimation> animations = animated.GetComponents<SpriteSheetAnimation>();
    const std::vector<Renderer> renderers = animated.GetComponents<Renderer>();
    const bool running = world == nullptr || world->IsRunning();
    const float step = static_cast<float>(GetDeltaTime());
    const SpriteClipLibrary& library = SpriteClipLibrary::Instance();

    for (std::size_t i = 0; i < animations.size(); ++i) {
        SpriteSheetAnimation& animation = animations[i];
        const std::vector<SpriteClip>* clips = library.FindClips(animation.spriteSheetId);
        if (running && animation.playing && clips != nullptr)
            Advance(animation, *clips, step);
        KMFLOAT4 source;
        if (ShownRectangle(animation, clips, source))
            renderers[i].SetUniform<KMFLOAT4>("src", source);
    }
    // "src" lives in the uniform set, not in the Renderer record: only the
    // animations changed.
    animated.SetComponents(animations);
}

void SpriteSheetSystem::OnEntityRemoveEvent(EVENT::EntityRemoveEvent* event) {
    if (!entityManager->HasComponent<SpriteSheetAnimation>(event->entity))
        return;
    ReleaseSheet(entityManager->GetComponent<SpriteSheetAnimation>(event->entity).spriteSheetId);
}

void SpriteSheetSystem::OnEntityClearEvent(EVENT::EntityClearEvent* /*event*/) {
    // The world may clear between passes, when the queries hold nothing.
    RefreshQueries();
    for (const SpriteSheetAnimation& animation : queries[AllQuery].GetComponents<SpriteSheetAnimation>())
        ReleaseSheet(animation.spriteSheetId);
}

void SpriteSheetSystem::OnComponentCreateEvent(EVENT::ComponentCreateEvent* event) {
    if (event->type != typeid(SpriteSheetAnimation))
        return;
    SpriteSheetAnimation animation = entityManager->GetComponent<SpriteSheetAnimation>(event->entity);
    if (animation.spriteSheetId != 0)
        return;
    animation.spriteSheetId = SpriteClipLibrary::Instance().CreateSheet();
    entityManager->SetComponent(event->entity, animation);
}

void SpriteSheetSystem::OnComponentRemoveEvent(EVENT::ComponentRemoveEvent* event) {
    if (event->type != typeid(SpriteSheetAnimation))
        return;
    ReleaseSheet(entityManager->GetComponent<SpriteSheetAnimation>(event->entity).spriteSheetId);
}

void SpriteSheetSystem::ReleaseSheet(std::uint64_t id) {
    if (id == 0 || IsPrefabSheet(id))
        return;
    SpriteClipLibrary::Instance().RemoveSheet(id);
}

bool SpriteSheetSystem::IsPrefabSheet(std::uint64_t id) {
    const PrefabManager* prefabs = world ? world->GetSystem<PrefabManager>() : nullptr;
    if (prefabs == nullptr)
        return false;
    if (prefabs->PrefabCount() != prefabsSeen) {
        prefabSheets.clear();
        const std::int32_t type = ComponentRegistry::IndexOf<SpriteSheetAnimation>();
        for (std::size_t p = 0; p < prefabs->PrefabCount(); ++p) {
            const Prefab* prefab = prefabs->GetPrefab(static_cast<std::int32_t>(p));
            if (prefab == nullptr)
                continue;
            for (const PrefabEntityData& data : prefab->entityData) {
                std::size_t offset = 0;
                for (const std::int32_t stored : data.types) {
                    const std::size_t size = ComponentRegistry::SizeAt(stored);
                    if (stored == type && offset + sizeof(SpriteSheetAnimation) <= data.values.size()) {
                        SpriteSheetAnimation held;
                        std::memcpy(static_cast<void*>(&held), data.values.data() + offset, sizeof held);
                        if (held.spriteSheetId != 0)
                            prefabSheets.insert(held.spriteSheetId);
                    }
                    offset += size;
                }
            }
        }
        prefabsSeen = prefabs->PrefabCount();
    }
    return prefabSheets.count(id) != 0;
}

} // namespace KV
