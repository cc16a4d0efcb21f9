#include "imaging/StaleCopy.h"

#include <cstddef>
#include <cstring>

namespace {

constexpr std::uint64_t kColorPair = 0x00FFFFFF00FFFFFF;
constexpr std::uint64_t kMultiplier = 0x9FB21C651E98DF25;  // odd: every step below can be undone

// One step of a lane: a different word, or a different state, always gives a different state.
constexpr std::uint64_t Mix(std::uint64_t state, std::uint64_t words)
{
    return (state ^ words) * kMultiplier;
}

}  // namespace

bool RingIsWhollyColor(const PixelBuffer& picture, std::uint32_t color)
{
    const int width = picture.width;
    const int height = picture.height;
    if (width <= 0 || height <= 0)
        return false;
    const auto is = [&](int x, int y) {
        return ColorOf(picture.words[static_cast<std::size_t>(y) * width + x]) == ColorOf(color);
    };
    for (int x = 0; x < width; ++x) {
        if (!is(x, 0) || !is(x, height - 1))
            return false;
    }
    for (int y = 1; y < height - 1; ++y) {
        if (!is(0, y) || !is(width - 1, y))
            return false;
    }
    return true;
}

std::uint64_t PictureFingerprint(const PixelBuffer& picture)
{
    const std::size_t count = static_cast<std::size_t>(picture.width) * static_cast<std::size_t>(picture.height);
    const std::uint64_t size = (static_cast<std::uint64_t>(static_cast<std::uint32_t>(picture.width)) << 32) |
                               static_cast<std::uint32_t>(picture.height);
    // Four lanes of two words each, so that the multiplications run side by side.
    std::uint64_t lanes[4] = {Mix(1, size), Mix(2, size), Mix(3, size), Mix(4, size)};
    std::size_t i = 0;
    for (; i + 8 <= count; i += 8) {
        for (int lane = 0; lane < 4; ++lane) {
            std::uint64_t pair;
            std::memcpy(&pair, picture.words + i + 2 * lane, sizeof pair);
            lanes[lane] = Mix(lanes[lane], pair & kColorPair);
        }
    }
    for (; i < count; ++i)
        lanes[0] = Mix(lanes[0], ColorOf(picture.words[i]));
    return Mix(Mix(Mix(lanes[0], lanes[1]), lanes[2]), lanes[3]);
}
