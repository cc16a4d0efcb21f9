#include "imaging/ScramblePixels.h"

#include "imaging/ScramblePathChoice.h"
#include "imaging/ScramblePathInternals.h"

const char* ScramblePathName(ScramblePath path)
{
    return path == ScramblePath::kAvx2 ? "Avx2" : "Portable";
}

bool CanScrambleWith(ScramblePath path)
{
    switch (path) {
    case ScramblePath::kPortable:
        return true;
    case ScramblePath::kAvx2:
        return scramble::CanRunAvx2();
    }
    return false;
}

void ScramblePixelsWith(ScramblePath path, PixelBuffer& buffer, RandomSource& random)
{
    // A picture with no words has nothing to scramble and draws nothing.
    if (buffer.width == 0 || buffer.height == 0)
        return;
    const bool avx2 = path == ScramblePath::kAvx2 && CanScrambleWith(path);
    const std::uint32_t state = avx2 ? scramble::ScrambleAvx2(buffer, random.State())
                                     : scramble::ScramblePortable(buffer, random.State());
    random.Seed(state);  // continue the sequence where the last draw left it
}

void ScramblePixels(PixelBuffer& buffer, RandomSource& random)
{
    static const ScramblePath fastest =
        CanScrambleWith(ScramblePath::kAvx2) ? ScramblePath::kAvx2 : ScramblePath::kPortable;
    ScramblePixelsWith(fastest, buffer, random);
}

void ScramblePixels(PixelBuffer& buffer)
{
    ScramblePixels(buffer, ThreadRandomSource());
}
