/*
 * Keeps the hand's cards in a row along the camera. Each created card gets a record, starts right
 * of the view and glides to its slot. LayOutSlots recomputes every slot from the record count
 * whenever a card joins or leaves, and flags the cards whose slot moved. Each update finds a
 * camera when needed and drops cards whose Renderer is missing or disabled. It then attaches each
 * moving card to the camera and eases it toward its slot until it is within the arrival tolerance.
 */
#include "game/cards/CardDockSystem.h"

#include "game/cards/CardCreate.h"
#include "game/events/ChangeScene.h"

#include "kv/core/GameClock.h"
#include "kv/ecs/EntityManager.h"
#include "kv/ecs/EventManager.h"
#include "kv/render/Camera.h"
#include "kv/render/DrawDepth.h"
#include "kv/render/Renderer.h"
#include "kv/transform/Attach.h"
#include "kv/transform/Transform.h"
#include "kv/transform/TransformTags.h"

#include <cmath>

using namespace KV;
using namespace KV::COMPONENT;

namespace {

bool Within(float a, float b, double tolerance)
{
    // Strictly below the tolerance, so a difference exactly equal to it counts as outside.
    return std::fabs(static_cast<double>(a) - static_cast<double>(b)) < tolerance;
}

} // namespace

void CardDockSystem::OnCreate(std::uint32_t)
{
    eventManager->Subscribe(this, &CardDockSystem::OnCardCreate);
    eventManager->Subscribe(this, &CardDockSystem::OnChangeScene);
    cameraEntity = InvalidEntity;
    queries.push_back(EntityQuery{With<Camera>()});
}

std::vector<Entity> CardDockSystem::GetDockedCards() const
{
    std::vector<Entity> cards;
    cards.reserve(dockedCards.size());
    for (const DockRecord& record : dockedCards)
        cards.push_back(record.card);
    return cards;
}

KMFLOAT3 CardDockSystem::FindSlot(Entity card) const
{
    for (const DockRecord& record : dockedCards)
        if (record.card == card)
            return record.slot;
    return {0.0f, 0.0f, 0.0f};
}

void CardDockSystem::LayOutSlots()
{
    const float n = static_cast<float>(dockedCards.size());
    // Shifts the row left by half its total width less CentringOffset, so the row is centred
    // around BaseX whatever the card count.
    const float base = (n * SlotSpacing - CentringOffset) * -0.5f + BaseX;
    for (std::size_t i = 0; i < dockedCards.size(); ++i)
    {
        DockRecord& record = dockedCards[i];
        const KMFLOAT3 slot{static_cast<float>(i) * SlotSpacing + base, SlotY, DrawDepth::Pinned(DrawDepth::Hand)};
        // A slot is reassigned, and the card set moving, only when it shifted by at least the
        // arrival tolerance on some axis; cards whose slot stays the same keep resting.
        if (!Within(record.slot.x, slot.x, Arrival) || !Within(record.slot.y, slot.y, Arrival) ||
            !Within(record.slot.z, slot.z, Arrival))
        {
            record.slot = slot;
            record.moving = true;
        }
    }
}

void CardDockSystem::OnCardCreate(CardCreate* event)
{
    const Entity card = event->entity;
    // The slot is zero until LayOutSlots below assigns one.
    dockedCards.push_back(DockRecord{card, {0.0f, 0.0f, 0.0f}, true});
    // With no live camera the card keeps its own transform and starts gliding once a camera is
    // found.
    if (entityManager->IsAlive(cameraEntity))
    {
        // A new card comes in from well right of the view.
        Transform transform = entityManager->GetComponent<Transform>(cameraEntity);
        transform.position.x += EntryOffsetX;
        transform.position.y = SlotY;
        transform.scale.x = CardWidth;
        transform.scale.y = CardHeight;
        entityManager->SetComponent(card, transform);
    }
    LayOutSlots();
}

void CardDockSystem::OnChangeScene(::EVENT::ChangeScene*)
{
    // Only the records go; the camera is looked up again on the next update.
    dockedCards.clear();
    cameraEntity = InvalidEntity;
}

void CardDockSystem::OnUpdate()
{
    // A camera removed without a scene change is looked for again, so no
    // attach request waits forever on a dead parent.
    if (!entityManager->IsAlive(cameraEntity))
    {
        cameraEntity = InvalidEntity;
        // Query 0 is the camera query added in OnCreate; the first camera it returns is used.
        const std::vector<Entity>& cameras = queries[0].GetEntities();
        if (cameras.empty())
            return;
        cameraEntity = cameras.front();
    }

    const float dt = static_cast<float>(GetDeltaTime());
    for (std::size_t i = 0; i < dockedCards.size();)
    {
        const Entity card = dockedCards[i].card;
        // A card without a Renderer cannot be seen either (and a default one
        // would be built, uniform set and all, only to be asked).
        if (!entityManager->HasComponent<Renderer>(card) || !entityManager->GetComponent<Renderer>(card).IsEnabled())
        {
            // Erasing shifts the later records left, so the slots are recomputed and i is not
            // advanced.
            dockedCards.erase(dockedCards.begin() + static_cast<std::ptrdiff_t>(i));
            LayOutSlots();
            continue;
        }
        DockRecord& record = dockedCards[i];
        ++i;
        if (!record.moving)
            continue;
        // The transform system turns the request into a link later in this
        // same world update, so at most one waits at a time.
        if (!entityManager->HasComponent<TAG::Attached>(card))
            entityManager->CreateEntity(Attach(cameraEntity, card));

        Transform transform = entityManager->GetComponent<Transform>(card);
        // Each frame closes GlideRate * dt of the remaining gap, an ease that slows near the slot;
        // z is not eased here.
        transform.position.x += (record.slot.x - transform.position.x) * GlideRate * dt;
        transform.position.y += (record.slot.y - transform.position.y) * GlideRate * dt;
        entityManager->SetComponent(card, transform);
        if (Within(transform.position.x, record.slot.x, Arrival) && Within(transform.position.y, record.slot.y, Arrival) &&
            Within(transform.position.z, record.slot.z, Arrival))
            record.moving = false;
    }
}
