#include "imaging/ScramblePixels.h"

#include "imaging/ScramblePaths.h"
#include "imaging/ScrambleSteps.h"

const char* ScramblePathName(ScramblePath path)
{
    switch (path) {
    case ScramblePath::kPortable:
        return "Portable";
    }
    return "?";
}

bool CanScrambleWith(ScramblePath path)
{
    switch (path) {
    case ScramblePath::kPortable:
        return true;
    }
    return false;
}

void ScramblePixelsWith(ScramblePath path, PixelBuffer& buffer, RandomSource& random)
{
    // A picture with no words has nothing to scramble and draws nothing.
    if (buffer.width == 0 || buffer.height == 0)
        return;
    (void)path;  // one path so far
    const std::uint32_t state = scramble::ScramblePortable(buffer, random.State());
    random.Seed(state);  // continue the sequence where the last draw left it
}

void ScramblePixels(PixelBuffer& buffer, RandomSource& random)
{
    ScramblePixelsWith(ScramblePath::kPortable, buffer, random);
}

void ScramblePixels(PixelBuffer& buffer)
{
    ScramblePixels(buffer, ThreadRandomSource());
}
