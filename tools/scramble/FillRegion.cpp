#include "tools/scramble/FillRegion.h"

#include <algorithm>
#include <cstddef>

void FillRegion(const PixelBuffer& pixels, const Region& region, std::uint32_t colour)
{
    for (std::int32_t y = region.y; y < region.y + region.height; ++y)
        std::fill_n(pixels.words + std::size_t(y) * pixels.width + region.x, region.width, colour);
}
