// A world with the systems the combat systems lean on (transforms, drawing,
// fonts, sprite sheets, physics) and a recorder of the events they publish,
// in publication order.
#pragma once

#include "kv/render/WorldTest.h"

#include "kv/app/World.h"
#include "kv/audio/AudioEvents.h"
#include "kv/board/AIData.h"
#include "kv/board/CharacterData.h"
#include "kv/board/EffectsEvent.h"
#include "kv/board/EffectsFollowEvent.h"
#include "kv/board/GridData.h"
#include "kv/board/InflictDamage.h"
#include "kv/board/Stats.h"
#include "kv/combat/DamageUISystem.h"
#include "kv/combat/EffectsSystem.h"
#include "kv/combat/ProjectileSystem.h"
#include "kv/core/GameClock.h"
#include "kv/ecs/EntityManager.h"
#include "kv/ecs/EventManager.h"
#include "kv/physics/PhyObjProperties.h"
#include "kv/physics/PhysicsSystem.h"
#include "kv/render/RenderSystem.h"
#include "kv/render/ResourceManager.h"
#include "kv/sprite/SpriteSheetSystem.h"
#include "kv/text/FontSystem.h"
#include "kv/transform/TransformSystem.h"

#include <memory>
#include <sstream>
#include <string>
#include <vector>

namespace KV::test {

// One line per event: "damage <slot> <amount>", "effect <id> <x> <y> <z>",
// "follow <id> <target slot>", "shake <duration> <magnitude>", "sound <name>".
struct EventLog {
    std::vector<std::string> lines;

    void OnDamage(EVENT::InflictDamage* e) { Add("damage", e->target.index, e->amount); }
    void OnEffect(EVENT::EffectsEvent* e) {
        Add("effect", static_cast<int>(e->EffectID), e->Position.x, e->Position.y, e->Position.z);
    }
    void OnFollow(EVENT::EffectsFollowEvent* e) { Add("follow", static_cast<int>(e->EffectID), e->Target.index); }
    void OnSound(EVENT::SFXPlayEvent* e) { Add("sound", e->name); }

    template <class... Ts>
    void Add(const char* what, const Ts&... values) {
        std::ostringstream line;
        line << what;
        ((line << ' ' << values), ...);
        lines.push_back(line.str());
    }
    std::size_t Count(const std::string& prefix) const {
        std::size_t n = 0;
        for (const std::string& line : lines)
            n += line.rfind(prefix, 0) == 0 ? 1 : 0;
        return n;
    }
};

inline EventLog* shakeLog = nullptr;

class CombatWorld : public WorldTest {
protected:
    static void SetUpTestSuite() {
        GLTest::SetUpTestSuite();
        ResourceManager::Instance().GetMeshRegistry().CreateSpriteQuad("Sprite", 0.5f, 0.5f);
    }

    void SetUp() override {
        WorldTest::SetUp();
        world->AddSystem<TransformSystem>();
        world->AddSystem<RenderSystem>();
        world->AddSystem<FontSystem>();
        world->AddSystem<SpriteSheetSystem>();
        world->AddSystem<PhysicsSystem>();
        // The unit records the board registers.
        entities->RegisterComponent<COMPONENT::GridData>();
        entities->RegisterComponent<COMPONENT::Stats>();
        entities->RegisterComponent<COMPONENT::AIData>();
        entities->RegisterComponent<COMPONENT::CharacterData>();
        // The recorder hears every event before the systems that handle it.
        events->Subscribe(&log, &EventLog::OnDamage);
        events->Subscribe(&log, &EventLog::OnEffect);
        events->Subscribe(&log, &EventLog::OnFollow);
        events->Subscribe(&log, &EventLog::OnSound);
        damageUI = world->AddSystem<DamageUISystem>();
        effects = world->AddSystem<EffectsSystem>();
        projectiles = world->AddSystem<ProjectileSystem>();
        shakeLog = &log;
        projectiles->SetShakeRequest(
            [](EventManager&, float duration, float magnitude) { shakeLog->Add("shake", duration, magnitude); });
    }

    void TearDown() override {
        WorldTest::TearDown();
        shakeLog = nullptr;
    }

    template <class E, class... Args>
    void Publish(Args&&... args) {
        events->Publish(EventManager::New<E>(std::forward<Args>(args)...));
    }

    void Step(int n = 1) {
        for (int i = 0; i < n; ++i)
            world->UpdateStep();
    }

    // A unit as the projectile system sees one; no physics body.
    Entity AddUnit(const KMFLOAT3& at) {
        return entities->CreateEntity(COMPONENT::Transform(at, {0, 0, 0}, {1, 1, 1}), COMPONENT::GridData(),
                                      COMPONENT::Stats(), COMPONENT::AIData(),
                                      COMPONENT::PhyObjProperties(1.0f, 0.0f, 2, false), COMPONENT::CharacterData());
    }

    // Every entity holding T, in query order.
    template <class T>
    std::vector<Entity> With() {
        EntityQuery query({MakeComponentType<T>()});
        entities->RefreshQuery(query);
        return query.GetEntities();
    }

    DamageUISystem* damageUI = nullptr;
    EffectsSystem* effects = nullptr;
    ProjectileSystem* projectiles = nullptr;
    EventLog log;
};

} // namespace KV::test
