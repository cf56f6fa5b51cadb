#pragma once
// Message numbers, button masks and activation states of the window messages
// the engine's hooks read. They carry the values of the desktop platform the
// engine was first written for, so code and data that compare against those
// numbers keep working; the layer translates its own events into them.

#include <cstdint>

namespace platform {

// Window life cycle and state.
inline constexpr std::uint32_t WM_CREATE = 0x0001;
inline constexpr std::uint32_t WM_DESTROY = 0x0002;
inline constexpr std::uint32_t WM_MOVE = 0x0003;
inline constexpr std::uint32_t WM_SIZE = 0x0005;
inline constexpr std::uint32_t WM_ACTIVATE = 0x0006;
inline constexpr std::uint32_t WM_QUIT = 0x0012;

// Keyboard. wParam is the virtual-key code (VirtualKeys.h); lParam holds the
// repeat count (bits 0-15), the extended-key flag (24), Alt held (29), the
// previous key state (30) and the transition state (31).
inline constexpr std::uint32_t WM_KEYDOWN = 0x0100;
inline constexpr std::uint32_t WM_KEYUP = 0x0101;
inline constexpr std::uint32_t WM_CHAR = 0x0102;
inline constexpr std::uint32_t WM_SYSKEYDOWN = 0x0104;
inline constexpr std::uint32_t WM_SYSKEYUP = 0x0105;
inline constexpr std::uint32_t WM_SYSCHAR = 0x0106;

// Mouse. wParam holds the MK_ masks (and for wheel messages the signed delta in
// its high 16 bits, for X-button messages the button number); lParam the
// position, x in the low and y in the high 16 bits: client coordinates, except
// for the wheel messages, which carry screen coordinates.
inline constexpr std::uint32_t WM_MOUSEMOVE = 0x0200;
inline constexpr std::uint32_t WM_LBUTTONDOWN = 0x0201;
inline constexpr std::uint32_t WM_LBUTTONUP = 0x0202;
inline constexpr std::uint32_t WM_LBUTTONDBLCLK = 0x0203;
inline constexpr std::uint32_t WM_RBUTTONDOWN = 0x0204;
inline constexpr std::uint32_t WM_RBUTTONUP = 0x0205;
inline constexpr std::uint32_t WM_RBUTTONDBLCLK = 0x0206;
inline constexpr std::uint32_t WM_MBUTTONDOWN = 0x0207;
inline constexpr std::uint32_t WM_MBUTTONUP = 0x0208;
inline constexpr std::uint32_t WM_MBUTTONDBLCLK = 0x0209;
inline constexpr std::uint32_t WM_MOUSEWHEEL = 0x020A;
inline constexpr std::uint32_t WM_XBUTTONDOWN = 0x020B;
inline constexpr std::uint32_t WM_XBUTTONUP = 0x020C;
inline constexpr std::uint32_t WM_XBUTTONDBLCLK = 0x020D;
inline constexpr std::uint32_t WM_MOUSEHWHEEL = 0x020E;
inline constexpr std::uint32_t WM_DROPFILES = 0x0233;
inline constexpr std::uint32_t WM_MOUSELEAVE = 0x02A3;

// Button and modifier masks of mouse messages.
inline constexpr std::uint64_t MK_LBUTTON = 0x0001;
inline constexpr std::uint64_t MK_RBUTTON = 0x0002;
inline constexpr std::uint64_t MK_SHIFT = 0x0004;
inline constexpr std::uint64_t MK_CONTROL = 0x0008;
inline constexpr std::uint64_t MK_MBUTTON = 0x0010;
inline constexpr std::uint64_t MK_XBUTTON1 = 0x0020;
inline constexpr std::uint64_t MK_XBUTTON2 = 0x0040;

// Button numbers in the high word of X-button messages.
inline constexpr std::uint64_t XBUTTON1 = 1;
inline constexpr std::uint64_t XBUTTON2 = 2;

// One notch of the wheel.
inline constexpr int WHEEL_DELTA = 120;

// Low word of WM_ACTIVATE's wParam.
inline constexpr std::uint64_t WA_INACTIVE = 0;
inline constexpr std::uint64_t WA_ACTIVE = 1;

// wParam of WM_SIZE.
inline constexpr std::uint64_t SIZE_RESTORED = 0;
inline constexpr std::uint64_t SIZE_MINIMIZED = 1;
inline constexpr std::uint64_t SIZE_MAXIMIZED = 2;

// Bits of a key message's lParam.
inline constexpr std::int64_t KF_EXTENDED_BIT = std::int64_t{1} << 24;
inline constexpr std::int64_t KF_ALTDOWN_BIT = std::int64_t{1} << 29;
inline constexpr std::int64_t KF_REPEAT_BIT = std::int64_t{1} << 30;
inline constexpr std::int64_t KF_UP_BIT = std::int64_t{1} << 31;

// The 16-bit halves of a message argument, the high one read as signed the
// way wheel deltas and coordinates are.
constexpr std::uint16_t LowWord(std::uint64_t value) { return static_cast<std::uint16_t>(value & 0xFFFF); }
constexpr std::uint16_t HighWord(std::uint64_t value) { return static_cast<std::uint16_t>((value >> 16) & 0xFFFF); }
constexpr std::int16_t WheelDelta(std::uint64_t wParam) { return static_cast<std::int16_t>(HighWord(wParam)); }
constexpr std::int64_t MakeLParam(int low, int high)
{
    return static_cast<std::int64_t>((static_cast<std::uint32_t>(static_cast<std::uint16_t>(high)) << 16) |
                                     static_cast<std::uint16_t>(low));
}

} // namespace platform
