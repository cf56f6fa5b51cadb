#include "kv/sprite/SpriteSheetSystem.h"

#include "kv/ecs/Disabled.h"
#include "kv/core/GameClock.h"
#include "kv/core/Math.h"
#include "kv/ecs/WorldCore.h"
#include "kv/ecs/ComponentRegistry.h"
#include "kv/ecs/EntityManager.h"
#include "kv/ecs/EventManager.h"
#include "kv/ecs/PrefabManager.h"
#include "kv/render/Renderer.h"
#include "kv/sprite/SpriteClipLibrary.h"
#include "kv/sprite/SpriteSheetAnimation.h"

#include <cstring>
#include <new>
#include <vector>

namespace KV {

using COMPONENT::Renderer;
using COMPONENT::SpriteSheetAnimation;
using COMPONENT::TAG::Disabled;

namespace {

constexpr KMFLOAT4 WholeTexture{0.0f, 0.0f, 1.0f, 1.0f};

// Moves the animation on by one step's game time through one clip named like
// its current clip: at most one frame per step; time left over at the clip's
// end is dropped.
void Advance(SpriteSheetAnimation& animation, const SpriteClip& clip, float step) {
    const std::size_t count = clip.frames.size();
    if (count == 0)
        return;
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

// One pass over the sheet: every clip named like the current clip advances
// (when `advance`), and the first of them is the one shown. The rectangle is
// the whole texture for an empty sheet or a clip without frames, the current
// frame otherwise (the last one when a stopped animation's frame lies past the
// clip); false when no clip has the name, which leaves "src" as it was.
bool Step(SpriteSheetAnimation& animation, const std::vector<SpriteClip>* clips, bool advance, float step,
          KMFLOAT4& shownRectangle) {
    if (clips == nullptr || clips->empty()) {
        shownRectangle = WholeTexture;
        return true;
    }
    const SpriteClip* shown = nullptr;
    for (const SpriteClip& clip : *clips) {
        if (!clip.HasName(animation.currentClip))
            continue;
        if (shown == nullptr)
            shown = &clip;
        if (!advance)
            break;
        Advance(animation, clip, step);
    }
    if (shown == nullptr)
        return false;
    if (shown->frames.empty()) {
        shownRectangle = WholeTexture;
        return true;
    }
    std::size_t index = animation.currentFrame;
    if (index >= shown->frames.size())
        index = shown->frames.size() - 1;
    const SpriteFrame& frame = shown->frames[index];
    shownRectangle = KMFLOAT4{frame.X, frame.Y, frame.Width, frame.Height};
    return true;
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
    const std::int32_t animationColumn = animated.ColumnOf(ComponentRegistry::IndexOf<SpriteSheetAnimation>());
    const std::int32_t rendererColumn = animated.ColumnOf(ComponentRegistry::IndexOf<Renderer>());
    if (animationColumn < 0 || rendererColumn < 0)
        return;
    // Worked on in place through the query's columns: a Renderer carries four
    // 256-character names, and copying every one out each step would cost more
    // than the animation itself. Only the animations change; "src" lives in the
    // Renderer's uniform set, not in the record.
    const std::vector<void*>& animations = animated.componentArrays[static_cast<std::size_t>(animationColumn)];
    const std::vector<void*>& renderers = animated.componentArrays[static_cast<std::size_t>(rendererColumn)];
    const bool running = world == nullptr || world->IsRunning();
    const float step = static_cast<float>(GetDeltaTime());
    const SpriteClipLibrary& library = SpriteClipLibrary::Instance();

    for (std::size_t i = 0; i < animations.size() && i < renderers.size(); ++i) {
        SpriteSheetAnimation& animation = *std::launder(static_cast<SpriteSheetAnimation*>(animations[i]));
        const Renderer& renderer = *std::launder(static_cast<const Renderer*>(renderers[i]));
        KMFLOAT4 source;
        if (Step(animation, library.FindClips(animation.spriteSheetId), running && animation.playing, step, source))
            renderer.SetUniform<KMFLOAT4>("src", source);
    }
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
