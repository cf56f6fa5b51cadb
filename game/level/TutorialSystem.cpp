/*
 * Scripts the tutorial scene as a numbered step counter that moves forward from three sources:
 * checks made each update (UpdateStep), the closing of a page (DismissStep), and game events such
 * as the title bars ending, info boxes and tool tips closing, and cards being used. Entering the
 * scene builds hidden text, box and hint entities, caches the game systems, and turns the board
 * and card controller off; leaving turns them back on. While a page is up the tactical pause holds
 * the game, and only the page guard and the closing click are checked.
 */
#include "game/level/TutorialSystem.h"

#include "game/cards/CardDockSystem.h"
#include "game/cards/CardKind.h"
#include "game/cards/CardManager.h"
#include "game/cards/CardPulseSystem.h"
#include "game/cards/CardUsedDestruct.h"
#include "game/cards/CharacterController.h"
#include "game/cards/EnergySystem.h"
#include "game/cards/InfoBoxCloseEvent.h"
#include "game/cards/InfoBoxOutEvent.h"
#include "game/cards/Pulse.h"
#include "game/cards/ToolTipOutEvent.h"
#include "game/events/BlackBarEnd.h"
#include "game/events/ChangeScene.h"
#include "game/level/SpawnerSystem.h"
#include "game/menus/PauseMenuSystem.h"

#include "kv/app/Input.h"
#include "kv/board/AIData.h"
#include "kv/board/BoardSystem.h"
#include "kv/board/CharacterData.h"
#include "kv/board/Stats.h"
#include "kv/core/BoundedCopy.h"
#include "kv/core/GameClock.h"
#include "kv/ecs/Disabled.h"
#include "kv/ecs/EntityManager.h"
#include "kv/ecs/EventManager.h"
#include "kv/ecs/WorldCore.h"
#include "kv/render/DrawDepth.h"
#include "kv/render/Renderer.h"
#include "kv/text/Font.h"
#include "kv/transform/LocalToWorld.h"
#include "kv/transform/Transform.h"
#include "kv/transform/WorldTransform.h"

#include <cmath>
#include <utility>
#include <vector>

using namespace KV;
using namespace KV::COMPONENT;
using namespace Editor::Card;

namespace {

constexpr std::uint64_t kLeftButton = 1;
constexpr std::uint8_t kPlayer = 0;
constexpr std::uint8_t kEnemy = 1;
constexpr std::uint8_t kWarrior = 0;
constexpr std::uint8_t kCrossbowMan = 2;
// Below this the game counts as paused and the drag hint stands still.
constexpr double kRunningScale = 1.1920929e-7;

} // namespace

TutorialSystem::~TutorialSystem() = default;

void TutorialSystem::OnCreate(std::uint32_t)
{
    arrow.SetEntityManager(entityManager);
    eventManager->Subscribe(this, &TutorialSystem::OnCardUsedDestruct);
    eventManager->Subscribe(this, &TutorialSystem::OnBlackBarEnd);
    eventManager->Subscribe(this, &TutorialSystem::OnChangeScene);
    eventManager->Subscribe(this, &TutorialSystem::OnInfoBoxCloseEvent);
    eventManager->Subscribe(this, &TutorialSystem::OnInfoBoxOutEvent);
    eventManager->Subscribe(this, &TutorialSystem::OnToolTipOutEvent);
}

void TutorialSystem::OnChangeScene(::EVENT::ChangeScene* event)
{
    // The handler runs after the scene manager's: the new scene is loaded.
    if (event->scenePath == kTutorialScene)
        Enter();
    else
        Leave();
}

