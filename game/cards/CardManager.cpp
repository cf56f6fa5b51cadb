/*
 * Keeps the card values in a map by id and a list of entries linking ids to entities. LoadCards
 * fills both through DefineCards. CreateCardEntity clones a prototype's components into a visible
 * entity, announces it with CardCreate and appends an entry with the same id, so the clone leads
 * back to its card. The lookups search the map or the entry list linearly and fall back to the
 * default card or the null entity. The random helpers reseed from the calendar clock on every
 * call.
 */
#include "game/cards/CardManager.h"

#include "game/cards/BaseCardComponent.h"
#include "game/cards/CardCreate.h"
#include "game/cards/LabelComponent.h"

#include "kv/core/CalendarClock.h"
#include "kv/core/Random.h"
#include "kv/ecs/ComponentRegistry.h"
#include "kv/ecs/EntityManager.h"
#include "kv/ecs/EventManager.h"
#include "kv/ecs/SystemData.h"
#include "kv/physics/AABB.h"
#include "kv/transform/Attach.h"
#include "kv/transform/LocalToWorld.h"
#include "kv/transform/Transform.h"
#include "kv/transform/WorldTransform.h"
#include "kv/render/Renderer.h"

#include <algorithm>
#include <iterator>

namespace Engine::CardManager {

using Editor::Card::Card;
using Editor::Card::CardKind;

namespace {

void SeedFromCalendar()
{
    // The seed changes only once per calendar second, so calls within the same second restart the
    // same sequence and draw the same first value.
    KV::SRand(static_cast<std::uint32_t>(KV::CalendarSeconds()));
}

} // namespace

void CardManager::OnCreate(std::uint32_t /*capacity*/)
{
    entityManager->RegisterComponent<CARD_COMPONENT::LabelComponent>(KV::ComponentForm::NotSaved);
    // Nothing reads the marker, but prototypes carry it; registered, adding it
    // is an ordinary store operation rather than a refused one.
    entityManager->RegisterComponent<CARD_COMPONENT::BaseCardComponent>(KV::ComponentForm::NotSaved);
    // The editor registers SystemData as well; a second registry entry would be
    // one no lookup reaches, so only the pool is made when the type is known.
    if (KV::ComponentRegistry::IndexOf<Engine::SystemData>() < 0)
        entityManager->RegisterComponent<Engine::SystemData>(KV::ComponentForm::Saved);
    else
        entityManager->GetComponentStore().CreatePool<Engine::SystemData>();
}

void CardManager::LoadCards()
{
    // The counter starts at 0 on every load, so a second load hands out the same ids again.
    std::int32_t counter = 0;
    DefineCards(counter, *entityManager, cardsById, cardEntities);
}

void CardManager::Clear()
{
    cardsById.clear();
    cardEntities.clear();
}

const CardEntityEntry* CardManager::FindEntry(std::int32_t id) const
{
    // Scans in insertion order, so the first match is the oldest entry with the id, which is the
    // prototype and not a clone.
    const auto found = std::find_if(cardEntities.begin(), cardEntities.end(),
                                    [id](const CardEntityEntry& entry) { return entry.id == id; });
    return found == cardEntities.end() ? nullptr : &*found;
}

KV::Entity CardManager::CreateCardEntity(const Card& card, float x, float y, float z)
{
    using namespace KV::COMPONENT;
    const CardEntityEntry* entry = FindEntry(card.info.id);
    // A prototype destroyed with its scene has nothing to copy.
    if (!entry || !entityManager->IsAlive(entry->entity))
        return KV::InvalidEntity;
    // A copy, because the push_back below may reallocate cardEntities and leave the pointer
    // dangling.
    const CardEntityEntry found = *entry;
    const KV::Entity prototype = found.entity;

    // Renderer and Transform are copied and not held const because the clone gets changed versions
    // of them; the other four components are taken unchanged.
    Renderer renderer = entityManager->GetComponent<Renderer>(prototype);
    Transform transform = entityManager->GetComponent<Transform>(prototype);
    const AABB box = entityManager->GetComponent<AABB>(prototype);
    const LocalToWorld localToWorld = entityManager->GetComponent<LocalToWorld>(prototype);
    const WorldTransform worldTransform = entityManager->GetComponent<WorldTransform>(prototype);
    const CARD_COMPONENT::LabelComponent label = entityManager->GetComponent<CARD_COMPONENT::LabelComponent>(prototype);

    // Switched on because the clone has to be visible, unlike its prototype.
    renderer.enabled = true;
    // A copied record shares the prototype's uniform set, which the render
    // system releases when either entity goes; the clone gets its own.
    renderer.uniformSetId = 0;
    renderer.MarkDirty();
    renderer.ResetUniforms();
    transform.position = {x, y, z};

    const KV::Entity entity =
        entityManager->CreateEntity(label, transform, worldTransform, localToWorld, renderer, box);
    // When creation fails, nothing is tagged, published or recorded.
    if (entity == KV::InvalidEntity)
        return KV::InvalidEntity;
    // Tags the clone with the card's label, using the same second argument as the entry's label.
    entityManager->AddComponent(entity, Engine::SystemData(found.label, true));

    // Published before the entry exists; a handler that asks for this entity's card by entity
    // finds nothing yet.
    eventManager->Publish(KV::EventManager::New<CardCreate>(entity));
    // The clone's entry reuses the prototype's id, which is what lets GetCardByEntity map the
    // clone back to its card value.
    cardEntities.push_back(CardEntityEntry{found.id, found.label, entity});
    return entity;
}

Card CardManager::GetCardById(std::int32_t id) const
{
    const auto found = cardsById.find(id);
    // An unknown id yields Card(), whose category 0 marks "no card".
    return found == cardsById.end() ? Card() : found->second;
}

Card CardManager::GetCardByKind(CardKind kind) const
{
    // Goes in the map's order, so when several cards share a kind, the one found first wins.
    for (const auto& [id, card] : cardsById)
        if (card.kind == kind)
            return card;
    return Card();
}

Card CardManager::GetCardByName(const char* kindName) const
{
    if (!kindName)
        return Card();
    // A null pointer gets the default card instead of building a string from null.
    return GetCardByName(std::string(kindName));
}

Card CardManager::GetCardByName(std::string kindName) const
{
    // Compares with the kind's table name, so "UNKNOWN" never matches a card with a known kind.
    for (const auto& [id, card] : cardsById)
        if (kindName == Editor::Card::CardKindName(card.kind))
            return card;
    return Card();
}

Card CardManager::GetCardByEntity(KV::Entity entity)
{
    const auto found = std::find_if(cardEntities.begin(), cardEntities.end(),
                                    [entity](const CardEntityEntry& entry) { return entry.entity == entity; });
    if (found == cardEntities.end())
        return Card();
    // operator[] inserts a default card when the id is missing, which is why this lookup is not
    // const.
    return cardsById[found->id];
}

KV::Entity CardManager::GetEntityById(std::int32_t id) const
{
    const CardEntityEntry* entry = FindEntry(id);
    return entry ? entry->entity : KV::InvalidEntity;
}

KV::Entity CardManager::GetEntityOfCard(Card card) const
{
    return GetEntityById(card.info.id);
}

Card CardManager::GetRandomCard() const
{
    if (cardsById.empty())
        return Card();
    SeedFromCalendar();
    // The draw is reduced modulo the map size; with 14 cards, a draw of 20 gives index 6.
    const auto index = static_cast<std::size_t>(KV::Rand()) % cardsById.size();
    // std::next walks the map one step at a time to reach the index.
    return std::next(cardsById.begin(), static_cast<std::ptrdiff_t>(index))->second;
}

void CardManager::AttachEntity(KV::Entity parent, KV::Entity child)
{
    // The request is an entity of its own holding only the Attach component; the child is not
    // changed here.
    entityManager->CreateEntity(KV::COMPONENT::Attach(parent, child));
}

std::int32_t RandomCardIndex(std::int32_t n)
{
    SeedFromCalendar();
    const std::int32_t value = KV::Rand();
    // For n below 1 the generator still advances but 0 is returned, which avoids taking a
    // remainder by zero; with a draw of 17 and n of 5 the result is 2.
    return n < 1 ? 0 : value % n;
}

} // namespace Engine::CardManager
