// Keyboard scan codes the game uses (the classic PC set, extended keys with
// bit 7 set), the index of every key table.
#pragma once

#include <cstdint>

namespace torivela::scan {

inline constexpr uint8_t Escape = 0x01;
inline constexpr uint8_t Return = 0x1C;
inline constexpr uint8_t LeftControl = 0x1D;
inline constexpr uint8_t A = 0x1E;
inline constexpr uint8_t J = 0x24;
inline constexpr uint8_t O = 0x18;
inline constexpr uint8_t V = 0x2F;
inline constexpr uint8_t Z = 0x2C;
inline constexpr uint8_t X = 0x2D;
inline constexpr uint8_t C = 0x2E;
inline constexpr uint8_t Space = 0x39;
inline constexpr uint8_t F1 = 0x3B;
inline constexpr uint8_t F3 = 0x3D;
inline constexpr uint8_t F12 = 0x58;
inline constexpr uint8_t NumpadEnter = 0x9C;
inline constexpr uint8_t Up = 0xC8;
inline constexpr uint8_t PageUp = 0xC9;
inline constexpr uint8_t Left = 0xCB;
inline constexpr uint8_t Right = 0xCD;
inline constexpr uint8_t Down = 0xD0;

} // namespace torivela::scan
