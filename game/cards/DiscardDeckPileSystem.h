// Two HUD counters during a level: the cards played so far (the controller's
// discard pile plus the cards still in effect on its stack) near the left edge
// and the cards left in its deck near the right edge. The game's start-up does
// not register this system; it works in any world that adds it.
#pragma once

#include "kv/ecs/ComponentSystem.h"
#include "kv/ecs/Entity.h"

#include <cstdint>

namespace EVENT {
struct ChangeScene;
struct GameScene;
} // namespace EVENT

class DiscardDeckPileSystem : public KV::ComponentSystem {
public:
    ~DiscardDeckPileSystem() override = default;

    void OnCreate(std::uint32_t capacity) override;
    void OnUpdate() override;

    void OnGameScene(EVENT::GameScene* event);
    void OnChangeScene(EVENT::ChangeScene* event);

    bool IsBuilt() const { return countersBuilt; }
    KV::Entity GetDiscardPicture() const { return discardPicture; }
    KV::Entity GetDeckPicture() const { return deckPicture; }
    KV::Entity GetPlayedText() const { return playedText; }
    KV::Entity GetDeckText() const { return deckText; }

private:
    void Reset();
    // Writes the number and moves the text left by 7 units per extra digit.
    void WriteNumber(KV::Entity text, int number, float baseX);

    bool countersBuilt = false;
    bool inGame = false;
    int shownPlayed = 0;
    int shownDeck = 0;
    KV::Entity discardPicture{};
    KV::Entity deckPicture{};
    KV::Entity playedText{};
    KV::Entity deckText{};
};
