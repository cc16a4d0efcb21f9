// Scrambles small pictures of any size and content on every path the processor runs and
// holds each result against the plain reference. Input: width and height (one byte each,
// 0..63), the generator's seed (four bytes), then the words, four bytes each, little-endian;
// words the input lacks are 0.
#include "tests/support/ReferenceScramble.h"
#include "imaging/ScramblePathChoice.h"

#include <sanitizer/asan_interface.h>

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <vector>

namespace {

constexpr std::size_t kGuard = 64;
constexpr std::uint32_t kGuardWord = 0xDEADBEEF;

void Fail(ScramblePath path, const char* what, int width, int height)
{
    std::fprintf(stderr, "ScramblePixels (%s path) %dx%d: %s\n", ScramblePathName(path), width, height, what);
    std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const auto byte = [&](std::size_t i) -> std::uint32_t { return i < size ? data[i] : 0; };
    const auto word = [&](std::size_t i) {
        return byte(i) | byte(i + 1) << 8 | byte(i + 2) << 16 | byte(i + 3) << 24;
    };
    const int width = static_cast<int>(byte(0) & 63);
    const int height = static_cast<int>(byte(1) & 63);
    const std::uint32_t seed = word(2);
    const std::size_t count = static_cast<std::size_t>(width) * height;

    std::vector<std::uint32_t> picture(count);
    for (std::size_t i = 0; i < count; ++i)
        picture[i] = word(6 + 4 * i);

    std::vector<std::uint32_t> expected = picture;
    RandomSource referenceRandom(seed);
    PixelBuffer referenceBuffer{expected.data(), width, height};
    ReferenceScramble(referenceBuffer, referenceRandom);

    for (const ScramblePath path : kScramblePaths) {
        if (!CanScrambleWith(path))
            continue;
        // The picture sits between guard words that ASan also forbids touching.
        std::vector<std::uint32_t> storage(kGuard + count + kGuard, kGuardWord);
        std::copy(picture.begin(), picture.end(), storage.begin() + kGuard);
        ASAN_POISON_MEMORY_REGION(storage.data(), kGuard * sizeof(std::uint32_t));
        ASAN_POISON_MEMORY_REGION(storage.data() + kGuard + count, kGuard * sizeof(std::uint32_t));
        RandomSource random(seed);
        PixelBuffer buffer{storage.data() + kGuard, width, height};
        ScramblePixelsWith(path, buffer, random);
        ASAN_UNPOISON_MEMORY_REGION(storage.data(), storage.size() * sizeof(std::uint32_t));

        for (std::size_t i = 0; i < kGuard; ++i) {
            if (storage[i] != kGuardWord || storage[kGuard + count + i] != kGuardWord)
                Fail(path, "wrote outside the picture", width, height);
        }
        for (std::size_t i = 0; i < count; ++i) {
            if (storage[kGuard + i] != expected[i])
                Fail(path, "differs from the reference", width, height);
        }
        if (random.State() != referenceRandom.State())
            Fail(path, "drew a different count of numbers from the reference", width, height);
    }
    return 0;
}
