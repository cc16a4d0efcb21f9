#pragma once

// Pieces of the scramble that its paths share. A path works on the generator's state as a
// plain number and returns the state its last draw left.

#include "imaging/PixelBuffer.h"
#include "imaging/RandomSource.h"
#include "imaging/ScramblePixels.h"

#include <cstdint>

namespace scramble {

constexpr std::uint32_t kColorMask = 0x00FFFFFF;

// Index arithmetic is 64-bit: W + 1 and the loop bounds cannot overflow for any 32-bit
// width, and y × W + x is in range for any picture that fits in memory, on both
// Windows architectures.
using Index = std::int64_t;

// The number r a draw returns once it has left the generator in `state`.
constexpr std::uint32_t Drawn(std::uint32_t state)
{
    return static_cast<std::uint32_t>(RandomSource::Output(state));
}

// The noise a draw adds on top of the average: r mod 0xFFFFFF, which is r itself because no
// draw exceeds 32767 (the compiler drops the modulo).
constexpr std::uint32_t Noise(std::uint32_t state)
{
    return Drawn(state) % kColorMask;
}

// Block noise on the 3 × 3 block whose top-left pixel is `topLeft` in a picture `width`
// words wide; returns the state after the block's draws.
std::uint32_t AddNoiseToBlock(std::uint32_t* topLeft, Index width, std::uint32_t state);

// Groups in a row: those with a pixel of the row beyond them, so none for W <= 10.
constexpr Index GroupsPerRow(Index width)
{
    return width > kGroupLength ? (width - 1) / kGroupLength : 0;
}

std::uint32_t ScramblePortable(PixelBuffer& buffer, std::uint32_t state);

// Whether the processor and the system run AVX2, which ScrambleAvx2 needs.
bool CanRunAvx2();
std::uint32_t ScrambleAvx2(PixelBuffer& buffer, std::uint32_t state);

}  // namespace scramble
