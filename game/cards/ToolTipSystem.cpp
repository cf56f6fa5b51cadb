#include "game/cards/ToolTipSystem.h"

#include "game/cards/Card.h"
#include "game/cards/CardManager.h"
#include "game/cards/InfoBoxCloseEvent.h"
#include "game/cards/InfoBoxOutEvent.h"
#include "game/cards/LabelComponent.h"
#include "game/cards/OnCardEnter.h"
#include "game/cards/OnCardExit.h"
#include "game/cards/OnCardHover.h"
#include "game/cards/ToolMarker.h"
#include "game/cards/ToolTipOutEvent.h"
#include "game/events/GameScene.h"
#include "game/events/SetPause.h"
#include "game/events/SetUnPause.h"
#include "game/menus/PauseMenuSystem.h"

#include "kv/app/Input.h"
#include "kv/audio/AudioEvents.h"
#include "kv/board/CharacterData.h"
#include "kv/core/BoundedCopy.h"
#include "kv/core/GameClock.h"
#include "kv/ecs/ComponentRegistry.h"
#include "kv/ecs/Disabled.h"
#include "kv/ecs/EntityManager.h"
#include "kv/ecs/EventManager.h"
#include "kv/ecs/WorldCore.h"
#include "kv/gui/ButtonEvents.h"
#include "kv/gui/PickingEvents.h"
#include "kv/physics/AABB.h"
#include "kv/render/Camera.h"
#include "kv/render/DrawDepth.h"
#include "kv/render/ScreenToWorld.h"
#include "kv/text/Font.h"
#include "kv/transform/Attach.h"
#include "kv/transform/Transform.h"
#include "kv/transform/WorldTransform.h"

#include <algorithm>
#include <cstring>
#include <vector>

using namespace KV;
using namespace KV::COMPONENT;
using Editor::Card::Card;
using Engine::CardManager::CardManager;

namespace {

constexpr KMFLOAT4 kBlack{0.0f, 0.0f, 0.0f, 255.0f};
constexpr float kPanelWidth = ToolTipSystem::PanelWidth;
constexpr float kPanelHeight = ToolTipSystem::PanelHeight;
constexpr float kPanelOffsetX = ToolTipSystem::PanelOffsetX;
constexpr float kPanelMargin = 8.0f;    // kept between a moved panel and the view's edge
// The first line's start, from the panel's centre.
constexpr float kTextX = -166.0f;
constexpr float kTextY = 50.0f;
// The information box's text: beside the card's picture, below the rule at the
// top of the box, in lines that its picture's width holds at this size.
constexpr float kBoxTextX = -5.0f;
constexpr float kBoxTextY = 270.0f;
constexpr float kBoxTextScale = 0.5f;
constexpr float kPanelZ = -1.0f;
constexpr float kShownPanelZ = DrawDepth::ToolTip;

Renderer SpriteRenderer(const char* texture, float alpha)
{
    return Renderer(texture, alpha, Renderer::DefaultVertexShader, Renderer::DefaultFragmentShader, "Sprite",
                    Renderer::Triangles, true);
}

} // namespace

ToolTipSystem::ToolTipSystem() : panelRenderer(SpriteRenderer("", 1.0f)) {}

void ToolTipSystem::OnCreate(std::uint32_t)
{
    entityManager->RegisterComponent<ToolMarker>(ComponentForm::NotSaved);
    hoveredCard = InvalidEntity;
    // In the order of the Query enumeration.
    queries.push_back(CardQuery());
    queries.push_back(EntityQuery{With<Camera>()});
    queries.push_back(EntityQuery{With<ToolMarker>()});
    hoverTime = 0.0f;
    toolTipShown = false;
    eventManager->Subscribe(this, &ToolTipSystem::OnGameScene);
    eventManager->Subscribe(this, &ToolTipSystem::OnButtonClickEvent);
}

EntityQuery ToolTipSystem::CardQuery()
{
    return EntityQuery{With<Transform>(), With<WorldTransform>(), With<Engine::CARD_COMPONENT::LabelComponent>(),
                       With<AABB>(), With<Renderer>(), Without<CharacterData>()};
}

void ToolTipSystem::CompleteCardQuery()
{
    // The card database registers the card label after this system has built
    // its queries (it comes later in the game's order), and a query naming a
    // type not yet registered matches nothing: build it again once it is.
    const std::int32_t label = ComponentRegistry::IndexOf<Engine::CARD_COMPONENT::LabelComponent>();
    if (label < 0 || queries[Cards].required.contains(label))
        return;
    queries[Cards] = CardQuery();
    entityManager->RefreshQuery(queries[Cards]);
}

