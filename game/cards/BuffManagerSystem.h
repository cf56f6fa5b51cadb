// Draws the small icons of the buffs a unit carries and the animated marker
// over the units a card being aimed can reach. The card controller decides;
// this system makes the sprites, hangs them on the unit, keeps a unit's icons
// side by side in one row centred over it, and drops the marker of a unit
// that has died. Both lists are emptied on a scene change: their entities go
// with the world, and ids of a new scene must not find old records.
#pragma once

#include "kv/ecs/ComponentSystem.h"
#include "kv/ecs/Entity.h"

#include <cstdint>
#include <vector>

struct AddFeedBack;
struct RemoveFeedBack;
struct AddHoverOver;
struct RemoveHoverOver;
namespace EVENT {
struct ChangeScene;
}

class BuffManagerSystem : public KV::ComponentSystem
{
public:
    static constexpr const char* MarkerTexture = "Resources\\Textures\\HUD\\Selection.png";
    static constexpr float IconSize = 30.0f;
    static constexpr float IconCentreX = 5.0f;
    static constexpr float IconY = 75.0f;
    static constexpr float IconZ = 0.2f;
    static constexpr float MarkerSize = 128.0f;
    static constexpr float MarkerY = 100.0f;
    static constexpr float MarkerZ = 0.3f;

    struct UnitIcons {
        KV::Entity unit;
        std::vector<KV::Entity> icons; // in the order they were added
    };
    struct SelectionMarker {
        KV::Entity unit;
        KV::Entity marker;
    };

    void OnCreate(std::uint32_t capacity) override;
    void OnUpdate() override;

    void OnAddFeedBack(AddFeedBack* event);
    void OnRemoveFeedBack(RemoveFeedBack* event);
    void OnAddHoverOver(AddHoverOver* event);
    void OnRemoveHoverOver(RemoveHoverOver* event);
    void OnChangeScene(EVENT::ChangeScene* event);

    // Queues the row of the unit's icons: centred on x 5, 30 apart, at y 75.
    void LayOutIcons(KV::Entity unit);
    // A copy of the unit's icons; empty when the unit has no record.
    std::vector<KV::Entity> GetIcons(KV::Entity unit) const;
    // The unit's own list, or null.
    std::vector<KV::Entity>* FindIcons(KV::Entity unit);

    const std::vector<UnitIcons>& GetFeedbackIcons() const { return feedbackIcons; }
    const std::vector<SelectionMarker>& GetSelectionMarkers() const { return selectionMarkers; }

private:
    std::vector<UnitIcons> feedbackIcons;
    std::vector<SelectionMarker> selectionMarkers;
};
