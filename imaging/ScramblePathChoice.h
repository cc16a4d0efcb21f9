#pragma once

#include "imaging/PixelBuffer.h"
#include "imaging/RandomSource.h"

// The ways ScramblePixels can be carried out. All give the same words and leave the generator
// in the same state; ScramblePixels takes the fastest one the processor can run.
enum class ScramblePath {
    kPortable,  // plain C++, for every processor
    kAvx2,      // x86 (64- or 32-bit) with AVX2, chosen at run time
};

// Every path, for the tests and benchmarks that run each one.
inline constexpr ScramblePath kScramblePaths[] = {ScramblePath::kPortable, ScramblePath::kAvx2};

const char* ScramblePathName(ScramblePath path);

bool CanScrambleWith(ScramblePath path);

// ScramblePixels on a given path, so that tests and benchmarks reach every one of them. A
// path the processor cannot run falls back to the portable one.
void ScramblePixelsWith(ScramblePath path, PixelBuffer& buffer, RandomSource& random);
