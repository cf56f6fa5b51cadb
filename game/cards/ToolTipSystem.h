// Explains the cards of the hand. It finds the hand card under the pointer in
// every camera pass, tags it for the hover feedback (OnCardEnter, OnCardExit)
// and tells the card controller which card is hovered; after the pointer has
// rested on cards for more than a second it shows a small tool tip beside the
// pointer; a right press on a card opens the information box in the middle of
// the view and holds game time until the next left press. It also plays
// "Click" for every left press and lifts the pause request after every GUI
// button click. It counts the plain fixed step, so it works while paused, and
// does nothing at all while the pause menu is open.
#pragma once

#include "kv/core/Math.h"
#include "kv/core/MouseState.h"
#include "kv/ecs/ComponentSystem.h"
#include "kv/ecs/Entity.h"
#include "kv/render/DrawDepth.h"
#include "kv/render/Renderer.h"

#include <cstdint>
#include <string>

namespace Editor::Card {
class Card;
}
namespace Engine::CardManager {
class CardManager;
}
namespace EVENT {
struct GameScene;
}
namespace KV::EVENT {
struct OnButtonClickEvent;
}

class ToolTipSystem : public KV::ComponentSystem
{
public:
    static constexpr const char* PanelTexture = "Resources\\UI\\RCTooltip.png";
    static constexpr const char* BoxTexture = "Resources\\UI\\Tooltip.png";
    static constexpr const char* TextFont = "Resources\\Fonts\\helvetica.ttf";
    static constexpr const char* CloseButton = "TcloseTip";
    static constexpr const char* ClickSound = "Click";
    static constexpr float Delay = 1.0f; // seconds of rest before the tool tip shows
    // The hover panel holds three lines of the text font at 0.4 with a blank
    // line between each, inside its picture's frame.
    static constexpr float PanelWidth = 380.0f;
    static constexpr float PanelHeight = 180.0f;
    static constexpr float PanelOffsetX = 231.5f; // from the pointer to the panel's centre
    static constexpr float CardZ = KV::DrawDepth::Pinned(KV::DrawDepth::Hand);
    static constexpr float LeftCardZ = KV::DrawDepth::Pinned(KV::DrawDepth::LeftCard);
    static constexpr float CardWidth = 130.2f;
    static constexpr float CardHeight = 182.7f;
    static constexpr std::uint64_t LeftButton = 1;
    static constexpr std::uint64_t RightButton = 2;

    ToolTipSystem();

    // Registers ToolMarker, builds the card, camera and box queries and
    // subscribes the level-start and button-click handlers.
    void OnCreate(std::uint32_t capacity) override;
    void OnUpdate() override;

    // A level starts: a fresh, hidden tool tip (panel and text) and timer.
    void OnGameScene(EVENT::GameScene* event);
    // The tool-tip panel at (x, y), transparent.
    KV::Entity CreateHoverPanel(float x, float y);
    // "TcloseTip" removes the box; every click lifts the pause request.
    void OnButtonClickEvent(KV::EVENT::OnButtonClickEvent* event);
    // The box's background, card picture and text around (x, y), at once.
    void OpenInfoBox(const std::string& picture, const std::string& text, float x, float y);

    // "Category : Buff\n\nTarget : Ally\n\nRight Click to Expand[+]"
    static std::string ToolTipText(const Editor::Card::Card& card);
    // The same names, then the card's description.
    static std::string InfoBoxText(const Editor::Card::Card& card);
    static const char* CategoryName(std::int32_t category);
    // Of the first target requirement; "UNKNOWN" when the card has none.
    static const char* TargetName(const Editor::Card::Card& card);

    KV::Entity GetHoveredCard() const { return hoveredCard; }
    KV::Entity GetHoverPanel() const { return hoverPanel; }
    KV::Entity GetHoverText() const { return hoverText; }
    float GetHoverTime() const { return hoverTime; }
    bool IsToolTipShown() const { return toolTipShown; }
    bool IsInfoBoxOpen() const { return infoBoxOpen; }

private:
    enum Query : std::size_t { Cards, Cameras, BoxEntities };

    static KV::EntityQuery CardQuery();
    void CompleteCardQuery();
    // The panel beside the pointer, moved in where it would leave the view
    // (centred on `view`, of that size).
    void ShowToolTip(KV::Entity card, const KV::KMFLOAT2& pointer, const KV::KMFLOAT2& view,
                     const KV::KMFLOAT2& viewSize);
    // Hides the tip and reports the card's hover exit.
    void HideToolTip(KV::Entity card);
    // Hides the tip's text and panel, reporting nothing.
    void HideToolTipPanel();
    void OpenInfoBoxFor(KV::Entity card, const KV::COMPONENT::Renderer& picture);
    void RemoveInfoBox();

    KV::Entity hoveredCard{};
    KV::MouseState previousMouse{};
    KV::Entity hoverPanel{};
    KV::Entity hoverText{};
    KV::COMPONENT::Renderer panelRenderer;
    Engine::CardManager::CardManager* cardDatabase = nullptr;
    float hoverTime = 0.0f;
    bool toolTipShown = false;
    bool infoBoxOpen = false;
};
