#include "tests/support/ReferenceScramble.h"

#include <cstddef>
#include <cstdint>
#include <utility>

void ReferenceScramble(PixelBuffer& buffer, RandomSource& random)
{
    const auto width = static_cast<std::size_t>(buffer.width);
    const auto height = static_cast<std::size_t>(buffer.height);
    const auto row = [&](std::size_t y) { return buffer.words + y * width; };

    // Block noise on every whole 3 × 3 block, blocks row by row, pixels in reading order.
    for (std::size_t top = 0; top + 3 <= height; top += 3) {
        for (std::size_t left = 0; left + 3 <= width; left += 3) {
            std::uint32_t* const block[3] = {row(top) + left, row(top + 1) + left, row(top + 2) + left};
            std::uint32_t sum = 0;
            for (std::uint32_t* const line : block)
                for (std::size_t i = 0; i < 3; ++i)
                    sum += line[i] & 0xFFFFFF;
            const std::uint32_t average = sum / 9;
            for (std::uint32_t* const line : block) {
                for (std::size_t i = 0; i < 3; ++i) {
                    if ((line[i] & 0xFFFFFF) != average)
                        line[i] += average + static_cast<std::uint32_t>(random.Next()) % 0xFFFFFF;
                }
            }
        }
    }

    // Swaps inside each run of ten pixels that has a pixel of its row beyond it.
    for (std::size_t y = 0; y < height; ++y) {
        std::uint32_t* const line = row(y);
        for (std::size_t start = 0; start + 10 < width; start += 10) {
            for (int swap = 0; swap < 30; ++swap)
                std::swap(line[start], line[start + static_cast<std::size_t>(random.Next() % 10)]);
        }
    }
}
