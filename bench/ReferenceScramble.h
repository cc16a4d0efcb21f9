#pragma once

#include "imaging/PixelBuffer.h"
#include "imaging/RandomSource.h"

// The scramble written the plain way, one block and one group at a time with no tricks:
// the yard-stick ScramblePixels is measured and checked against.
void ReferenceScramble(PixelBuffer& buffer, RandomSource& random);