const char* ToolTipSystem::CategoryName(std::int32_t category)
{
    switch (category)
    {
    case 1: return "Buff";
    case 2: return "Control";
    case 4: return "Manipulation";
    case 8: return "Warrior Skill";
    case 16: return "Ranger Skill";
    default: return "UNKNOWN";
    }
}

const char* ToolTipSystem::TargetName(const Card& card)
{
    const auto& requirements = card.targetPredicate.requirements;
    if (requirements.empty())
        return "UNKNOWN";
    switch (static_cast<int>(requirements.front()))
    {
    case 0: return "Ally";
    case 1: return "Enemy";
    case 4: return "Undamaged Target";
    case 8: return "Empty Tiles";
    case 16: return "Warrior";
    case 32: return "Ranger";
    default: return "UNKNOWN";
    }
}

std::string ToolTipSystem::ToolTipText(const Card& card)
{
    return std::string("Category : ") + CategoryName(card.info.category) + "\n\nTarget : " + TargetName(card) +
           "\n\nRight Click to Expand[+]";
}

std::string ToolTipSystem::InfoBoxText(const Card& card)
{
    return std::string("Category : ") + CategoryName(card.info.category) + "\n\nTarget : " + TargetName(card) +
           "\n\nDescription : \n\n" + card.info.description;
}

Entity ToolTipSystem::CreateHoverPanel(float x, float y)
{
    return entityManager->CreateEntity(
        Transform({x, y, kPanelZ}, {0.0f, 0.0f, 0.0f}, {kPanelWidth, kPanelHeight, 1.0f}),
        SpriteRenderer(PanelTexture, 0.0f));
}

void ToolTipSystem::OnGameScene(::EVENT::GameScene*)
{
    hoverTime = 0.0f;
    hoverPanel = CreateHoverPanel(0.0f, 0.0f);
    panelRenderer = entityManager->GetComponent<Renderer>(hoverPanel);
    // Local to the panel: composed with its scale the text is drawn at 0.4.
    hoverText = entityManager->CreateEntity(
        Transform({kTextX, kTextY, 0.01f}, {0.0f, 0.0f, 0.0f}, {0.4f / kPanelWidth, 0.4f / kPanelHeight, 1.0f}),
        Font(TextFont, "0", kBlack), TAG::Disabled{});
    entityManager->CreateEntity(Attach(hoverPanel, hoverText));
    hoveredCard = InvalidEntity;
}

void ToolTipSystem::RemoveInfoBox()
{
    for (const Entity entity : queries[BoxEntities].GetEntities())
        commands.RemoveEntity(entity);
}

void ToolTipSystem::OnButtonClickEvent(KV::EVENT::OnButtonClickEvent* event)
{
    RefreshQueries();
    // The box goes, but the flag stays: the next left press still closes it.
    if (std::strcmp(event->name, CloseButton) == 0)
        RemoveInfoBox();
    eventManager->Publish(EventManager::New<SetUnPause>());
    FlushCommands();
}

void ToolTipSystem::OpenInfoBox(const std::string& picture, const std::string& text, float x, float y)
{
    entityManager->CreateEntity(Transform({x, y, DrawDepth::InfoBox}, {0.0f, 0.0f, 0.0f}, {939.0f, 750.0f, 0.0f}),
                                SpriteRenderer(BoxTexture, 0.95f), ToolMarker{});
    entityManager->CreateEntity(
        Transform({x - 220.0f, y - 5.0f, DrawDepth::InfoBox + 0.0001f}, {0.0f, 0.0f, 0.0f}, {390.6f, 548.1f, 0.0f}),
        SpriteRenderer(picture.c_str(), 0.8f), ToolMarker{});
    // Longer texts are cut to the font's field, terminator kept.
    entityManager->CreateEntity(Transform({x + kBoxTextX, y + kBoxTextY, DrawDepth::InfoBox + 0.0002f}, {0.0f, 0.0f, 0.0f},
                                          {kBoxTextScale, kBoxTextScale, 1.0f}),
                                Font(TextFont, text, kBlack), ToolMarker{});
}

