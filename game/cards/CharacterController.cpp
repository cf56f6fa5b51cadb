/*
 * Runs the player's cards through four piles: deck, hand, discard, and a stack of cards whose
 * effects are in play. Hovering a hand card marks the units it could affect. A first press selects
 * a hand card, later presses aim it with an arrow or terrain preview (the Rally card follows the
 * pointer instead), and the release gathers targets and a tile and calls PlayCard. PlayCard checks
 * requirements and energy, then dispatches by category and effect bit. An effect that takes hold
 * calls Commit, which spends energy and pushes the card on the stack. UpdateStack later undoes
 * timed buffs and moves expired cards to the discard pile.
 */
#include "game/cards/CharacterController.h"

#include "game/cards/AddFeedBack.h"
#include "game/cards/AddHoverOver.h"
#include "game/cards/CardExecuted.h"
#include "game/cards/CardManager.h"
#include "game/cards/CardUsed.h"
#include "game/cards/EnergyBar.h"
#include "game/cards/EnergySystem.h"
#include "game/cards/LabelComponent.h"
#include "game/cards/RemoveFeedBack.h"
#include "game/cards/RemoveHoverOver.h"
#include "game/events/CamShake.h"
#include "game/events/ChangeScene.h"
#include "game/events/CutsceneEnd.h"
#include "game/events/CutsceneStart.h"
#include "game/events/GameScene.h"
#include "game/level/ShadowTerrainClear.h"
#include "game/level/ShadowTerrainCreate.h"
#include "game/menus/PauseMenuSystem.h"

#include "kv/app/Input.h"
#include "kv/audio/AudioEvents.h"
#include "kv/audio/AudioSystem.h"
#include "kv/board/AIData.h"
#include "kv/board/ActivateSpecialAction.h"
#include "kv/board/BoardSystem.h"
#include "kv/board/CharacterData.h"
#include "kv/board/CreateTerrain.h"
#include "kv/board/EffectsFollowEvent.h"
#include "kv/board/InflictStun.h"
#include "kv/board/Movement.h"
#include "kv/board/Stats.h"
#include "kv/board/UnitTypes.h"
#include "kv/combat/ShootFireball.h"
#include "kv/core/TimeSource.h"
#include "kv/ecs/EntityManager.h"
#include "kv/ecs/EventManager.h"
#include "kv/ecs/WorldCore.h"
#include "kv/gui/PickingEvents.h"
#include "kv/physics/AABB.h"
#include "kv/render/Camera.h"
#include "kv/render/CameraTags.h"
#include "kv/render/ScreenToWorld.h"
#include "kv/transform/Transform.h"
#include "kv/transform/WorldTransform.h"

#include <algorithm>
#include <cmath>
#include <deque>
#include <iostream>
#include <string>
#include <utility>

using namespace KV;
using namespace KV::COMPONENT;

