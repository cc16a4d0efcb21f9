#include "imaging/ScramblePixels.h"

#include <cstdint>
#include <utility>

namespace {

constexpr std::uint32_t kColorMask = 0x00FFFFFF;

// Index arithmetic is 64-bit: W + 1 and the loop bounds cannot overflow for any 32-bit
// width, and y × W + x is in range for any picture that fits in memory, on both
// Windows architectures.
using Index = std::int64_t;

void AddBlockNoise(PixelBuffer& buffer, RandomSource& random)
{
    const Index w = buffer.width;
    const Index h = buffer.height;
    if (w < kBlockSize || h < kBlockSize)
        return;
    const Index offsets[] = {-w - 1, -w, -w + 1, -1, 0, 1, w - 1, w, w + 1};

    for (Index y = 1; y < h - 1; y += kBlockSize) {
        for (Index x = 1; x < w - 1; x += kBlockSize) {
            std::uint32_t* const centre = buffer.words + (y * w + x);
            std::uint32_t sum = 0;
            for (const Index offset : offsets)
                sum += centre[offset] & kColorMask;
            const std::uint32_t average = sum / 9;
            for (const Index offset : offsets) {
                std::uint32_t& word = centre[offset];
                if ((word & kColorMask) == average)
                    continue;
                const auto noise = static_cast<std::uint32_t>(random.Next()) % kColorMask;
                word += average + noise;  // one 32-bit addition: carries cross channels
            }
        }
    }
}

void SwapWithinGroups(PixelBuffer& buffer, RandomSource& random)
{
    const Index w = buffer.width;
    // A group is taken only when a pixel of the row lies beyond it, so W <= 10 has none.
    if (w <= kGroupLength)
        return;
    for (Index y = 0; y < buffer.height; ++y) {
        std::uint32_t* const row = buffer.words + y * w;
        for (Index start = 0; start < w - kGroupLength; start += kGroupLength) {
            for (int swap = 0; swap < kSwapsPerGroup; ++swap)
                std::swap(row[start], row[start + random.Next() % kGroupLength]);
        }
    }
}

}  // namespace

void ScramblePixels(PixelBuffer& buffer, RandomSource& random)
{
    AddBlockNoise(buffer, random);
    SwapWithinGroups(buffer, random);
}

void ScramblePixels(PixelBuffer& buffer)
{
    ScramblePixels(buffer, ThreadRandomSource());
}
