#pragma once

#include "tools/scramble/ScrambleRegion.h"

#include <cstdint>
#include <vector>

// What the tool must write for a picture of these words: the whole picture scrambled by
// ScramblePixels from `seed`, or, with regions (already cut to the picture), each region
// copied out, scrambled alone and copied back, in order, from one generator. The fourth
// byte is cleared, as the PNG leaves it out.
std::vector<std::uint32_t> ScrambledWords(std::vector<std::uint32_t> words, int width, int height,
                                          std::uint32_t seed, const std::vector<Region>& regions = {});