void TutorialSystem::Enter()
{
    // A page still up from an earlier entry went with its scene; its pause goes too.
    if (shown)
        SetTacticalPause(false);
    shown = false;
    timer = 0.0f;
    // Step 1 makes the first UpdateStep build the starting deck.
    step = 1;
    // All three entities start hidden; the text has no words until ShowPopUp fills it, and the
    // hint gets its texture and size from LayHint.
    textEntity = entityManager->CreateEntity(
        Transform({kTextX, kTextY, DrawDepth::TutorialPage + 0.001f}, {0.0f, 0.0f, 0.0f}, {0.5f, 0.5f, 0.5f}), WorldTransform(), LocalToWorld(),
        Font(kTextFont, "", KMFLOAT4{0.0f, 0.0f, 0.0f, 1.0f}), TAG::Disabled{});
    popUpEntity = entityManager->CreateEntity(
        Transform({0.0f, 0.0f, DrawDepth::TutorialPage}, {0.0f, 0.0f, 0.0f}, {kBoxWidth, kBoxHeight, 0.05f}),
        Renderer(kPopUpTexture, 0.95f, Renderer::DefaultVertexShader, Renderer::DefaultFragmentShader, "Sprite",
                 Renderer::Triangles, true),
        TAG::Disabled{});
    hintEntity = entityManager->CreateEntity(
        Transform({0.0f, 0.0f, 0.0f}, {0.0f, 0.0f, 0.0f}, {1.0f, 1.0f, 0.05f}),
        Renderer("", 1.0f, Renderer::DefaultVertexShader, Renderer::DefaultFragmentShader, "Sprite",
                 Renderer::Triangles, true),
        TAG::Disabled{});

    pauseMenu = world->GetSystem<PauseMenuSystem>();
    board = world->GetSystem<BoardSystem>();
    energy = world->GetSystem<EnergySystem>();
    controller = world->GetSystem<CharacterController>();
    cardDock = world->GetSystem<CardDockSystem>();
    cardManager = world->GetSystem<Engine::CardManager::CardManager>();
    cardPulse = world->GetSystem<CardPulseSystem>();
    spawner = world->GetSystem<SpawnerSystem>();
    // The controller stays off until the drag page of step 10 is closed, and the board until a
    // card is used at step 11.
    if (board != nullptr)
        board->Disable();
    if (controller != nullptr)
        controller->Disable();
}

void TutorialSystem::Leave()
{
    if (shown) {
        // Leaving with a page up (the pause menu's world map): the next scene
        // must not stay held by the tutorial's pause.
        if (auto* pause = world->GetSystem<PauseMenuSystem>())
            pause->tacticalPause = false;
        shown = false;
    }
    step = 0;
    timer = 0.0f;
    // The scene change has already cleared the world with these.
    textEntity = popUpEntity = hintEntity = Entity{};
    pauseMenu = nullptr;
    cardDock = nullptr;
    cardManager = nullptr;
    // Looked up afresh rather than through the caches, so the systems are turned back on even when
    // no entry filled them.
    if (auto* found = world->GetSystem<BoardSystem>())
        found->Enable();
    if (auto* found = world->GetSystem<CharacterController>())
        found->Enable();
    if (auto* found = world->GetSystem<EnergySystem>())
        found->Enable();
    if (auto* found = world->GetSystem<SpawnerSystem>())
        found->Enable();
    if (auto* found = world->GetSystem<CardPulseSystem>())
        found->StopAll();
    board = nullptr;
    controller = nullptr;
    energy = nullptr;
    spawner = nullptr;
    cardPulse = nullptr;
}

void TutorialSystem::SetTacticalPause(bool on)
{
    if (pauseMenu != nullptr)
        pauseMenu->tacticalPause = on;
}

// Changes the Disabled tag only when needed, and ignores a handle whose entity is not alive.
void TutorialSystem::SetVisible(Entity entity, bool visible)
{
    if (!entityManager->IsAlive(entity))
        return;
    const bool hidden = entityManager->HasComponent<TAG::Disabled>(entity);
    if (visible && hidden)
        entityManager->RemoveComponent<TAG::Disabled>(entity);
    else if (!visible && !hidden)
        entityManager->AddComponent(entity, TAG::Disabled{});
}

void TutorialSystem::SetHintVisible(bool visible) { SetVisible(hintEntity, visible); }

// Resetting timer restarts the page guard; it is also why a step's Waited count starts again after
// each page.
void TutorialSystem::ShowPopUp(const std::string& text)
{
    timer = 0.0f;
    shown = true;
    SetTacticalPause(true);
    if (entityManager->IsAlive(textEntity)) {
        // font is a local copy, so the new text only reaches the entity through SetComponent.
        Font font = entityManager->GetComponent<Font>(textEntity);
        CopyBounded(font.text, text);
        entityManager->SetComponent(textEntity, font);
    }
    SetVisible(textEntity, true);
    SetVisible(popUpEntity, true);
}

