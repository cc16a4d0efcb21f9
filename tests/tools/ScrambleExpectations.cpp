#include "tests/tools/ScrambleExpectations.h"

#include "imaging/ScramblePixels.h"

std::vector<std::uint32_t> ScrambledWords(std::vector<std::uint32_t> words, int width, int height,
                                          std::uint32_t seed, const std::vector<Region>& regions)
{
    RandomSource random(seed);
    if (regions.empty()) {
        PixelBuffer buffer{words.data(), width, height};
        ScramblePixels(buffer, random);
    }
    for (const Region& region : regions) {
        std::vector<std::uint32_t> part;
        for (int y = region.y; y < region.y + region.height; ++y)
            for (int x = region.x; x < region.x + region.width; ++x)
                part.push_back(words[std::size_t(y) * width + x]);
        PixelBuffer buffer{part.data(), region.width, region.height};
        ScramblePixels(buffer, random);
        auto next = part.begin();
        for (int y = region.y; y < region.y + region.height; ++y)
            for (int x = region.x; x < region.x + region.width; ++x)
                words[std::size_t(y) * width + x] = *next++;
    }
    for (std::uint32_t& word : words)
        word &= 0x00FFFFFF;
    return words;
}
