// How the player plays cards. The controller owns a level's four piles (deck,
// hand, stack, discard) and deals the hand when a level starts. It follows the
// picking events: a pressed hand card becomes the selected card; while the
// button is held it draws the target arrow from the card to the pointer (and,
// for the terrain cards, asks for the terrain preview); the release gathers the
// units under the pointer and the tile under it, tests the card's requirements
// and its cost and carries out its effect. A card whose effect took place is
// paid, goes to the stack, is announced (CardExecuted, CardUsed), loses its
// entity and one card is drawn. Every step, cards in play whose time has run
// out (real time, pauses included) are undone and discarded, and an empty deck
// takes the shuffled discard pile. The tool tips' hover events highlight the
// units a card could reach.
#pragma once

#include "game/cards/Card.h"
#include "game/cards/DeckPile.h"
#include "game/cards/DiscardPile.h"
#include "game/cards/HandPile.h"
#include "game/cards/StackPile.h"

#include "kv/board/BoardGraph.h"
#include "kv/core/Math.h"
#include "kv/core/MouseState.h"
#include "kv/ecs/ComponentSystem.h"
#include "kv/ecs/Entity.h"
#include "kv/render/CurveSpriteLine.h"

#include <cstdint>
#include <initializer_list>
#include <vector>

namespace EVENT {
struct ChangeScene;
struct GameScene;
} // namespace EVENT
namespace KV {
class BoardSystem;
namespace EVENT {
struct OnEntitiesPressEvent;
struct OnEntitiesPressReleaseEvent;
struct OnEntityHoveredEvent;
struct OnEntityHoverExitEvent;
} // namespace EVENT
} // namespace KV
namespace Engine::CardManager {
class CardManager;
}
struct CutsceneEnd;
struct CutsceneStart;

namespace Editor::Card {

class CharacterController : public KV::ComponentSystem
{
public:
    // A card's normal size, and its size while it is aimed.
    static constexpr float kCardWidth = 130.2f;
    static constexpr float kCardHeight = 182.7f;
    static constexpr float kAimedWidth = 162.75f;
    static constexpr float kAimedHeight = 228.375f;
    // Hand cards are dealt in a row of this pitch at this height.
    static constexpr float kHandPitch = 155.2f;
    static constexpr float kHandY = -517.7f;

    static constexpr const char* kAttackIcon = "Resources\\Textures\\FeedbackIcon\\AtkUpIcon.dds";
    static constexpr const char* kDefenceIcon = "Resources\\Textures\\FeedbackIcon\\DefUpIcon.dds";
    static constexpr const char* kSpeedIcon = "Resources\\Textures\\FeedbackIcon\\SpdUpIcon.dds";
    static constexpr const char* kDotTexture = "Resources\\Textures\\CardSelector.png";
    static constexpr const char* kHeadTexture = "Resources\\Textures\\CardSelectorArrow.png";
    static constexpr const char* kRefusalSound = "NotEnoughEnergy-converted";
    static constexpr const char* kTutorialScene = "Resources\\Scenes\\Tutorial.scene";

    ~CharacterController() override = default;

    // Builds the unit, card and camera queries, fills the card database, puts
    // the starter deck and a hand of five into the piles (no entities yet) and
    // subscribes the handlers.
    void OnCreate(std::uint32_t capacity) override;
    void OnDestroy() override;
    void OnUpdate() override;

    // --- event handlers, in subscription order
    void OnChangeScene(::EVENT::ChangeScene* event);
    void OnGameScene(::EVENT::GameScene* event);
    void OnEntityHoveredEvent(KV::EVENT::OnEntityHoveredEvent* event);
    void OnEntitiesPressEvent(KV::EVENT::OnEntitiesPressEvent* event);
    void OnEntitiesPressReleaseEvent(KV::EVENT::OnEntitiesPressReleaseEvent* event);
    void OnEntityHoverExitEvent(KV::EVENT::OnEntityHoverExitEvent* event);
    void OnCutsceneEnd(CutsceneEnd* event);
    void OnCutsceneStart(CutsceneStart* event);

    // --- operations the tutorial calls
    // Empties the piles, removes every card entity (prototypes included),
    // empties the card database and forgets the selection, the hover, the
    // arrow and the cameras.
    void ResetCards();
    // A card entity for every hand card, in a row at the bottom of the screen.
    void DealHandEntities();
    // Draws from the deck's front until the hand holds five or the deck is empty.
    void RefillHand();

    // --- operations nothing in the game calls
    void ClearPiles();
    void DealStarterDeck(bool shuffle);
    // The starter deck, a hand of five and its entities, no selection.
    void DealLevel();
    // An empty deck takes every discarded card and is shuffled.
    void RefillDeckFromDiscard();
    // "Hover" when the left button is down.
    void PlayPressSound();

