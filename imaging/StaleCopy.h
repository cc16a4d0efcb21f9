#pragma once

// What tells a copy of the screen under the pane that was taken before the screen caught up
// with the pane's drawing: the pane's own line still all round it, or the mosaic shown before.

#include "imaging/PixelBuffer.h"

#include <cstdint>

// True when every pixel of the picture's outer one-pixel ring is of `color` (0x00RRGGBB; the
// fourth byte is not compared). An empty picture has no ring.
bool RingIsWhollyColor(const PixelBuffer& picture, std::uint32_t color);

// A fingerprint of the picture's size and colours, the fourth byte left out. Equal pictures
// always share it, and two of one size that differ in a single pixel never do; other
// different pictures share it only by chance, about once in 2^64.
std::uint64_t PictureFingerprint(const PixelBuffer& picture);
