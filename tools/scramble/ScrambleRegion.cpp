#include "tools/scramble/ScrambleRegion.h"

#include "imaging/ScramblePixels.h"

#include <algorithm>
#include <memory>

std::optional<Region> ClipRegion(const Region& region, std::int32_t width, std::int32_t height)
{
    // In 64 bits, so that a far corner beyond 2^31 cannot wrap.
    const std::int64_t left = std::max<std::int64_t>(region.x, 0);
    const std::int64_t top = std::max<std::int64_t>(region.y, 0);
    const std::int64_t right = std::min<std::int64_t>(std::int64_t{region.x} + region.width, width);
    const std::int64_t bottom = std::min<std::int64_t>(std::int64_t{region.y} + region.height, height);
    if (left >= right || top >= bottom)
        return std::nullopt;
    return Region{static_cast<std::int32_t>(left), static_cast<std::int32_t>(top),
                  static_cast<std::int32_t>(right - left), static_cast<std::int32_t>(bottom - top)};
}

void ScrambleRegion(const PixelBuffer& pixels, const Region& region, RandomSource& random)
{
    const std::size_t width = static_cast<std::size_t>(region.width);
    const auto part = std::make_unique_for_overwrite<std::uint32_t[]>(width * region.height);
    const auto rowOf = [&](std::int32_t y) {
        return pixels.words + (std::size_t(region.y) + y) * pixels.width + region.x;
    };
    for (std::int32_t y = 0; y < region.height; ++y)
        std::copy_n(rowOf(y), width, part.get() + y * width);
    PixelBuffer buffer{part.get(), region.width, region.height};
    ScramblePixels(buffer, random);
    for (std::int32_t y = 0; y < region.height; ++y)
        std::copy_n(part.get() + y * width, width, rowOf(y));
}
