// Turns a hand card's hover state into feedback: on entry the "Hover" sound
// plays and the card starts to pulse, on exit the pulse stops. The tool tips
// detect the hover and leave OnCardEnter and OnCardExit on the card; this
// system consumes them on its next update, keeps OnCardHover on the card while
// it is hovered, and drives the pulse through Pulse and PulseStop.
#pragma once

#include "kv/ecs/ComponentSystem.h"

#include <cstdint>

class CardFeedbackSystem : public KV::ComponentSystem
{
public:
    static constexpr float HoverPulse = 1.3f;
    static constexpr const char* HoverSound = "Hover";

    // Registers the three hover tags.
    void OnCreate(std::uint32_t capacity) override;
    void OnUpdate() override;

private:
    enum Query : std::size_t { Entering, Hovering, Exiting };
};
