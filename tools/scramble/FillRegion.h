#pragma once

#include "imaging/PixelBuffer.h"
#include "tools/scramble/ScrambleRegion.h"

#include <cstdint>

// Paints every pixel of `region`, which must lie inside the picture, with the word `colour`
// (0x00RRGGBB). Every other pixel keeps its word.
void FillRegion(const PixelBuffer& pixels, const Region& region, std::uint32_t colour);
