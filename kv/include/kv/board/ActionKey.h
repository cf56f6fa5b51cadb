// The key of the unit action tables: an action code and the class that runs
// it, ordered by action first.
#pragma once

#include <compare>
#include <cstdint>

namespace KV {

struct ActionKey {
    constexpr ActionKey() = default;
    constexpr ActionKey(std::uint8_t action_, std::uint8_t classType_) : action(action_), classType(classType_) {}
    // From the 16-bit form class x 256 + action (769: class 3, action 1).
    static constexpr ActionKey FromCode(std::uint16_t code)
    {
        return ActionKey(static_cast<std::uint8_t>(code & 0xFF), static_cast<std::uint8_t>(code >> 8));
    }
    constexpr std::uint16_t Code() const { return static_cast<std::uint16_t>(classType * 256 + action); }

    friend constexpr auto operator<=>(const ActionKey&, const ActionKey&) = default;

    std::uint8_t action = 0;    // KV::ActionType
    std::uint8_t classType = 0; // KV::ClassType
};

} // namespace KV