namespace Editor::Card {

namespace {

// Unit fractions as the bytes CharacterData stores, so they can be compared directly.
constexpr std::uint8_t kAlly = ToByte(FractionType::Player);
constexpr std::uint8_t kEnemy = ToByte(FractionType::Enemy);
constexpr std::uint8_t kNobody = ToByte(FractionType::NoFraction);
constexpr std::uint64_t kLeftButton = 1;
// The stack's timers count nanoseconds of the time source.
constexpr double kTicksPerSecond = 1e9;

// Effect ids and placements sent with EffectsFollowEvent by FollowEffect.
constexpr std::uint8_t kBuffEffect = 0;
constexpr std::uint8_t kHealEffect = 5;
constexpr std::uint8_t kStunEffect = 12;
constexpr KMFLOAT3 kAttackOffset{15.0f, -30.0f, 0.01f};
constexpr KMFLOAT3 kBuffOffset{15.0f, -40.0f, 0.01f};
constexpr KMFLOAT3 kBuffScale{300.0f, 500.0f, 1.0f};
constexpr KMFLOAT3 kStunScale{400.0f, 400.0f, 1.0f};

constexpr std::uint8_t kStrikeAction = 2;
constexpr std::uint8_t kSnipeAction = 3;

// The same terrain kinds are used for the shadow preview while aiming and for the CreateTerrain
// that is published on play, so a preview shows the terrain the card will make.
constexpr std::int32_t kWallKind = 0;
constexpr std::int32_t kFlameKind = 1;
constexpr std::uint8_t kWallWeight = 200;
constexpr std::uint8_t kFlameWeight = 255;

// Some tile of the board is empty ground of the plain weight; never without a
// built board.
bool AnyEmptyTile(const BoardGraph& board)
{
    // Returns true at the first empty tile of weight 1; a board with no nodes gives false.
    for (const auto& [tile, node] : board.GetNodes())
        if (node.TerrainType == ToByte(TerrainType::Empty) && node.GridWeight == 1)
            return true;
    return false;
}

} // namespace

// --- creation and steps ----------------------------------------------------

void CharacterController::OnCreate(std::uint32_t)
{
    // Cleared first so that a repeated OnCreate does not append duplicates; the three queries are
    // later read as queries[Units], queries[Cards] and queries[Cameras].
    queries.clear();
    queries.push_back(EntityQuery{With<CharacterData>(), With<AIData>()});
    queries.push_back(EntityQuery{With<Transform>(), With<WorldTransform>(), With<AABB>(),
                                  With<Engine::CARD_COMPONENT::LabelComponent>()});
    // Editor cameras are excluded, so every camera lookup here sees only game cameras.
    queries.push_back(EntityQuery{With<Camera>(), With<WorldTransform>(), Without<TAG::EditorCamera>()});

    cardManager = world ? world->GetSystem<Engine::CardManager::CardManager>() : nullptr;
    // At creation, only the card values, deck and hand are set up; no hand entities are made until
    // DealHandEntities runs.
    if (cardManager) {
        cardManager->LoadCards();
        deck.AddStarterDeck(*cardManager);
        hand.DrawFrom(deck);
    }

    eventManager->Subscribe(this, &CharacterController::OnChangeScene);
    eventManager->Subscribe(this, &CharacterController::OnGameScene);
    eventManager->Subscribe(this, &CharacterController::OnEntityHoveredEvent);
    eventManager->Subscribe(this, &CharacterController::OnEntitiesPressEvent);
    eventManager->Subscribe(this, &CharacterController::OnEntitiesPressReleaseEvent);
    eventManager->Subscribe(this, &CharacterController::OnEntityHoverExitEvent);
    eventManager->Subscribe(this, &CharacterController::OnCutsceneEnd);
    eventManager->Subscribe(this, &CharacterController::OnCutsceneStart);

    boardSystem = world ? world->GetSystem<BoardSystem>() : nullptr;
    // Starts with no arrow lines.
    ClearArrow();
}

void CharacterController::OnDestroy()
{
    ResetCards();
}

void CharacterController::OnUpdate()
{
    // The camera list is refreshed before the pause check, so it stays current while paused.
    cameraList = queries[Cameras].GetEntities();
    if (IsPauseMenuOpen())
        return;
    // The stack timers read the time source, so time spent paused still counts toward a card's
    // duration once updates resume.
    UpdateStack();
    RefillDeckFromDiscard();
}

void CharacterController::RefillDeckFromDiscard()
{
    // The deck is refilled only when it is empty: every discarded card is moved over one at a
    // time, then the deck is shuffled.
    if (!deck.Empty())
        return;
    while (!discard.Empty())
        deck.PushBack(discard.Draw(), 1);
    deck.Shuffle();
}

// --- scenes -------------------------------------------------------------------

void CharacterController::OnChangeScene(::EVENT::ChangeScene*)
{
    ResetCards();
}

void CharacterController::OnGameScene(::EVENT::GameScene* event)
{
    ResetCards();
    // The tutorial scene gets the reset but no cards dealt here.
    if (event->scenePath == kTutorialScene)
        return;
    cardManager = world ? world->GetSystem<Engine::CardManager::CardManager>() : nullptr;
    if (!cardManager)
        return;
    // Clearing before LoadCards keeps a reload from adding a second set of prototypes and entries
    // under the same ids.
    cardManager->Clear();
    cardManager->LoadCards();
    DealLevel();
}

void CharacterController::DealLevel()
{
    if (!cardManager)
        return;
    deck.AddStarterDeck(*cardManager);
    hand.DrawFrom(deck);
    DealHandEntities();
    Deselect();
}

// Entities are removed before the manager forgets its entries, and the selection, hover and arrow
// are dropped after, since all of them referred to the removed cards.
void CharacterController::ResetCards()
{
    RefreshQueries();
    ClearPiles();
    // Everything with a LabelComponent and the other three components, which covers prototypes and
    // visible cards alike.
    const std::vector<Entity> cards = queries[Cards].GetEntities();
    for (const Entity card : cards)
        entityManager->RemoveEntity(card);
    if (cardManager)
        cardManager->Clear();
    FlushCommands();

    // Whatever was selected, hovered or drawn belonged to the cards just gone.
    ClearArrow();
    ForgetSelection();
    hoverCard = Card();
    cameraList.clear();
}

void CharacterController::ClearPiles()
{
    deck.Clear();
    hand.Clear();
    discard.Clear();
    stack.Clear();
}

void CharacterController::DealStarterDeck(bool shuffle)
{
    if (!cardManager)
        return;
    deck.AddStarterDeck(*cardManager);
    if (shuffle)
        deck.Shuffle();
}

void CharacterController::DealHandEntities()
{
    if (cardManager) {
        // Cards are spaced kHandPitch apart starting at minus half the hand's width: with 5 cards
        // the x values are -2.5, -1.5, -0.5, 0.5 and 1.5 pitches.
        const float n = static_cast<float>(hand.Size());
        float i = 0.0f;
        for (const Card& card : hand.cards) {
            cardManager->CreateCardEntity(card, n * -kHandPitch * 0.5f + i * kHandPitch, kHandY, 0.0f);
            i += 1.0f;
        }
    }
    // The board system is fetched again so a newly loaded board is used.
    boardSystem = world ? world->GetSystem<BoardSystem>() : nullptr;
}

void CharacterController::RefillHand()
{
    hand.DrawFrom(deck);
}

void CharacterController::PlayPressSound()
{
    mouse = GetMouseSnapshot();
    // Plays the sound only while the left button is held.
    if (!mouse.IsButtonDown(kLeftButton))
        return;
    if (AudioSystem* audio = world ? world->GetSystem<AudioSystem>() : nullptr)
        audio->PlaySFX("Hover");
}

void CharacterController::OnCutsceneEnd(CutsceneEnd*)
{
    cutsceneRunning = false;
}

void CharacterController::OnCutsceneStart(CutsceneStart*)
{
    cutsceneRunning = true;
}

// --- hover ----------------------------------------------------------------------

void CharacterController::OnEntityHoveredEvent(KV::EVENT::OnEntityHoveredEvent* event)
{
    if (!cardManager)
        return;
    Card card = cardManager->GetCardByEntity(event->entity);
    // Ignores entities that are not cards and cards of the kind already hovered; the check is by
    // kind, so moving between two cards of the same kind marks nothing new.
    if (card.kind == INVALID || card.kind == hoverCard.kind)
        return;
    CollectTargets(card);
    for (const Entity unit : card.targets)
        eventManager->Publish(EventManager::New<AddHoverOver>(unit));
    hoverCard = std::move(card);
}

void CharacterController::OnEntityHoverExitEvent(KV::EVENT::OnEntityHoverExitEvent* event)
{
    if (!cardManager)
        return;
    Card card = cardManager->GetCardByEntity(event->entity);
    // Only a card of the hovered kind ends the hover, and the units it unmarks are collected again
    // now, not the ones marked on entry.
    if (card.kind == INVALID || card.kind != hoverCard.kind)
        return;
    CollectTargets(card);
    for (const Entity unit : card.targets)
        eventManager->Publish(EventManager::New<RemoveHoverOver>(unit));
    hoverCard = Card();
}

void CharacterController::CollectTargets(Card& card)
{
    card.ClearTargets();
    // A copy: collecting refreshes the queries, which would move the list.
    const std::vector<TargetRequirement> requirements = card.targetPredicate.requirements;
    for (const TargetRequirement requirement : requirements) {
        // Ally and self requirements both collect every living ally; a card listing both collects
        // each ally twice, and any other requirement adds nothing.
        if (requirement == TREQ_ALLY_TARGET || requirement == TREQ_SELF_TARGET)
            CollectUnitsOfFraction(card, kAlly);
        else if (requirement == TREQ_ENEMY_TARGET)
            CollectUnitsOfFraction(card, kEnemy);
    }
}

void CharacterController::CollectUnitsOfFraction(Card& card, std::uint8_t fraction)
{
    RefreshQueries();
    const std::vector<Entity> units = queries[Units].GetEntities();
    for (const Entity unit : units) {
        // Units are filtered to living ones of the requested fraction that have both components.
        if (!entityManager->HasComponent<CharacterData>(unit) || !entityManager->HasComponent<AIData>(unit))
            continue;
        if (entityManager->GetComponent<CharacterData>(unit).FractionType != fraction)
            continue;
        if (entityManager->GetComponent<AIData>(unit).IsDead)
            continue;
        card.targets.push_back(unit);
    }
    FlushCommands();
}

// --- press and release ----------------------------------------------------

void CharacterController::OnEntitiesPressEvent(KV::EVENT::OnEntitiesPressEvent* event)
{
    if (!IsEnabled() || !cardManager)
        return;
    // A copy of the pressed entities, so the loops do not depend on the event's list.
    const std::vector<Entity> pressed = event->entities;

    // While nothing is selected, a press only selects: of several pressed hand cards, the last one
    // in the list ends up selected.
    if (!IsCardSelected()) {
        for (const Entity entity : pressed) {
            const Card card = cardManager->GetCardByEntity(entity);
            if (!hand.ContainsKind(card))
                continue;
            selectedCard = card;
            selectedEntity = entity;
            std::cout << "CardSelected :" << CardKindName(card.kind);
            std::cout.flush();
            // The Rally card's starting position is kept so that Deselect can move it back.
            if (card.kind == RALLY)
                rallyHome = entityManager->GetComponent<WorldTransform>(entity).position;
        }
        return;
    }

    RefreshQueries();
    if (selectedCard.kind == RALLY) {
        // The Rally card itself follows the pointer; no arrow.
        KMFLOAT2 point{};
        if (PointerInWorld(point) && entityManager->HasComponent<Transform>(selectedEntity)) {
            // PointerInWorld returned true only when this camera query had an entity, so front()
            // has an element.
            const KMFLOAT3 cameraAt = entityManager->GetComponent<Transform>(queries[Cameras].GetEntities().front()).position;
            Transform transform = entityManager->GetComponent<Transform>(selectedEntity);
            // The card is placed at the pointer's world point minus the camera's position.
            transform.position.x = point.x - cameraAt.x;
            transform.position.y = point.y - cameraAt.y;
            entityManager->SetComponent(selectedEntity, transform);
        }
    } else {
        for (const Entity entity : pressed) {
            const Card card = cardManager->GetCardByEntity(entity);
            // Only presses on a card of the selected kind redraw the arrow and the preview.
            if (card.kind != selectedCard.kind)
                continue;
            UpdateArrow();
            mouse = GetMouseSnapshot();
            // The camera list comes from the last OnUpdate; without a camera that has a Camera
            // component, no preview is drawn for this entity.
            if (cameraList.empty() || !entityManager->HasComponent<Camera>(cameraList.front()))
                continue;
            const KMFLOAT2 point = ScreenToWorld(entityManager->GetComponent<Camera>(cameraList.front()),
                                                 static_cast<float>(mouse.x), static_cast<float>(mouse.y));
            const TileIndex tile = TileUnder(point);
            // The old preview is cleared before a new one is asked for, so at most one shadow tile
            // shows.
            PublishShadowClear();
            if (card.effect.effectBit == EFFECT_FLAME_GROUNDS)
                eventManager->Publish(EventManager::New<ShadowTerrainCreate>(tile.first, tile.second, kFlameKind));
            else if (card.effect.effectBit == EFFECT_ROCK_WALL)
                eventManager->Publish(EventManager::New<ShadowTerrainCreate>(tile.first, tile.second, kWallKind));
        }
    }
    FlushCommands();
}

void CharacterController::OnEntitiesPressReleaseEvent(KV::EVENT::OnEntitiesPressReleaseEvent* event)
{
    // The arrow goes on every release, with or without a selection.
    ClearArrow();
    if (!IsCardSelected())
        return;
    selectedCard.ClearTargets();

    const std::vector<Entity> released = event->entities;
    for (const Entity entity : released) {
        // Targets are the living released units of a real fraction, in the order the release event
        // lists them.
        if (entityManager->HasComponent<CharacterData>(entity) && entityManager->HasComponent<AIData>(entity) &&
            entityManager->GetComponent<CharacterData>(entity).FractionType != kNobody &&
            !entityManager->GetComponent<AIData>(entity).IsDead)
            selectedCard.targets.push_back(entity);
        // A release on the energy bar cancels the play: targets, preview and selection are dropped
        // and nothing is spent.
        if (entityManager->HasComponent<EnergyBar>(entity)) {
            // Dropped back onto the bar: the player changed their mind.
            selectedCard.ClearTargets();
            PublishShadowClear();
            Deselect();
            return;
        }
    }

    // Lowest on the screen first; units on one line keep the pointer's order.
    std::vector<std::pair<float, Entity>> byHeight;
    for (const Entity unit : selectedCard.targets)
        byHeight.emplace_back(entityManager->GetComponent<Transform>(unit).position.y, unit);
    // Sorted by ascending y with a stable sort: units at y 40, -10 and 40 become -10, 40, 40, and
    // the two at 40 keep their order.
    std::stable_sort(byHeight.begin(), byHeight.end(),
                     [](const auto& a, const auto& b) { return a.first < b.first; });
    for (std::size_t i = 0; i < byHeight.size(); ++i)
        selectedCard.targets[i] = byHeight[i].second;

    RefreshQueries();
    KMFLOAT2 point{};
    // With no camera, the tile stays (-1, -1), which IsOnBoard rejects, so terrain cards are then
    // refused.
    TileIndex tile{-1, -1};
    if (PointerInWorld(point))
        tile = TileUnder(point);
    targetTile[0] = tile.first;
    targetTile[1] = tile.second;

    // The card gets its normal size back before the play, whatever the play's outcome.
    SetCardScale(selectedEntity, kCardWidth, kCardHeight);
    // PlayCard reads selectedCard and selectedEntity, so it must run before Deselect clears them.
    PlayCard();
    Deselect();
    PublishShadowClear();
    FlushCommands();
}

// --- playing ----------------------------------------------------------------

void CharacterController::PlayCard()
{
    // No play while paused or during a cutscene; the caller still deselects.
    if (IsPauseMenuOpen() || cutsceneRunning)
        return;
    Card card = selectedCard;
    if (!hand.ContainsKind(card))
        return;
    if (!CheckPlayRequirements(card) || !CheckTargetRequirements(card))
        return;
    EnergySystem* energy = world ? world->GetSystem<EnergySystem>() : nullptr;
    // A missing energy system refuses the play like too little energy does, with the refusal
    // sound.
    if (!energy || !energy->CanAfford(card.info.cost)) {
        PlaySound(kRefusalSound);
        return;
    }

    // Only Commit sets the flag, so an effect that returns early publishes nothing, spends no
    // energy and leaves the card in the hand.
    effectApplied = false;
    switch (card.info.category) {
    case BUFF:
        // Buff cards replace the released targets with every unit matching their target
        // requirements, so for most buffs where the card was dropped does not matter.
        CollectTargets(card);
        ApplyBuffCard(card);
        break;
    case CONTROL:
        ApplyControlCard(card);
        break;
    case MANIPULATION:
        ApplyManipulationCard(card);
        break;
    case WARRIOR_SKILL:
        ApplyWarriorSkillCard(card);
        break;
    case RANGER_SKILL:
        ApplyRangerSkillCard(card);
        break;
    default:
        break;
    }
    if (!effectApplied)
        return;
    eventManager->Publish(EventManager::New<CardExecuted>(selectedEntity, card));
    eventManager->Publish(EventManager::New<CardUsed>(selectedEntity));
    // FinishPlay is given the played entity, whose position is where the replacement card appears.
    FinishPlay(card, selectedEntity);
}

bool CharacterController::CheckPlayRequirements(const Card& card)
{
    RefreshQueries();
    const std::vector<Entity> units = queries[Units].GetEntities();
    const auto anyOfFraction = [&](std::uint8_t fraction) {
        return std::any_of(units.begin(), units.end(), [&](Entity unit) {
            return entityManager->IsAlive(unit) &&
                   entityManager->GetComponent<CharacterData>(unit).FractionType == fraction;
        });
    };
    // Every requirement must hold; a card with none passes, and requirements not handled below are
    // ignored.
    bool pass = true;
    for (const PlayRequirement requirement : card.playPredicate.requirements) {
        switch (requirement) {
        case PREQ_ALLY_TARGET_TO_PLAY:
            pass = pass && anyOfFraction(kAlly);
            break;
        case PREQ_ENEMY_TARGET_TO_PLAY:
            pass = pass && anyOfFraction(kEnemy);
            break;
        case PREQ_TARGET_TO_PLAY:
            // Any unit in the query counts, whatever its fraction, and dead units that are still
            // entities count too.
            pass = pass && !units.empty();
            break;
        case PREQ_EMPTY_TILE_TO_PLAY:
            // Without a board system the requirement fails.
            pass = pass && boardSystem && AnyEmptyTile(boardSystem->GetBoard());
            break;
        default:
            break;
        }
    }
    FlushCommands();
    return pass;
}

bool CharacterController::CheckTargetRequirements(const Card& card)
{
    RefreshQueries();
    const std::vector<Entity> units = queries[Units].GetEntities();
    const auto anyUnit = [&](auto&& test) {
        return std::any_of(units.begin(), units.end(), [&](Entity unit) {
            return entityManager->IsAlive(unit) && test(entityManager->GetComponent<CharacterData>(unit));
        });
    };
    bool pass = true;
    for (const TargetRequirement requirement : card.targetPredicate.requirements) {
        switch (requirement) {
        case TREQ_ALLY_TARGET:
            pass = pass && anyUnit([](const CharacterData& c) { return c.FractionType == kAlly; });
            break;
        case TREQ_ENEMY_TARGET:
            pass = pass && anyUnit([](const CharacterData& c) { return c.FractionType == kEnemy; });
            break;
        case TREQ_SELF_TARGET:
            pass = pass && !units.empty();
            break;
        case TREQ_EMPTY_TILE_TARGET:
            pass = pass && boardSystem && AnyEmptyTile(boardSystem->GetBoard());
            break;
        case TREQ_WARRIOR_TARGET:
            pass = pass && anyUnit([](const CharacterData& c) {
                return c.FractionType == kAlly && c.ClassType == ToByte(ClassType::Warrior);
            });
            break;
        case TREQ_RANGER_TARGET:
            pass = pass && anyUnit([](const CharacterData& c) {
                return c.FractionType == kAlly && c.ClassType == ToByte(ClassType::CrossbowMan);
            });
            break;
        default:
            break;
        }
    }
    FlushCommands();
    return pass;
}

void CharacterController::FinishPlay(const Card& card, Entity entity)
{
    // A card that is no longer in the hand ends the play without drawing or removing its entity.
    if (!hand.RemoveById(card))
        return;
    // A replacement is drawn only while the hand is below its maximum; a drawn card of category 0
    // is the default card, meaning nothing was drawn.
    if (hand.Size() < static_cast<std::size_t>(hand.maximum)) {
        const Card drawn = deck.Draw();
        if (drawn.info.category != 0) {
            hand.AddCard(drawn);
            const KMFLOAT3 at = entityManager->GetComponent<Transform>(entity).position;
            // The new card's entity starts at the played card's position.
            if (cardManager)
                cardManager->CreateCardEntity(drawn, at.x, at.y, at.z);
            std::cout << at.x << '\n' << at.y << '\n';
            std::cout.flush();
        }
    }
    // The played card's entity is removed through the command buffer, not at once.
    commands.RemoveEntity(entity);
    Deselect();
}

void CharacterController::Deselect()
{
    // A Rally card that was dragged goes back to where it was when it was selected.
    if (selectedCard.kind == RALLY) {
        RefreshQueries();
        if (entityManager->HasComponent<Transform>(selectedEntity)) {
            Transform transform = entityManager->GetComponent<Transform>(selectedEntity);
            transform.position.x = rallyHome.x;
            transform.position.y = rallyHome.y;
            entityManager->SetComponent(selectedEntity, transform);
        }
        FlushCommands();
    }
    // After a play, selectedEntity is already invalid here, so the second Deselect, from
    // OnEntitiesPressReleaseEvent, only clears state.
    if (selectedEntity != InvalidEntity) {
        RefreshQueries();
        SetCardScale(selectedEntity, kCardWidth, kCardHeight);
        FlushCommands();
    }
    ForgetSelection();
    // The hover's units are collected again and unmarked, so the next hover starts with none
    // marked.
    if (IsHoverActive()) {
        CollectTargets(hoverCard);
        for (const Entity unit : hoverCard.targets)
            eventManager->Publish(EventManager::New<RemoveHoverOver>(unit));
        hoverCard = Card();
    }
    // (-1, -1) is the no-tile value that IsOnBoard rejects.
    targetTile[0] = -1;
    targetTile[1] = -1;
    ClearArrow();
}

void CharacterController::ForgetSelection()
{
    rallyHome = {0.0f, 0.0f, 0.0f};
    selectedCard = Card();
    selectedEntity = InvalidEntity;
}

// --- effects ------------------------------------------------------------------

void CharacterController::ApplyBuffCard(Card card)
{
    // Effect bits that have no case here leave effectApplied false, so the play stops without a
    // cost.
    switch (card.effect.effectBit) {
    case EFFECT_ATTACK_UP:
        ApplyAttackUp(std::move(card));
        break;
    case EFFECT_DEFENSE_UP:
        ApplyDefenseUp(std::move(card));
        break;
    case EFFECT_HEAL:
        ApplyHeal(std::move(card));
        break;
    case EFFECT_SPEED_UP:
        ApplySpeedUp(std::move(card));
        break;
    case EFFECT_RALLY:
        ApplyRally(std::move(card));
        break;
    default:
        break;
    }
}

void CharacterController::ApplyControlCard(Card card)
{
    if (card.effect.effectBit == EFFECT_FIRE_BALL)
        ApplyFireBall(std::move(card));
    else if (card.effect.effectBit == EFFECT_HYPNOSIS)
        ApplyHypnosis(std::move(card));
}

void CharacterController::ApplyManipulationCard(Card card)
{
    if (card.effect.effectBit == EFFECT_ROCK_WALL)
        ApplyRockWall(std::move(card));
    else if (card.effect.effectBit == EFFECT_FLAME_GROUNDS)
        ApplyFlameGrounds(std::move(card));
}

void CharacterController::ApplyWarriorSkillCard(Card card)
{
    if (card.effect.effectBit == EFFECT_STRIKE)
        ApplyStrike(std::move(card));
    else if (card.effect.effectBit == EFFECT_TAUNT)
        ApplyTaunt(std::move(card));
}

void CharacterController::ApplyRangerSkillCard(Card card)
{
    // The Mark card carries the Snipe bit; Entrap applies nothing.
    if (card.effect.effectBit == EFFECT_SNIPE)
        ApplySnipe(std::move(card));
}

void CharacterController::Commit(Card& card)
{
    // Commit is the single point where a play counts: energy is spent here, after the effect, not
    // in PlayCard.
    effectApplied = true;
    if (EnergySystem* energy = world ? world->GetSystem<EnergySystem>() : nullptr)
        energy->SpendEnergy(card.info.cost);
    // A card of zero duration keeps startTick 0, so on the next UpdateStack its elapsed time is
    // the whole time-source reading and it expires at once.
    if (card.effect.durationMs != 0.0f) {
        card.effect.startTick = NowNanoseconds();
        card.effect.tickFrequency = static_cast<std::int64_t>(kTicksPerSecond);
    }
    // The stack keeps a copy with the targets, which UpdateStack and ExpireCard later use to undo
    // the effect.
    stack.Push(card);
}

void CharacterController::ApplyAttackUp(Card card)
{
    // The raise is undone at expiry by setting PhyAtt back to BasePhyAtt, not by subtracting, so
    // the first buff to expire also drops any raise still running.
    for (const Entity unit : card.targets) {
        if (!IsAliveWithStats(unit))
            continue;
        Stats stats = entityManager->GetComponent<Stats>(unit);
        stats.PhyAtt += static_cast<float>(card.effect.amount);
        eventManager->Publish(EventManager::New<AddFeedBack>(unit, kAttackIcon));
        FollowEffect(unit, kBuffEffect, kAttackOffset, kBuffScale);
        entityManager->SetComponent(unit, stats);
    }
    Commit(card);
}

void CharacterController::ApplyDefenseUp(Card card)
{
    // Only the icon and the effect are shown here; expiry sets Defence to BaseDefence.
    for (const Entity unit : card.targets) {
        eventManager->Publish(EventManager::New<AddFeedBack>(unit, kDefenceIcon));
        FollowEffect(unit, kBuffEffect, kBuffOffset, kBuffScale);
    }
    Commit(card);
}

void CharacterController::ApplyHeal(Card card)
{
    bool allyFound = false;
    // Uses the released targets, not the collected ones, so only allies the card was dropped on
    // are healed.
    const std::vector<Entity> targets = selectedCard.targets;
    for (const Entity unit : targets) {
        if (!entityManager->HasComponent<CharacterData>(unit) ||
            entityManager->GetComponent<CharacterData>(unit).FractionType != kAlly)
            continue;
        if (IsAliveWithStats(unit)) {
            PlaySound("HealBuff");
            Stats stats = entityManager->GetComponent<Stats>(unit);
            // Health is raised by the amount and held within 0 to the base: 40 health plus 30 with
            // a base of 60 gives 60.
            stats.CurrentHealth = std::clamp(stats.CurrentHealth + static_cast<float>(card.effect.amount), 0.0f,
                                             std::max(stats.BaseHealth, 0.0f));
            FollowEffect(unit, kHealEffect, kBuffOffset, kBuffScale);
            entityManager->SetComponent(unit, stats);
        }
        // Set for any ally target, living or not, so dropping the card on a dead ally still
        // commits it.
        allyFound = true;
    }
    if (allyFound)
        Commit(card);
}

void CharacterController::ApplySpeedUp(Card card)
{
    // Only units with Movement get the icon and effect; the speed itself is not changed here, and
    // expiry sets Speed to Base_speed.
    for (const Entity unit : card.targets) {
        if (!entityManager->HasComponent<Movement>(unit))
            continue;
        eventManager->Publish(EventManager::New<AddFeedBack>(unit, kSpeedIcon));
        FollowEffect(unit, kBuffEffect, kBuffOffset, kBuffScale);
    }
    Commit(card);
}

void CharacterController::ApplyRally(Card card)
{
    for (const Entity unit : card.targets) {
        if (!IsAliveWithStats(unit))
            continue;
        PlaySound("Rally");
        Stats stats = entityManager->GetComponent<Stats>(unit);
        stats.PhyAtt += static_cast<float>(card.effect.amount);
        stats.Defence += static_cast<float>(card.effect.amount);
        eventManager->Publish(EventManager::New<AddFeedBack>(unit, kDefenceIcon));
        eventManager->Publish(EventManager::New<AddFeedBack>(unit, kAttackIcon));
        FollowEffect(unit, kBuffEffect, kAttackOffset, kBuffScale);
        entityManager->SetComponent(unit, stats);
    }
    Commit(card);
}

void CharacterController::ApplyFireBall(Card card)
{
    // The lowest enemy on the screen among the released targets, because of the sort on release.
    const Entity target = FirstLivingEnemy(selectedCard.targets);
    if (target == InvalidEntity)
        return;
    PlaySound("FireBall-converted");
    PlaySound("FB_down");
    eventManager->Publish(EventManager::New<KV::EVENT::ShootFireball>(
        entityManager->GetComponent<Transform>(target).position, 1.0f, card.effect.amount, target, 1000.0f,
        -1000.0f));
    eventManager->Publish(EventManager::New<CamShake>(0.8f, 10.0f));
    Commit(card);
}

void CharacterController::ApplyHypnosis(Card card)
{
    const Entity target = FirstLivingEnemy(selectedCard.targets);
    if (target == InvalidEntity)
        return;
    PlaySound("Hypnosis");
    // The duration in milliseconds is sent in seconds: 3000 ms becomes 3.
    eventManager->Publish(EventManager::New<KV::EVENT::InflictStun>(target, card.effect.durationMs / 1000.0f));
    FollowEffect(target, kStunEffect, kBuffOffset, kStunScale);
    Commit(card);
}

void CharacterController::ApplyStrike(Card card)
{
    RefreshQueries();
    const Entity target = FirstLivingEnemy(selectedCard.targets);
    if (target != InvalidEntity) {
        // The action is identified by kStrikeAction and the target by its raw entity value.
        eventManager->Publish(EventManager::New<KV::EVENT::ActivateSpecialAction>(kStrikeAction, target.Value()));
        Commit(card);
    }
    FlushCommands();
}

void CharacterController::ApplySnipe(Card card)
{
    const Entity target = FirstLivingEnemy(selectedCard.targets);
    if (target == InvalidEntity)
        return;
    eventManager->Publish(EventManager::New<KV::EVENT::ActivateSpecialAction>(kSnipeAction, target.Value()));
    Commit(card);
}

// Plays only a sound and never calls Commit, so PlayCard stops: no events, no energy spent, and
// the card stays in the hand.
void CharacterController::ApplyTaunt(Card)
{
    PlaySound("Warrior Taunt");
}

void CharacterController::ApplyRockWall(Card card)
{
    RefreshQueries();
    const std::int32_t column = targetTile[0];
    const std::int32_t row = targetTile[1];
    // The tile comes from the release; an off-board tile, including (-1, -1), is refused with a
    // message and the refusal sound.
    if (!IsOnBoard(column, row)) {
        std::cout << "Out of Bound\n\n\n";
        std::cout.flush();
        PlayRefusal();
    } else if (boardSystem->GetBoard().FindTile(column, row)->FractionType < kNobody) {
        std::cout << "Already has something on it\n\n\n";
        std::cout.flush();
        PlayRefusal();
    } else {
        PlaySound("StoneWall Sound");
        eventManager->Publish(EventManager::New<KV::EVENT::CreateTerrain>(kWallKind, kWallWeight, column, row));
        eventManager->Publish(EventManager::New<CamShake>(1.0f, 2.0f));
        Commit(card);
    }
    FlushCommands();
}

void CharacterController::ApplyFlameGrounds(Card card)
{
    RefreshQueries();
    const std::int32_t column = targetTile[0];
    const std::int32_t row = targetTile[1];
    if (!IsOnBoard(column, row)) {
        std::cout << "Out of Bound\n\n\n";
        std::cout.flush();
        PlayRefusal();
    } else {
        PlaySound("FlameGrounds");
        eventManager->Publish(EventManager::New<KV::EVENT::CreateTerrain>(kFlameKind, kFlameWeight, column, row));
        eventManager->Publish(EventManager::New<CamShake>(1.0f, 2.0f));
        Commit(card);
    }
    FlushCommands();
}

// --- cards in play --------------------------------------------------------------

void CharacterController::UpdateStack()
{
    // The walk goes over the cards present when it starts; each card leaving
    // play takes the front-most equal card off the stack, which is the oldest
    // of its kind and so the first of them to run out.
    const std::deque<Card> inPlay = stack.cards;
    // The loop runs over a copy of the stack, so removing cards below does not disturb it; each
    // card is a copy whose timer fields are filled in for this check.
    for (Card card : inPlay) {
        card.effect.currentTick = NowNanoseconds();
        card.effect.tickFrequency = static_cast<std::int64_t>(kTicksPerSecond);
        // Elapsed milliseconds from nanosecond ticks: a start of 1e9 and a current reading of
        // 3.5e9 give 2500 ms, which expires a card of 2000 ms.
        card.effect.elapsedMs = static_cast<double>(card.effect.currentTick - card.effect.startTick) * 1000.0 /
                                static_cast<double>(card.effect.tickFrequency);
        // A card whose elapsed time equals its duration stays one more update.
        if (!(card.effect.elapsedMs > static_cast<double>(card.effect.durationMs)))
            continue;

        // Only these three buffs have an icon taken down here; Rally's are removed inside
        // ExpireCard.
        const char* icon = card.effect.effectBit == EFFECT_ATTACK_UP    ? kAttackIcon
                           : card.effect.effectBit == EFFECT_DEFENSE_UP ? kDefenceIcon
                           : card.effect.effectBit == EFFECT_SPEED_UP   ? kSpeedIcon
                                                                        : nullptr;
        if (icon)
            for (const Entity unit : card.targets)
                eventManager->Publish(EventManager::New<RemoveFeedBack>(unit, icon));
        ExpireCard(card);
        stack.Remove(card);
        // Expired cards go to the discard pile, from which RefillDeckFromDiscard rebuilds the
        // deck.
        discard.PushBack(card, 1);
    }
}

// Skips targets that died or lack the component; each remaining one has its values reset, the
// listed icons removed and the buff effect shown again.
template <class Component, class Reset>
void CharacterController::ExpireBuff(const std::vector<Entity>& targets, Reset reset,
                                     std::initializer_list<const char*> icons)
{
    for (const Entity unit : targets) {
        if (!IsAliveWithStats(unit) || !entityManager->HasComponent<Component>(unit))
            continue;
        Component values = entityManager->GetComponent<Component>(unit);
        reset(values);
        for (const char* icon : icons)
            eventManager->Publish(EventManager::New<RemoveFeedBack>(unit, icon));
        FollowEffect(unit, kBuffEffect, kBuffOffset, kBuffScale);
        entityManager->SetComponent(unit, values);
    }
}

void CharacterController::ExpireCard(Card card)
{
    switch (card.effect.effectBit) {
    case EFFECT_ATTACK_UP:
        // The attack, defence and speed expiries pass no icons, since UpdateStack has removed
        // those already.
        ExpireBuff<Stats>(card.targets, [](Stats& stats) { stats.PhyAtt = stats.BasePhyAtt; });
        break;
    case EFFECT_DEFENSE_UP:
        ExpireBuff<Stats>(card.targets, [](Stats& stats) { stats.Defence = stats.BaseDefence; });
        break;
    case EFFECT_SPEED_UP:
        ExpireBuff<Movement>(card.targets, [](Movement& movement) { movement.Speed = movement.Base_speed; });
        break;
    case EFFECT_RALLY:
        // Its icons are not taken down with the other buffs' in UpdateStack.
        ExpireBuff<Stats>(
            card.targets,
            [](Stats& stats) {
                stats.PhyAtt = stats.BasePhyAtt;
                stats.Defence = stats.BaseDefence;
            },
            {kDefenceIcon, kAttackIcon});
        break;
    default:
        break;
    }
}

// --- the arrow ------------------------------------------------------------------

void CharacterController::UpdateArrow()
{
    // The arrow is rebuilt from scratch on every aiming press, so only one line exists at a time.
    ClearArrow();
    // Nothing is hidden while a card is aimed.
    RefreshQueries();
    // The card's scale is set to the aimed size even when the pointer cannot be resolved.
    const KMFLOAT3 c = entityManager->GetComponent<WorldTransform>(selectedEntity).position;
    SetCardScale(selectedEntity, kAimedWidth, kAimedHeight);

    KMFLOAT2 pointer{};
    if (!PointerInWorld(pointer)) {
        FlushCommands();
        return;
    }
    const float f = pointer.x;
    const float g = pointer.y;

    // The curve bulges with the pointer's distance: a card at (0, -400) and a pointer at (200,
    // 100) give l = 2, a rise to y -25, control points (-60, -25) and (-48, 100), an end at (152,
    // 100), and about 16.8 steps of 32 units along the straight distance.
    const float l = 0.01f * std::fabs(c.x - f);
    const float rise = c.y + 0.75f * std::fabs(c.y - g);
    const bool right = f > c.x;
    const KMFLOAT3 first{right ? c.x - 30.0f * l : c.x + 30.0f * l, rise, c.z};
    const KMFLOAT3 second{right ? f - 48.0f - 100.0f * l : f + 48.0f + 100.0f * l, g, 0.0f};
    const KMFLOAT3 end{right ? f - 48.0f : f + 48.0f, g, 0.0f};
    const float headAngle = right ? 90.0f : -90.0f;
    const float steps = std::sqrt((c.x - f) * (c.x - f) + (c.y - g) * (c.y - g) + c.z * c.z) / 32.0f;

    arrowLines.emplace_back(c, end, std::vector<KMFLOAT3>{first, second}, kDotTexture, kHeadTexture,
                            KMFLOAT2{32.0f, 32.0f}, steps, headAngle, entityManager);
    FlushCommands();
}

void CharacterController::ClearArrow()
{
    // Each line is cleared before the list drops it, so the sprites it made are taken down.
    for (CurveSpriteLine& line : arrowLines)
        line.Clear();
    arrowLines.clear();
}

// --- helpers --------------------------------------------------------------------

void CharacterController::FollowEffect(Entity unit, std::uint8_t effectId, const KMFLOAT3& offset,
                                       const KMFLOAT3& scale)
{
    // The effect follows the unit from its current position and uses the unit's facing.
    const CharacterData character = entityManager->GetComponent<CharacterData>(unit);
    const Transform transform = entityManager->GetComponent<Transform>(unit);
    eventManager->Publish(EventManager::New<KV::EVENT::EffectsFollowEvent>(
        effectId, character.Direction, transform.position, 1.0f, offset, scale, KMFLOAT3{0.0f, 0.0f, 0.0f}, unit));
}

void CharacterController::PlaySound(const char* name)
{
    // Sound names go out by event; PlayRefusal instead calls the audio system directly.
    eventManager->Publish(EventManager::New<KV::EVENT::SFXPlayEvent>(std::string(name), InvalidEntity));
}

void CharacterController::PlayRefusal()
{
    if (AudioSystem* audio = world ? world->GetSystem<AudioSystem>() : nullptr)
        audio->PlaySFX(kRefusalSound);
}

Entity CharacterController::FirstLivingEnemy(const std::vector<Entity>& targets) const
{
    // Returns the first living enemy with Stats in list order, or the null entity.
    for (const Entity unit : targets)
        if (entityManager->HasComponent<CharacterData>(unit) &&
            entityManager->GetComponent<CharacterData>(unit).FractionType == kEnemy && IsAliveWithStats(unit))
            return unit;
    return InvalidEntity;
}

bool CharacterController::IsAliveWithStats(Entity entity) const
{
    return entityManager->IsAlive(entity) && entityManager->HasComponent<Stats>(entity);
}

bool CharacterController::IsPauseMenuOpen() const
{
    const PauseMenuSystem* pause = world ? world->GetSystem<PauseMenuSystem>() : nullptr;
    return pause && pause->menuOpen;
}

bool CharacterController::PointerInWorld(KMFLOAT2& point)
{
    // Only the first game camera converts the pointer; without one the point is left unchanged and
    // false is returned.
    const std::vector<Entity>& cameras = queries[Cameras].GetEntities();
    if (cameras.empty())
        return false;
    mouse = GetMouseSnapshot();
    point = ScreenToWorld(entityManager->GetComponent<Camera>(cameras.front()), static_cast<float>(mouse.x),
                          static_cast<float>(mouse.y));
    return true;
}

TileIndex CharacterController::TileUnder(const KMFLOAT2& point) const
{
    // Without a board system or a built board the result is (-1, -1), the no-tile value.
    if (!boardSystem || !boardSystem->GetBoard().IsBuilt())
        return {-1, -1};
    return boardSystem->GetBoard().WorldToTile(point.x, point.y);
}

bool CharacterController::IsOnBoard(std::int32_t column, std::int32_t row) const
{
    // A tile counts as on the board only if the board can find it.
    return boardSystem && boardSystem->GetBoard().FindTile(column, row) != nullptr;
}

void CharacterController::SetCardScale(Entity entity, float width, float height)
{
    // Entities without a Transform, including the null entity, are left alone.
    if (!entityManager->HasComponent<Transform>(entity))
        return;
    Transform transform = entityManager->GetComponent<Transform>(entity);
    transform.scale.x = width;
    transform.scale.y = height;
    entityManager->SetComponent(entity, transform);
}

void CharacterController::PublishShadowClear()
{
    eventManager->Publish(EventManager::New<ShadowTerrainClear>());
}

} // namespace Editor::Card
