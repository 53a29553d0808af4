#pragma once
// Tests: the colours they draw with and read back, as 0x00BBGGRR values (the form of TColor
// and of the canvas's pixels), and a background that no drawing of theirs writes.

inline constexpr int kBlack = 0x000000, kWhite = 0xFFFFFF, kRed = 0x0000FF, kGreen = 0x00FF00, kBlue = 0xFF0000,
                     kYellow = 0x00FFFF, kNavy = 0x800000, kSilver = 0xC0C0C0, kGrey = 0x808080;
inline constexpr int kUntouched = 0x123456;
