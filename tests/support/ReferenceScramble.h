#pragma once

#include "imaging/PixelBuffer.h"
#include "imaging/RandomSource.h"

// The scramble written the plain way, one block and one group at a time, with no tricks: the
// yardstick that the tests, the fuzzer and the benchmark hold ScramblePixels against.
void ReferenceScramble(PixelBuffer& buffer, RandomSource& random);