    // --- the play of the selected card
    void PlayCard();
    bool CheckPlayRequirements(const Card& card);
    bool CheckTargetRequirements(const Card& card);
    // Fills the card's targets with the units its target requirements name.
    void CollectTargets(Card& card);
    void CollectUnitsOfFraction(Card& card, std::uint8_t fraction);
    void FinishPlay(const Card& card, KV::Entity entity);
    void Deselect();

    // --- the effects, by category and then by effect bit
    void ApplyBuffCard(Card card);
    void ApplyControlCard(Card card);
    void ApplyManipulationCard(Card card);
    void ApplyWarriorSkillCard(Card card);
    void ApplyRangerSkillCard(Card card);
    void ApplyAttackUp(Card card);
    void ApplyDefenseUp(Card card);
    void ApplyHeal(Card card);
    void ApplySpeedUp(Card card);
    void ApplyRockWall(Card card);
    void ApplyFlameGrounds(Card card);
    void ApplyFireBall(Card card);
    void ApplyRally(Card card);
    void ApplyHypnosis(Card card);
    void ApplyStrike(Card card);
    void ApplyTaunt(Card card);
    void ApplySnipe(Card card);

    // --- cards in play
    // Cards whose time is up leave play: undone, then discarded.
    void UpdateStack();
    void ExpireCard(Card card);

    // --- the target arrow
    // Rebuilds the arrow from the selected card to the pointer.
    void UpdateArrow();
    void ClearArrow();

    // --- state, read by the tutorial and by tests
    bool IsCardSelected() const { return selectedCard.kind != INVALID; }
    bool IsHoverActive() const { return hoverCard.kind != INVALID; }
    const Card& GetSelectedCard() const { return selectedCard; }
    KV::Entity GetSelectedEntity() const { return selectedEntity; }
    const Card& GetHoverCard() const { return hoverCard; }
    KV::TileIndex GetTargetTile() const { return {targetTile[0], targetTile[1]}; }
    bool IsCutsceneRunning() const { return cutsceneRunning; }
    const std::vector<KV::CurveSpriteLine>& GetArrowLines() const { return arrowLines; }
    const std::vector<KV::Entity>& GetCameraList() const { return cameraList; }

    DeckPile deck{15, 20};
    HandPile hand{5, 5};
    DiscardPile discard;
    StackPile stack;

private:
    enum Query : std::size_t { Units, Cards, Cameras };

    // The common end of every effect that takes place: pay, start the timer,
    // put the card on the stack.
    void Commit(Card& card);
    // The effect sprite that follows a unit for a second.
    void FollowEffect(KV::Entity unit, std::uint8_t effectId, const KV::KMFLOAT3& offset, const KV::KMFLOAT3& scale);
    // Undoes a buff on its living targets that still carry the buffed component:
    // `reset` puts the base values back, `icons` are the feedback icons it takes down.
    template <class Component, class Reset>
    void ExpireBuff(const std::vector<KV::Entity>& targets, Reset reset, std::initializer_list<const char*> icons = {});
    void PlaySound(const char* name);
    // Plays the refusal sound at once, without an event.
    void PlayRefusal();
    // The first unit of the list that is an enemy, alive and has Stats.
    KV::Entity FirstLivingEnemy(const std::vector<KV::Entity>& targets) const;
    bool IsAliveWithStats(KV::Entity entity) const;
    bool IsPauseMenuOpen() const;
    // The world point under the mouse through the first camera of the camera
    // query; false without a camera.
    bool PointerInWorld(KV::KMFLOAT2& point);
    // (-1, -1) off the board or without one.
    KV::TileIndex TileUnder(const KV::KMFLOAT2& point) const;
    // The tile lies on a built board.
    bool IsOnBoard(std::int32_t column, std::int32_t row) const;
    void SetCardScale(KV::Entity entity, float width, float height);
    void ForgetSelection();
    void PublishShadowClear();

    KV::BoardSystem* boardSystem = nullptr;
    KV::MouseState mouse;
    Engine::CardManager::CardManager* cardManager = nullptr;
    bool cutsceneRunning = false;
    KV::Entity selectedEntity = KV::InvalidEntity;
    bool effectApplied = false;
    Card selectedCard;
    std::int32_t targetTile[2] = {0, 0};
    std::vector<KV::CurveSpriteLine> arrowLines;
    KV::KMFLOAT3 rallyHome{0.0f, 0.0f, 0.0f};
    Card hoverCard;
    // The camera query's entities at the start of the last update.
    std::vector<KV::Entity> cameraList;
};

} // namespace Editor::Card
