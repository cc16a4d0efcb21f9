#pragma once

#include "imaging/PixelBuffer.h"
#include "imaging/RandomSource.h"

constexpr int kBlockSize = 3;       // side of a noise block, and step between block centres
constexpr int kGroupLength = 10;    // pixels in a swap group, and step between group starts
constexpr int kSwapsPerGroup = 30;

// Scrambles the picture in place: 3 × 3 block noise, then random swaps inside runs of ten
// pixels along each row. Every number comes from `random`, in a fixed order, so a picture
// and a generator state give one result to the bit. Accepts any width and height >= 0.
void ScramblePixels(PixelBuffer& buffer, RandomSource& random);

// The same, drawing from the calling thread's generator.
void ScramblePixels(PixelBuffer& buffer);