void ToolTipSystem::ShowToolTip(Entity card, const KMFLOAT2& pointer, const KMFLOAT2& view, const KMFLOAT2& viewSize)
{
    Transform t = entityManager->GetComponent<Transform>(hoverPanel);
    const WorldTransform w = entityManager->GetComponent<WorldTransform>(hoverPanel);
    // Beside the pointer, but never past the view's edges (the hand's cards
    // sit at the bottom of the view, where a panel at the pointer would go
    // below it).
    const float right = view.x + viewSize.x / 2.0f - kPanelMargin - kPanelWidth / 2.0f;
    const float bottom = view.y - viewSize.y / 2.0f + kPanelMargin + kPanelHeight / 2.0f;
    const float top = view.y + viewSize.y / 2.0f - kPanelMargin - kPanelHeight / 2.0f;
    t.position = {std::min(pointer.x + kPanelOffsetX, right), std::clamp(pointer.y, bottom, std::max(bottom, top)),
                  kShownPanelZ};
    panelRenderer.SetAlpha(1.0f);
    eventManager->Publish(EventManager::New<KV::EVENT::OnEntityHoveredEvent>(card, InvalidEntity));

    const Card shown = cardDatabase ? cardDatabase->GetCardByEntity(card) : Card();
    // Without a level's tool tip (before the first level start) nothing is
    // written: the commands would name no entity.
    if (entityManager->IsAlive(hoverPanel))
    {
        commands.SetComponent(hoverPanel, t);
        commands.SetComponent(hoverPanel, w);
        commands.SetComponent(hoverPanel, panelRenderer);
    }
    if (entityManager->IsAlive(hoverText))
    {
        Font f = entityManager->GetComponent<Font>(hoverText);
        CopyBounded(f.text, ToolTipText(shown));
        commands.SetComponent(hoverText, f);
        commands.RemoveComponent<TAG::Disabled>(hoverText);
    }
    toolTipShown = true;
    eventManager->Publish(EventManager::New<::EVENT::ToolTipOutEvent>());
}

void ToolTipSystem::HideToolTip(Entity card)
{
    // The additions are only queued, so a card processed before the hovered
    // one finds the text still visible and hides it again; the removal the
    // hovered card queues later plays back last.
    if (entityManager->IsAlive(hoverText) && !entityManager->HasComponent<TAG::Disabled>(hoverText))
        eventManager->Publish(EventManager::New<KV::EVENT::OnEntityHoverExitEvent>(card, InvalidEntity));
    HideToolTipPanel();
}

void ToolTipSystem::HideToolTipPanel()
{
    // Skipped until a level has made the tool tip.
    if (!entityManager->IsAlive(hoverText))
        return;
    if (!entityManager->HasComponent<TAG::Disabled>(hoverText))
        commands.AddComponent(hoverText, TAG::Disabled{});
    panelRenderer.SetAlpha(0.0f);
    if (entityManager->IsAlive(hoverPanel))
        commands.SetComponent(hoverPanel, panelRenderer);
}

void ToolTipSystem::OpenInfoBoxFor(Entity card, const Renderer& picture)
{
    eventManager->Publish(EventManager::New<KV::EVENT::SFXPlayEvent>(ClickSound, InvalidEntity));
    if (infoBoxOpen)
        RemoveInfoBox();
    eventManager->Publish(EventManager::New<SetPause>());
    const std::vector<Entity>& cameras = queries[Cameras].GetEntities();
    const Transform c = cameras.empty() ? Transform() : entityManager->GetComponent<Transform>(cameras.front());
    const Card shown = cardDatabase ? cardDatabase->GetCardByEntity(card) : Card();
    OpenInfoBox(picture.texture, InfoBoxText(shown), c.position.x, c.position.y);
    infoBoxOpen = true;
    eventManager->Publish(EventManager::New<::EVENT::InfoBoxOutEvent>());
}

