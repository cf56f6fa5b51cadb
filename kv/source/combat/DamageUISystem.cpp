/*
 * Each update ages every live floating damage text, moves it along its Direction scaled by frame
 * time, and queues its entity's removal once its age passes LifeTime. OnCreate registers the saved
 * component and the single query that OnUpdate reads. OnUpdate copies the transforms and texts out
 * of that query, edits the copies, and writes both back, so an index i means the same entity in
 * every array.
 */
#include "kv/combat/DamageUISystem.h"

#include "kv/combat/DamageUIData.h"
#include "kv/core/GameClock.h"
#include "kv/ecs/EntityManager.h"
#include "kv/text/Font.h"
#include "kv/transform/Transform.h"

namespace KV {

using namespace COMPONENT;

void DamageUISystem::OnCreate(std::uint32_t) {
    entityManager->RegisterComponent<DamageUIData>(ComponentForm::Saved);
    queries.push_back(EntityQuery{With<Transform>(), With<Font>(), With<DamageUIData>()});
}

void DamageUISystem::OnUpdate() {
    const float dt = static_cast<float>(GetDeltaTime());
    EntityQuery& query = queries.front();
    const std::vector<Entity>& entities = query.GetEntities();
    transforms = query.GetComponents<Transform>();
    texts = query.GetComponents<DamageUIData>();

    for (std::size_t i = 0; i < texts.size(); ++i) {
        DamageUIData& text = texts[i];
        if (text.isDead)
            continue;
        text.CurrentLife += dt;
        // Strictly greater: with a LifeTime of 1.0, a text whose age reaches exactly 1.0 lives for
        // one more update.
        if (text.CurrentLife > text.LifeTime) {
            commands.RemoveEntity(entities[i]);
            // Marking the text dead makes later updates skip it, so its removal is queued only
            // once.
            text.isDead = true;
        }
        // It still moves in the update that retires it.
        KMFLOAT3& position = transforms[i].position;
        position.x += dt * text.Direction.x;
        position.y += dt * text.Direction.y;
        position.z += dt * text.Direction.z;
    }

    // Without these writes the edits would stay in the local copies and nothing would move or age.
    query.SetComponents(transforms);
    query.SetComponents(texts);
}

} // namespace KV
