/*
 * Implements the page handling shared by the tutorial states and the card helpers they call. Enter
 * resets the page index and timer and shows the first page. While a page is up, Update keeps the
 * tactical pause on and the card controller off, counts the guard time and turns pages on fresh
 * left clicks. After the last page it gives back pause, controller and time scale, and every
 * Update ends in CheckTransition. Pages are entities that are hidden by the Disabled tag and shown
 * by removing it.
 */
#include "game/level/TutorialState.h"

#include "game/cards/CardManager.h"
#include "game/cards/CharacterController.h"
#include "game/menus/PauseMenuSystem.h"

#include "kv/app/Input.h"
#include "kv/core/BoundedCopy.h"
#include "kv/core/GameClock.h"
#include "kv/ecs/Disabled.h"
#include "kv/ecs/EntityManager.h"
#include "kv/ecs/WorldCore.h"
#include "kv/render/Renderer.h"
#include "kv/text/Font.h"
#include "kv/transform/LocalToWorld.h"
#include "kv/transform/Transform.h"
#include "kv/transform/WorldTransform.h"

using namespace KV;
using namespace KV::COMPONENT;

namespace {

constexpr std::uint64_t kLeftButton = 1;

} // namespace

TutorialState::TutorialState(WorldCore* world_)
    : entityManager(world_ ? world_->GetSystem<EntityManager>() : nullptr)
    , world(world_)
{
}

void TutorialState::BuildPage(const std::string& text)
{
    if (entityManager == nullptr)
        return;
    // The IsAlive check skips handles whose entities are already gone.
    for (const Page& page : pages)
        for (const Entity entity : page)
            if (entityManager->IsAlive(entity))
                entityManager->RemoveEntity(entity);
    pages.clear();

    // The Font constructor cuts the text to the field with its terminator.
    const Entity textEntity = entityManager->CreateEntity(
        Transform({kTextX, kTextY, 0.0f}, {0.0f, 0.0f, 0.0f}, {0.5f, 0.5f, 0.5f}), WorldTransform(), LocalToWorld(),
        Font(kTextFont, text, KMFLOAT4{0.0f, 0.0f, 0.0f, 1.0f}), TAG::Disabled{});
    // Both entities start with the Disabled tag, so the page stays hidden until Show; the state
    // always ends up with a single page of text and box.
    const Entity box = entityManager->CreateEntity(
        Transform({0.0f, 0.0f, 0.0f}, {0.0f, 0.0f, 0.0f}, {kBoxWidth, kBoxHeight, -0.05f}),
        Renderer(kBoxTexture, 0.95f, Renderer::DefaultVertexShader, Renderer::DefaultFragmentShader, "Sprite",
                 Renderer::Triangles, true),
        TAG::Disabled{});
    pages.push_back(Page{textEntity, box});
}

void TutorialState::Show(const Page& page)
{
    for (const Entity entity : page)
        if (entityManager->IsAlive(entity) && entityManager->HasComponent<TAG::Disabled>(entity))
            entityManager->RemoveComponent<TAG::Disabled>(entity);
}

void TutorialState::Hide(const Page& page)
{
    for (const Entity entity : page)
        if (entityManager->IsAlive(entity) && !entityManager->HasComponent<TAG::Disabled>(entity))
            entityManager->AddComponent(entity, TAG::Disabled{});
}

PauseMenuSystem* TutorialState::Pause() const
{
    return world ? world->GetSystem<PauseMenuSystem>() : nullptr;
}

void TutorialState::ClearCards() const
{
    auto* controller = world ? world->GetSystem<Editor::Card::CharacterController>() : nullptr;
    auto* database = world ? world->GetSystem<Engine::CardManager::CardManager>() : nullptr;
    if (controller != nullptr)
        controller->ResetCards();
    if (database != nullptr)
        database->LoadCards();
}

// Starts from ClearCards and puts the card straight into the hand, not the deck.
void TutorialState::GiveCardById(std::int32_t id) const
{
    ClearCards();
    auto* controller = world ? world->GetSystem<Editor::Card::CharacterController>() : nullptr;
    auto* database = world ? world->GetSystem<Engine::CardManager::CardManager>() : nullptr;
    if (controller == nullptr || database == nullptr)
        return;
    controller->hand.PushBackById(*database, id, 1);
    controller->DealHandEntities();
}

// Here the card goes through the deck, and RefillHand draws it into the hand before the entities
// are dealt.
void TutorialState::GiveCardByKind(std::int32_t kind) const
{
    ClearCards();
    auto* controller = world ? world->GetSystem<Editor::Card::CharacterController>() : nullptr;
    auto* database = world ? world->GetSystem<Engine::CardManager::CardManager>() : nullptr;
    if (controller == nullptr || database == nullptr)
        return;
    controller->deck.PushBack(database->GetCardByKind(static_cast<Editor::Card::CardKind>(kind)), 1);
    controller->RefillHand();
    controller->DealHandEntities();
}

void TutorialState::SetControllerEnabled(bool enabled) const
{
    auto* controller = world ? world->GetSystem<Editor::Card::CharacterController>() : nullptr;
    if (controller == nullptr)
        return;
    if (enabled)
        controller->Enable();
    else
        controller->Disable();
}

void TutorialState::Enter()
{
    shown = true;
    pageIndex = 0;
    pageTimer = 0.0;
    if (!pages.empty())
        Show(pages[0]);
    OnEnter();
}

void TutorialState::Update()
{
    if (shown) {
        PauseMenuSystem* pause = Pause();
        // While the pause menu is open the state is frozen: no guard time, no page turn and no
        // CheckTransition.
        if (pause != nullptr && pause->menuOpen)
            return;
        if (pause != nullptr)
            pause->tacticalPause = true;
        SetControllerEnabled(false);
        // The guard counts fixed steps: at a step of 1/60 s the 0.5 s guard passes after 30
        // updates, so a click made just before entry cannot turn the page.
        pageTimer += GetFixedTimeStep();
        if (pageTimer >= kPageGuardSeconds) {
            const MouseState mouse = GetMouseSnapshot();
            // A click is the button down now and up in the last stored snapshot, so holding the
            // button turns at most one page.
            if (mouse.IsButtonDown(kLeftButton) && previousMouse.IsButtonUp(kLeftButton)) {
                if (pageIndex < pages.size())
                    Hide(pages[pageIndex]);
                ++pageIndex;
                if (pageIndex < pages.size()) {
                    Show(pages[pageIndex]);
                } else {
                    shown = false;
                    if (pause == nullptr || !pause->menuOpen) {
                        if (pause != nullptr)
                            pause->tacticalPause = false;
                        SetControllerEnabled(true);
                        SetTimeScale(1.0);
                    }
                }
            }
            // previousMouse is only refreshed once the guard has passed, so the first check after
            // entry compares with a snapshot from an earlier showing, or with the default.
            previousMouse = mouse;
        }
    }
    CheckTransition();
}

void TutorialState::Exit()
{
    // Restores what Update took, whatever page is up: controller on, tactical pause off, the
    // current page hidden, then the subclass's OnExit. The time scale goes back to 1 only while
    // the pause menu is closed.
    SetControllerEnabled(true);
    PauseMenuSystem* pause = Pause();
    if (pause != nullptr)
        pause->tacticalPause = false;
    shown = false;
    if (pageIndex < pages.size())
        Hide(pages[pageIndex]);
    OnExit();
    if (pause == nullptr || !pause->menuOpen)
        SetTimeScale(1.0);
}