void ToolTipSystem::OnUpdate()
{
    // The open pause menu stops everything, the mouse snapshot included.
    if (const PauseMenuSystem* pause = world->GetSystem<PauseMenuSystem>(); pause && pause->menuOpen)
        return;
    cardDatabase = world->GetSystem<CardManager>();
    CompleteCardQuery();

    EntityQuery& cardQuery = queries[Cards];
    const std::vector<Entity> cards = cardQuery.GetEntities();
    std::vector<Transform> transforms = cardQuery.GetComponents<Transform>();
    const std::vector<Renderer> renderers = cardQuery.GetComponents<Renderer>();
    const std::vector<WorldTransform> placements = cardQuery.GetComponents<WorldTransform>();
    const std::vector<AABB> boxes = cardQuery.GetComponents<AABB>();
    const std::vector<Camera> cameras = queries[Cameras].GetComponents<Camera>();
    if (transforms.size() != cards.size() || renderers.size() != cards.size() ||
        placements.size() != cards.size() || boxes.size() != cards.size())
        return;

    const MouseState mouse = GetMouseSnapshot();
    const bool leftUp = mouse.IsButtonUp(LeftButton);
    const bool leftPress = mouse.IsButtonDown(LeftButton) && previousMouse.IsButtonUp(LeftButton);
    const bool rightPress = mouse.IsButtonDown(RightButton) && previousMouse.IsButtonUp(RightButton);

    if (leftPress)
    {
        eventManager->Publish(EventManager::New<KV::EVENT::SFXPlayEvent>(ClickSound, InvalidEntity));
        if (infoBoxOpen)
        {
            RemoveInfoBox();
            infoBoxOpen = false;
            eventManager->Publish(EventManager::New<SetUnPause>());
            eventManager->Publish(EventManager::New<::EVENT::InfoBoxCloseEvent>());
        }
    }

    const std::vector<Entity>& cameraEntities = queries[Cameras].GetEntities();
    for (std::size_t k = 0; k < cameras.size(); ++k)
    {
        const KMFLOAT2 pointer =
            ScreenToWorld(cameras[k], static_cast<float>(mouse.x), static_cast<float>(mouse.y));
        const KMFLOAT3 eye = k < cameraEntities.size() && entityManager->HasComponent<Transform>(cameraEntities[k])
                                 ? entityManager->GetComponent<Transform>(cameraEntities[k]).position
                                 : KMFLOAT3{0.0f, 0.0f, 0.0f};
        const KMFLOAT2 view{eye.x, eye.y};
        const KMFLOAT2 viewSize{cameras[k].Width, cameras[k].Height};
        toolTipShown = false;
        bool advanced = false;
        if (cards.empty())
        {
            hoverTime = 0.0f;
            continue;
        }
        for (std::size_t i = 0; i < cards.size(); ++i)
        {
            const Entity card = cards[i];
            const KMFLOAT3& at = placements[i].position;
            // A card made earlier in this update (a level's hand and prototypes
            // are made by the scene events) has no composed placement yet: its
            // zero placement would put every such card under a pointer near
            // the origin at once, each sounding its hover.
            const bool placed = placements[i].scale.x != 0.0f || placements[i].scale.y != 0.0f;
            const bool hit = placed && pointer.x >= at.x - boxes[i].HalfWidth &&
                             pointer.x <= at.x + boxes[i].HalfWidth && pointer.y >= at.y - boxes[i].HalfHeight &&
                             pointer.y <= at.y + boxes[i].HalfHeight;
            transforms[i].position.z = CardZ;
            if (hit)
            {
                if (leftUp)
                {
                    hoveredCard = card;
                    if (!entityManager->HasComponent<OnCardEnter>(card) &&
                        !entityManager->HasComponent<OnCardHover>(card))
                        commands.AddComponent(card, OnCardEnter{});
                    if (hoverTime > Delay && infoBoxOpen)
                    {
                        // The open box says all the tip would; the pointer
                        // still rests on the card, so no hover exit.
                        HideToolTipPanel();
                    }
                    else if (hoverTime > Delay)
                    {
                        ShowToolTip(card, pointer, view, viewSize);
                    }
                    else
                    {
                        advanced = true;
                        hoverTime += static_cast<float>(GetFixedTimeStep());
                    }
                }
                if (rightPress)
                    OpenInfoBoxFor(card, renderers[i]);
            }
            else
            {
                if (entityManager->HasComponent<OnCardEnter>(card) || entityManager->HasComponent<OnCardHover>(card))
                    commands.AddComponent(card, OnCardExit{});
                if (card == hoveredCard)
                {
                    transforms[i].scale.x = CardWidth;
                    transforms[i].scale.y = CardHeight;
                    transforms[i].position.z = LeftCardZ;
                    hoveredCard = InvalidEntity;
                }
                if (!toolTipShown)
                    HideToolTip(card);
            }
        }
        if (!advanced && !toolTipShown)
            hoverTime = 0.0f;
        // Through the store, not the query's pointers: the hover handlers this
        // pass has called may have removed entities and moved components.
        for (std::size_t i = 0; i < cards.size(); ++i)
            entityManager->SetComponent(cards[i], transforms[i]);
    }
    previousMouse = mouse;
}
