#include "imaging/ScramblePixels.h"

#include <cstddef>
#include <utility>

namespace {

constexpr std::uint32_t kColorMask = 0x00FFFFFF;

void AddBlockNoise(PixelBuffer& buffer, RandomSource& random)
{
    const std::ptrdiff_t w = buffer.width;
    const std::ptrdiff_t h = buffer.height;
    const std::ptrdiff_t offsets[] = {-w - 1, -w, -w + 1, -1, 0, 1, w - 1, w, w + 1};

    for (std::ptrdiff_t y = 1; y < h - 1; y += kBlockSize) {
        for (std::ptrdiff_t x = 1; x < w - 1; x += kBlockSize) {
            std::uint32_t* const centre = buffer.words + y * w + x;
            std::uint32_t sum = 0;
            for (const std::ptrdiff_t offset : offsets)
                sum += centre[offset] & kColorMask;
            const std::uint32_t average = sum / 9;
            for (const std::ptrdiff_t offset : offsets) {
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
    const std::ptrdiff_t w = buffer.width;
    for (std::ptrdiff_t y = 0; y < buffer.height; ++y) {
        std::uint32_t* const row = buffer.words + y * w;
        // A group is taken only when a pixel of the row lies beyond it.
        for (std::ptrdiff_t start = 0; start < w - kGroupLength; start += kGroupLength) {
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