void TutorialSystem::HidePopUp()
{
    timer = 0.0f;
    shown = false;
    SetVisible(textEntity, false);
    SetVisible(popUpEntity, false);
}

void TutorialSystem::BuildArrow(const KMFLOAT3& from, const KMFLOAT3& to)
{
    arrow.Clear();
    arrow = CurveSpriteLine(from, to, {}, kArrowDot, kArrowHead, KMFLOAT2{64.0f, 64.0f}, 10.0f, 0.0f, entityManager);
}

void TutorialSystem::OnUpdate()
{
    if (step == 0)
        return;
    if (shown) {
        // The guard counts fixed steps from when the page was shown, so the held click that closed
        // one page cannot close a page that DismissStep shows right away.
        if (timer < kPageGuard) {
            timer += static_cast<float>(GetFixedTimeStep());
            return;
        }
        // Holding the button is enough: no fresh press is asked for.
        if (!GetMouseSnapshot().IsButtonDown(kLeftButton))
            return;
        // The pause is lifted before DismissStep, which may show the next page and set the pause
        // again.
        HidePopUp();
        SetTacticalPause(false);
        DismissStep();
        return;
    }
    UpdateStep();
}

// Shares timer with the page guard but counts frame time. At step 16 the 2 s run from the moment
// the page before it was closed, because HidePopUp zeroed the timer.
bool TutorialSystem::Waited(float seconds)
{
    if (timer >= seconds)
        return true;
    timer += static_cast<float>(GetDeltaTime());
    return false;
}

void TutorialSystem::UpdateStep()
{
    switch (step) {
    case 1:
        if (controller != nullptr && cardManager != nullptr) {
            controller->ResetCards();
            cardManager->LoadCards();
            controller->hand.Clear();
            controller->deck.Clear();
            controller->deck.PushBack(cardManager->GetCardByKind(FIRE_BALL), 1);
            // Only the piles: the card shows up when the chapter title is gone.
            controller->RefillHand();
        }
        // Energy stays off, so none builds up before step 9's page is closed.
        if (energy != nullptr)
            energy->Disable();
        step = 2;
        break;
    case 6:
        // Nothing touches timer between Enter and this step, so the first page comes 3 s after
        // step 6 begins.
        if (Waited(3.0f))
            ShowPopUp(T1);
        break;
    case 10:
        // The page waits until the energy covers a fire ball: with a cost of 2, energy 1 waits and
        // 2 shows it. The step stays 10 until that page is closed.
        if (energy != nullptr && cardManager != nullptr &&
            energy->GetEnergy() >= cardManager->GetCardByKind(FIRE_BALL).info.cost)
            ShowPopUp(T5);
        break;
    case 11:
        AnimateDragHint();
        break;
    case 12:
        // Once no enemy is alive with health left, the warriors are hurt and the heal page is
        // shown.
        if (!EnemyStanding()) {
            InjureWarriors();
            step = 13;
            ShowPopUp(T7);
        }
        break;
    case 16:
        if (Waited(2.0f))
            ShowPopUp(T9);
        break;
    default:
        break;
    }
}

