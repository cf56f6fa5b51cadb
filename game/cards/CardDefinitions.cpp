/*
 * Builds the card database from a fixed table whose rows hold a prototype's label and texture plus
 * the card's numbers and requirement lists. DefineCards walks the table in order. For each row it
 * takes an id from the caller's counter, creates a hidden prototype entity, records it in the
 * entries list and inserts the card value under the same id. The counter belongs to the caller, so
 * a second call gives fresh ids and adds a second set of prototypes and entries.
 */
#include "game/cards/CardDefinitions.h"

#include "game/cards/BaseCardComponent.h"
#include "game/cards/LabelComponent.h"

#include "kv/ecs/EntityManager.h"
#include "kv/ecs/SystemData.h"
#include "kv/physics/AABB.h"
#include "kv/transform/LocalToWorld.h"
#include "kv/transform/Transform.h"
#include "kv/transform/WorldTransform.h"
#include "kv/render/Renderer.h"

#include <array>
#include <utility>
#include <vector>

namespace Engine::CardManager {

using namespace Editor::Card;

namespace {

// One table row; the three byte lists become the play, target and availability requirement lists
// in the order given.
struct CardDefinition {
    CardKind kind;
    const char* label;
    const char* texture;
    std::int32_t category;
    std::int32_t cost;
    std::int32_t copyLimit;
    std::int32_t effect;
    float multiplier;
    std::int32_t amount;
    float durationMs;
    std::vector<std::uint8_t> play;
    std::vector<std::uint8_t> target;
    std::vector<std::uint8_t> availability;
    const char* name;
    const char* description;
};

// In definition order: a card's id is its place here, which is its kind - 1.
const std::array<CardDefinition, 14>& Definitions()
{
    // Built once on first use and shared afterwards; the order of rows decides which id each card
    // gets.
    static const std::array<CardDefinition, 14> definitions = {{
        {ATTACK_UP, "Attack Up Card", "Resources\\Cards\\AtkUp.png", 1, 2, 3, 1, 1.25f, 0, 5000.0f, {0}, {0}, {2},
         "Attack Up",
         "ARGHGHGHGHGHGH"},
        {DEFENSE_UP, "Defense Up Card", "Resources\\Cards\\DefUp.png", 1, 2, 3, 2, 1.25f, 0, 5000.0f, {0}, {0}, {2},
         "Defense Up",
         "DEEEEEEEEEEEEEEEEF"},
        {HEAL_UP, "Heal Card", "Resources\\Cards\\Heal.png", 1, 4, 3, 4, 1.0f, 300, 0.0f, {0}, {0}, {2},
         "Heal Up",
         "Recovers the Health of\n\nONE unit."},
        {SPEED_UP, "Speed Up Card", "Resources\\Cards\\SpdUp.png", 1, 2, 3, 8, 1.25f, 0, 5000.0f, {0}, {0}, {2},
         "Speed Up",
         "SPEEEEEEEEEEEEEEEED"},
        {FIRE_BALL, "Fire Ball Card", "Resources\\Cards\\Fireball.png", 2, 4, 5, 64, 1.0f, 30, 0.0f, {1}, {1}, {},
         "Fire Ball",
         "Fires off a fireball\n\ndealing massive damage"},
        {ROCK_WALL, "Rock Wall Card", "Resources\\Cards\\Rockwall.png", 4, 2, 5, 16, 0.0f, 0, 5000.0f, {4}, {8}, {},
         "Rock Wall",
         "Summons a stone wall\n\npreventing units from\n\npassing through(1x3)."},
        {FLAME_GROUNDS, "Flame Grounds Card", "Resources\\Cards\\FlameGrounds.png", 4, 3, 5, 32, 0.0f, 0, 0.0f, {4}, {8}, {},
         "FlameGround",
         "Engulfs tiles(3x3) with\n\nFlames that deals\n\ndamage per second to\n\nenemies.\n\nLast for 5 seconds."},
        {RALLY, "Rally Card", "Resources\\Cards\\Rally.png", 1, 4, 5, 128, 0.0f, 25, 5000.0f, {0}, {0}, {},
         "Rally",
         "Increase attack and\n\ndefense of all units for\n\n5 seconds."},
        {HYPNOSIS, "Hypnosis Card", "Resources\\Cards\\Hypnosis.png", 2, 4, 5, 256, 0.0f, 0, 5000.0f, {1}, {1}, {},
         "Hypnosis",
         "Prevents an enemy from\n\nmoving and attacking.\n\nLast for 5 seconds"},
        {STRIKE, "Strike Card", "Resources\\Cards\\Strike.png", 8, 2, 5, 512, 0.0f, 0, 0.0f, {1}, {1, 16}, {},
         "Strike",
         "Attacks an enemy unit\n\nwith a large swing.\n\nEnemy takes massive\n\ndamage."},
        {TAUNT, "Taunt Card", "Resources\\Cards\\Taunt.png", 8, 2, 5, 1024, 0.0f, 0, 0.0f, {4}, {1, 16}, {},
         "Taunt",
         "Forces an enemy unit to\n\ntarget the warrior instead\n\nfor 10 seconds. Warrior\n\ntakes 50% less damage\n\nduring the taunt duration."},
        {SNIPE, "Snipe Card", "Resources\\Cards\\Snipe.png", 16, 3, 5, 2048, 0.0f, 0, 0.0f, {1}, {1, 32}, {},
         "Snipe",
         "Fires a deadly shot at\n\nan enemy target,\n\nDealing massive damage."},
        {MARK, "Mark Card", "Resources\\Cards\\Mark.png", 16, 2, 5, 2048, 0.0f, 0, 0.0f, {1}, {1, 32}, {},
         "Mark",
         "Chooses a target to be\n\nfocused. Focused target\n\nwould be prioritized first\n\nby attacking units.\n\nLast for 5 seconds."},
        {ENTRAP, "Entrap Card", "Resources\\Cards\\Entrap.png", 16, 2, 5, 8192, 0.0f, 0, 0.0f, {4}, {8}, {},
         "Entrap",
         "Fills tiles(3x3) with traps,\n\ncausing enemy movement\n\nand attack speed to be\n\nslowed by 80%.\n\nLast for 8 seconds."},
    }};
    return definitions;
}

template <class Predicate>
Predicate MakePredicate(const std::vector<std::uint8_t>& values)
{
    // Each byte is cast straight to the element type of the predicate's requirement list; an empty
    // list gives a predicate with no requirements.
    Predicate predicate;
    for (const std::uint8_t value : values)
        predicate.requirements.push_back(static_cast<typename decltype(predicate.requirements)::value_type>(value));
    return predicate;
}

KV::Entity CreatePrototype(KV::EntityManager& entities, const CardDefinition& definition)
{
    using namespace KV::COMPONENT;
    Renderer renderer(definition.texture, 1.0f, Renderer::DefaultVertexShader, Renderer::DefaultFragmentShader,
                      "Sprite", Renderer::Triangles, true);
    // A prototype is only ever copied, never drawn.
    renderer.enabled = false;

    // Components are added one by one to an empty entity; BaseCardComponent marks it as a
    // prototype.
    const KV::Entity entity = entities.CreateEntity();
    entities.AddComponent(entity, CARD_COMPONENT::LabelComponent(definition.label));
    entities.AddComponent(entity, Transform({kPrototypeX, kPrototypeY, 0.0f}, {0.0f, 0.0f, 0.0f},
                                            {kCardWidth, kCardHeight, 1.0f}));
    entities.AddComponent(entity, WorldTransform());
    entities.AddComponent(entity, LocalToWorld());
    entities.AddComponent(entity, renderer);
    // The box takes half of each card dimension, matching the Transform scale set above.
    entities.AddComponent(entity, AABB(kCardWidth / 2.0f, kCardHeight / 2.0f, {0.0f, 0.0f, 0.0f}));
    entities.AddComponent(entity, CARD_COMPONENT::BaseCardComponent());
    entities.AddComponent(entity, Engine::SystemData(definition.label, true));
    return entity;
}

} // namespace

std::int32_t NextCardId(std::int32_t& counter)
{
    // Post-increment: with the counter at 0, the first card gets id 0, and one DefineCards call
    // leaves the counter at 14.
    return counter++;
}

void DefineCards(std::int32_t& counter, KV::EntityManager& entities, CardMap& cards,
                 std::vector<CardEntityEntry>& entries)
{
    for (const CardDefinition& definition : Definitions()) {
        const std::int32_t id = NextCardId(counter);
        // The entry and prototype are created whether or not the map insert below succeeds.
        entries.push_back(CardEntityEntry{id, definition.label, CreatePrototype(entities, definition)});
        // Every card gets level 1. CardEffect takes duration, then amount, then multiplier, the
        // reverse of the table's column order.
        Card card(definition.kind, MakePredicate<PlayPredicate>(definition.play),
                  MakePredicate<TargetPredicate>(definition.target),
                  MakePredicate<AvailabilityPredicate>(definition.availability),
                  CardInfo(static_cast<CardCategory>(definition.category), 1, definition.cost, definition.name,
                           definition.description, definition.copyLimit, id),
                  CardEffect(static_cast<CardEffectBit>(definition.effect), definition.durationMs, definition.amount,
                             definition.multiplier));
        // An id already present keeps its older card.
        cards.emplace(id, std::move(card));
    }
}

} // namespace Engine::CardManager
