#pragma once

#include "imaging/PixelBuffer.h"

#include <cstdint>

// Moves every pixel whose colour is exactly `key` (0x00RRGGBB) one step off it, its lowest
// blue bit flipped, so that a picture shown in a window with that colour key has no
// see-through holes. The fourth byte and every other pixel stay as they are.
void StepOffColorKey(PixelBuffer& buffer, std::uint32_t key);