// Runs when a page is closed; the step it sees is the one that page belonged to.
void TutorialSystem::DismissStep()
{
    switch (step) {
    case 6:
        step = 7;
        ShowPopUp(T2);
        break;
    case 7:
        // The step stays 7; OnInfoBoxOutEvent and OnInfoBoxCloseEvent move it on when the info box
        // events arrive.
        PulseAndHint(kRightClickHint, 123.0f, 79.0f);
        break;
    case 8:
        PulseAndHint(kHoverHint, 123.0f, 100.0f);
        break;
    case 9:
        step = 10;
        if (energy != nullptr)
            energy->Enable();
        break;
    case 10: {
        if (cardDock != nullptr)
            for (const Entity card : cardDock->GetDockedCards()) {
                LayHint(card, kDragHint, 99.0f, 127.0f);
                if (entityManager->IsAlive(hintEntity))
                    dragStart = entityManager->GetComponent<Transform>(hintEntity).position;
            }
        // dragTarget is the world position of the last enemy in entity order; without an enemy it
        // keeps its old value.
        for (const Entity entity : entityManager->GetAllEntities())
            if (entityManager->HasComponent<CharacterData>(entity) &&
                entityManager->GetComponent<CharacterData>(entity).FractionType == kEnemy)
                dragTarget = entityManager->GetComponent<WorldTransform>(entity).position;
        step = 11;
        if (controller != nullptr)
            controller->Enable();
        break;
    }
    // Step 14 then waits for a card to be used.
    case 13:
        step = 14;
        GiveCard(HEAL_UP);
        break;
    case 15:
        // The ranger's AI only starts here; the next page follows 2 s later in step 16.
        WakeRanger();
        step = 16;
        break;
    case 16:
        step = 17;
        ShowPopUp(T10);
        break;
    case 17:
        // Steps 17 to 19 each give one card and wait for it to be used, which shows the next page
        // and moves the step on.
        GiveCard(ROCK_WALL);
        break;
    case 18:
        GiveCard(FLAME_GROUNDS);
        break;
    case 19:
        GiveCard(SNIPE);
        break;
    case 20:
        // The last page leaves a deck of seven kinds; no later step follows.
        if (controller != nullptr && cardManager != nullptr) {
            controller->ResetCards();
            cardManager->LoadCards();
            for (const CardKind kind : {HEAL_UP, SNIPE, ROCK_WALL, FLAME_GROUNDS, STRIKE, HYPNOSIS, FIRE_BALL})
                controller->deck.PushBack(cardManager->GetCardByKind(kind), 1);
            controller->RefillHand();
            controller->DealHandEntities();
        }
        break;
    default:
        break;
    }
}

// Each call starts from ResetCards and LoadCards, then puts one card of this kind in the deck and
// draws the hand from it.
void TutorialSystem::GiveCard(std::int32_t kind)
{
    if (controller == nullptr || cardManager == nullptr)
        return;
    controller->ResetCards();
    cardManager->LoadCards();
    controller->deck.PushBack(cardManager->GetCardByKind(static_cast<CardKind>(kind)), 1);
    controller->RefillHand();
    controller->DealHandEntities();
}

// Each docked card gets a Pulse event, and the single hint entity is moved to each card in turn,
// ending on the last.
void TutorialSystem::PulseAndHint(const char* texture, float width, float height)
{
    if (cardDock == nullptr)
        return;
    for (const Entity card : cardDock->GetDockedCards()) {
        eventManager->Publish(EventManager::New<Pulse>(card, 2.0f));
        LayHint(card, texture, width, height);
    }
}

void TutorialSystem::LayHint(Entity card, const char* texture, float width, float height)
{
    // If either the hint or the card is dead, the hint keeps its old place, texture and
    // visibility.
    if (!entityManager->IsAlive(hintEntity) || !entityManager->IsAlive(card))
        return;
    const KMFLOAT3 at = entityManager->GetComponent<WorldTransform>(card).position;
    Transform transform = entityManager->GetComponent<Transform>(hintEntity);
    transform.position = {at.x, at.y, at.z + 0.05f}; // over the card, under the tool tips
    transform.scale.x = width;
    transform.scale.y = height;
    entityManager->SetComponent(hintEntity, transform);
    Renderer renderer = entityManager->GetComponent<Renderer>(hintEntity);
    renderer.SetTexture(texture);
    entityManager->SetComponent(hintEntity, renderer);
    SetHintVisible(true);
}

void TutorialSystem::AnimateDragHint()
{
    // Skipped while the game is paused or the hint is gone, so the hint stands still while pages
    // are up.
    if (GetTimeScale() < kRunningScale || !entityManager->IsAlive(hintEntity))
        return;
    Transform transform = entityManager->GetComponent<Transform>(hintEntity);
    const KMFLOAT3 p = transform.position;
    float rate = 0.01f;
    // Near the target on either axis the step grows tenfold: with the hint at x 400, the target at
    // x 410 and y far apart, |dx| is 10 ≤ 16, so the rate is 0.1.
    if (std::fabs(p.x - dragTarget.x) <= 16.0f || std::fabs(p.y - dragTarget.y) <= 16.0f)
        rate = 0.1f;
    KMFLOAT3 q = LerpClamped(rate, p, dragTarget);
    // Within 5 on both axes the hint jumps back to dragStart, so the motion repeats until a card
    // is used.
    if (std::fabs(q.x - dragTarget.x) <= 5.0f && std::fabs(q.y - dragTarget.y) <= 5.0f)
        q = dragStart;
    transform.position = q;
    entityManager->SetComponent(hintEntity, transform);
}

