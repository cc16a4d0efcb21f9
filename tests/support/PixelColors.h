#pragma once

#include "imaging/PixelBuffer.h"

#include <cstdint>
#include <vector>

// The colours of pixel words, each word's fourth byte cleared: what the tests compare pictures
// by. Windows documents nothing for that byte in a copy of the screen (Wine 8 leaves 0 there,
// Wine 10 0xFF), and the scramble's carries out of red reach it.
inline std::vector<std::uint32_t> ColorsOf(std::vector<std::uint32_t> words)
{
    for (std::uint32_t& word : words)
        word = ColorOf(word);
    return words;
}
