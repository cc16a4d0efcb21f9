#pragma once

#include <cstdint>

// A picture of width × height pixels, row-major, row 0 at the top, rows without a gap:
// pixel (x, y) is words[y * width + x]. A word read as an integer is 0x00RRGGBB; its fourth
// byte carries no colour. The buffer does not own the words.
struct PixelBuffer {
    std::uint32_t* words;
    std::int32_t width;
    std::int32_t height;
};

// A word's colour alone, its fourth byte cleared: pixels are alike when their colours are.
// What a copy of the screen leaves in that byte differs from one system to another.
constexpr std::uint32_t ColorOf(std::uint32_t word)
{
    return word & 0x00FFFFFF;
}
