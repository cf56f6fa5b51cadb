// Lays the hand out in a row along the bottom of the screen: every card entity
// the card database announces is docked at the right end, the row is centred
// again whenever a card joins or leaves, and each card glides toward its slot
// by a fixed share of the remaining distance per second of game time. Cards
// hang on the first camera. A card leaves when its entity dies or its Renderer
// is switched off.
#pragma once

#include "kv/core/Math.h"
#include "kv/ecs/ComponentSystem.h"
#include "kv/ecs/Entity.h"

#include <cstdint>
#include <vector>

struct CardCreate;
namespace EVENT {
struct ChangeScene;
}

class CardDockSystem : public KV::ComponentSystem
{
public:
    static constexpr float SlotSpacing = 155.2f;
    static constexpr float SlotY = -445.0f;
    static constexpr float CentringOffset = 25.0f;
    static constexpr float BaseX = 65.0f;
    static constexpr float GlideRate = 1.5f;   // share of the remaining distance per second
    static constexpr double Arrival = 1e-9;    // per axis
    static constexpr float EntryOffsetX = 2000.0f;
    static constexpr float CardWidth = 130.2f;
    static constexpr float CardHeight = 182.7f;

    struct DockRecord {
        KV::Entity card;
        KV::KMFLOAT3 slot{0.0f, 0.0f, 0.0f};
        bool moving = true;
    };

    void OnCreate(std::uint32_t capacity) override;
    void OnUpdate() override;

    // The docked cards, left to right.
    std::vector<KV::Entity> GetDockedCards() const;
    // Recomputes every slot; a card whose slot changed starts moving again.
    void LayOutSlots();
    // The slot of the first record of the card; (0, 0, 0) when it is not docked.
    KV::KMFLOAT3 FindSlot(KV::Entity card) const;

    void OnCardCreate(CardCreate* event);
    void OnChangeScene(EVENT::ChangeScene* event);

    const std::vector<DockRecord>& GetRecords() const { return dockedCards; }
    KV::Entity GetCamera() const { return cameraEntity; }

private:
    std::vector<DockRecord> dockedCards;
    KV::Entity cameraEntity{};
};
