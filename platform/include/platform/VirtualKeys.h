#pragma once
// Virtual-key codes carried in the wParam of key messages: the values of the
// desktop platform the engine was first written for. Letters and digits are
// their upper-case ASCII codes ('A', '7'); the numeric keypad always gives the
// VK_NUMPAD codes, whatever the state of Num Lock.

#include <cstdint>

namespace platform {

inline constexpr std::uint64_t VK_BACK = 0x08;
inline constexpr std::uint64_t VK_TAB = 0x09;
inline constexpr std::uint64_t VK_RETURN = 0x0D;
inline constexpr std::uint64_t VK_SHIFT = 0x10;
inline constexpr std::uint64_t VK_CONTROL = 0x11;
inline constexpr std::uint64_t VK_MENU = 0x12; // Alt
inline constexpr std::uint64_t VK_PAUSE = 0x13;
inline constexpr std::uint64_t VK_CAPITAL = 0x14;
inline constexpr std::uint64_t VK_ESCAPE = 0x1B;
inline constexpr std::uint64_t VK_SPACE = 0x20;
inline constexpr std::uint64_t VK_PRIOR = 0x21; // Page Up
inline constexpr std::uint64_t VK_NEXT = 0x22;  // Page Down
inline constexpr std::uint64_t VK_END = 0x23;
inline constexpr std::uint64_t VK_HOME = 0x24;
inline constexpr std::uint64_t VK_LEFT = 0x25;
inline constexpr std::uint64_t VK_UP = 0x26;
inline constexpr std::uint64_t VK_RIGHT = 0x27;
inline constexpr std::uint64_t VK_DOWN = 0x28;
inline constexpr std::uint64_t VK_SNAPSHOT = 0x2C; // Print Screen
inline constexpr std::uint64_t VK_INSERT = 0x2D;
inline constexpr std::uint64_t VK_DELETE = 0x2E;
inline constexpr std::uint64_t VK_LWIN = 0x5B;
inline constexpr std::uint64_t VK_RWIN = 0x5C;
inline constexpr std::uint64_t VK_APPS = 0x5D;
inline constexpr std::uint64_t VK_NUMPAD0 = 0x60; // VK_NUMPAD0 + n for keypad n
inline constexpr std::uint64_t VK_NUMPAD1 = 0x61;
inline constexpr std::uint64_t VK_NUMPAD2 = 0x62;
inline constexpr std::uint64_t VK_NUMPAD3 = 0x63;
inline constexpr std::uint64_t VK_NUMPAD4 = 0x64;
inline constexpr std::uint64_t VK_NUMPAD5 = 0x65;
inline constexpr std::uint64_t VK_NUMPAD6 = 0x66;
inline constexpr std::uint64_t VK_NUMPAD7 = 0x67;
inline constexpr std::uint64_t VK_NUMPAD8 = 0x68;
inline constexpr std::uint64_t VK_NUMPAD9 = 0x69;
inline constexpr std::uint64_t VK_MULTIPLY = 0x6A;
inline constexpr std::uint64_t VK_ADD = 0x6B;
inline constexpr std::uint64_t VK_SUBTRACT = 0x6D;
inline constexpr std::uint64_t VK_DECIMAL = 0x6E;
inline constexpr std::uint64_t VK_DIVIDE = 0x6F;
inline constexpr std::uint64_t VK_F1 = 0x70; // VK_F1 + n - 1 for Fn, up to F24
inline constexpr std::uint64_t VK_F10 = 0x79;
inline constexpr std::uint64_t VK_F24 = 0x87;
inline constexpr std::uint64_t VK_NUMLOCK = 0x90;
inline constexpr std::uint64_t VK_SCROLL = 0x91;
inline constexpr std::uint64_t VK_OEM_1 = 0xBA;      // ';'
inline constexpr std::uint64_t VK_OEM_PLUS = 0xBB;   // '='
inline constexpr std::uint64_t VK_OEM_COMMA = 0xBC;  // ','
inline constexpr std::uint64_t VK_OEM_MINUS = 0xBD;  // '-'
inline constexpr std::uint64_t VK_OEM_PERIOD = 0xBE; // '.'
inline constexpr std::uint64_t VK_OEM_2 = 0xBF;      // '/'
inline constexpr std::uint64_t VK_OEM_3 = 0xC0;      // '`'
inline constexpr std::uint64_t VK_OEM_4 = 0xDB;      // '['
inline constexpr std::uint64_t VK_OEM_5 = 0xDC;      // '\'
inline constexpr std::uint64_t VK_OEM_6 = 0xDD;      // ']'
inline constexpr std::uint64_t VK_OEM_7 = 0xDE;      // '\''
inline constexpr std::uint64_t VK_OEM_102 = 0xE2;    // the extra key beside left Shift

} // namespace platform
