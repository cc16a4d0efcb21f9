#pragma once

#include "imaging/PixelBuffer.h"
#include "imaging/RandomSource.h"

#include <cstdint>
#include <optional>

// A rectangle of a picture in pixels: left, top, width and height.
struct Region {
    std::int32_t x = 0;
    std::int32_t y = 0;
    std::int32_t width = 0;
    std::int32_t height = 0;

    bool operator==(const Region&) const = default;
};

// The part of `region` that lies inside a picture of width × height; none when no pixel of
// it does (a region of no area included).
std::optional<Region> ClipRegion(const Region& region, std::int32_t width, std::int32_t height);

// Scrambles the pixels of `region`, which must lie inside the picture, exactly as
// ScramblePixels scrambles a picture of the region's size: the region is copied out,
// scrambled alone and copied back. Every other pixel keeps its word.
void ScrambleRegion(const PixelBuffer& pixels, const Region& region, RandomSource& random);