bool TutorialSystem::EnemyStanding() const
{
    // Alive, Stats and health above 0 are checked in turn; an enemy without Stats counts as down.
    for (const Entity entity : entityManager->GetAllEntities()) {
        if (!entityManager->HasComponent<CharacterData>(entity) ||
            entityManager->GetComponent<CharacterData>(entity).FractionType != kEnemy)
            continue;
        if (entityManager->IsAlive(entity) && entityManager->HasComponent<Stats>(entity) &&
            entityManager->GetComponent<Stats>(entity).CurrentHealth > 0.0f)
            return true;
    }
    return false;
}

void TutorialSystem::InjureWarriors()
{
    for (const Entity entity : entityManager->GetAllEntities()) {
        if (!entityManager->HasComponent<CharacterData>(entity) || !entityManager->HasComponent<Stats>(entity))
            continue;
        const CharacterData data = entityManager->GetComponent<CharacterData>(entity);
        // Each player warrior is set to half its base health, whatever it had: a base of 100 gives
        // 50, even starting from 30.
        if (data.FractionType != kPlayer || data.ClassType != kWarrior)
            continue;
        Stats stats = entityManager->GetComponent<Stats>(entity);
        stats.CurrentHealth = stats.BaseHealth * 0.5f;
        entityManager->SetComponent(entity, stats);
    }
}

void TutorialSystem::WakeRanger()
{
    for (const Entity entity : entityManager->GetAllEntities()) {
        if (!entityManager->HasComponent<CharacterData>(entity))
            continue;
        const CharacterData data = entityManager->GetComponent<CharacterData>(entity);
        if (data.FractionType != kPlayer || data.ClassType != kCrossbowMan)
            continue;
        if (entityManager->IsAlive(entity) && entityManager->HasComponent<AIData>(entity)) {
            AIData ai = entityManager->GetComponent<AIData>(entity);
            ai.IsActive = true;
            entityManager->SetComponent(entity, ai);
        }
        // Returns after the first player crossbow man found, even if it was dead or had no AIData,
        // so at most one is woken.
        return;
    }
}

void TutorialSystem::OnBlackBarEnd(BlackBarEnd*)
{
    // Acts only in step 2; later black bars change nothing.
    if (step != 2)
        return;
    step = 6;
    // GiveCard rebuilds the piles with one fire ball and deals its entities, so the card appears
    // only now.
    GiveCard(FIRE_BALL);
}

void TutorialSystem::OnInfoBoxOutEvent(::EVENT::InfoBoxOutEvent*)
{
    if (step != 7)
        return;
    SetHintVisible(false);
    if (cardPulse != nullptr)
        cardPulse->StopAll();
}

void TutorialSystem::OnInfoBoxCloseEvent(::EVENT::InfoBoxCloseEvent*)
{
    if (step != 7)
        return;
    step = 8;
    ShowPopUp(T3);
}

void TutorialSystem::OnToolTipOutEvent(::EVENT::ToolTipOutEvent*)
{
    if (step != 8)
        return;
    SetHintVisible(false);
    if (cardPulse != nullptr)
        cardPulse->StopAll();
    step = 9;
    ShowPopUp(T4);
}

void TutorialSystem::OnCardUsedDestruct(CardUsedDestruct*)
{
    switch (step) {
    case 11:
        SetHintVisible(false);
        step = 12;
        if (board != nullptr)
            board->Enable();
        ShowPopUp(T6);
        if (spawner != nullptr)
            spawner->Disable();
        break;
    case 14:
        step = 15;
        ShowPopUp(T8);
        if (spawner != nullptr)
            spawner->Enable();
        break;
    case 17:
        step = 18;
        ShowPopUp(T11);
        break;
    case 18:
        step = 19;
        ShowPopUp(T12);
        break;
    case 19:
        step = 20;
        ShowPopUp(T13);
        break;
    default:
        break;
    }
}
