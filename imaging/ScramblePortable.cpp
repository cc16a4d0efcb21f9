// The scramble in plain C++: what every processor runs when no faster path fits it.
#include "imaging/ScrambleSteps.h"

#include <algorithm>
#include <array>
#include <cstdint>

namespace scramble {

namespace {

// kDrawJumps[d] takes a state to the state d + 1 draws later.
template <int count>
constexpr std::array<RandomJump, count> DrawJumps()
{
    std::array<RandomJump, count> jumps{};
    for (int d = 0; d < count; ++d)
        jumps[d] = RandomSource::Jump(static_cast<std::uint64_t>(d) + 1);
    return jumps;
}

constexpr RandomJump kOneDraw = RandomSource::Jump(1);
constexpr auto kBlockDrawJumps = DrawJumps<kBlockSize * kBlockSize>();

// Swap slots are drawn for this many groups at a time, in lanes of independent draws.
constexpr int kChunkGroups = 16;
constexpr int kLanes = 8;
constexpr int kChunkDraws = kChunkGroups * kSwapsPerGroup;
static_assert(kChunkDraws % kLanes == 0);
constexpr auto kLaneJumps = DrawJumps<kLanes>();
constexpr RandomJump kLaneStride = RandomSource::Jump(kLanes);

void AddBlockNoise(PixelBuffer& buffer, std::uint32_t& state)
{
    const Index w = buffer.width;
    for (Index top = 0; w >= kBlockSize && top + kBlockSize <= buffer.height; top += kBlockSize) {
        for (Index left = 0; left + kBlockSize <= w; left += kBlockSize)
            state = AddNoiseToBlock(buffer.words + top * w + left, w, state);
    }
}

// Draws the swap slots (r mod 10) of the `count` numbers that follow `state`, rounded up to
// whole lanes. Lane i holds every kLanes-th draw from the i-th on, so the lanes' multiplies
// do not wait for one another.
void DrawSwapSlots(std::uint32_t state, int count, std::uint8_t* slots)
{
    std::uint32_t lanes[kLanes];
    for (int i = 0; i < kLanes; ++i)
        lanes[i] = kLaneJumps[i](state);
    for (int n = 0; n < count; n += kLanes) {
        for (int i = 0; i < kLanes; ++i) {
            slots[n + i] = static_cast<std::uint8_t>(RandomSource::Output(lanes[i]) % kGroupLength);
            lanes[i] = kLaneStride(lanes[i]);
        }
    }
}

// The group's 30 swaps, each between its first pixel and pixel `slot`. The first pixel is
// carried in a register; it is also stored before each swap, so that a slot of 0 takes
// back what it gives and the swap needs no branch.
void SwapGroup(std::uint32_t* group, const std::uint8_t* slots)
{
    std::uint32_t hand = group[0];
    for (int i = 0; i < kSwapsPerGroup; ++i) {
        std::uint32_t& other = group[slots[i]];
        group[0] = hand;
        const std::uint32_t taken = other;
        other = hand;
        hand = taken;
    }
    group[0] = hand;
}

void SwapWithinGroups(PixelBuffer& buffer, std::uint32_t& state)
{
    const Index groups = GroupsPerRow(buffer.width);
    std::uint8_t slots[kChunkDraws];
    for (Index y = 0; groups != 0 && y < buffer.height; ++y) {
        std::uint32_t* const row = buffer.words + y * buffer.width;
        for (Index first = 0; first < groups; first += kChunkGroups) {
            const int count = static_cast<int>(std::min<Index>(kChunkGroups, groups - first));
            DrawSwapSlots(state, count * kSwapsPerGroup, slots);
            for (int g = 0; g < count; ++g)
                SwapGroup(row + (first + g) * kGroupLength, slots + g * kSwapsPerGroup);
            state = RandomSource::Jump(static_cast<std::uint64_t>(count) * kSwapsPerGroup)(state);
        }
    }
}

}  // namespace

std::uint32_t AddNoiseToBlock(std::uint32_t* topLeft, Index width, std::uint32_t state)
{
    std::uint32_t* const pixels[kBlockSize * kBlockSize] = {
        topLeft,             topLeft + 1,             topLeft + 2,
        topLeft + width,     topLeft + width + 1,     topLeft + width + 2,
        topLeft + 2 * width, topLeft + 2 * width + 1, topLeft + 2 * width + 2,
    };
    std::uint32_t colours[kBlockSize * kBlockSize];
    std::uint32_t sum = 0;
    for (int i = 0; i < kBlockSize * kBlockSize; ++i) {
        colours[i] = *pixels[i] & kColorMask;
        sum += colours[i];
    }
    const std::uint32_t average = sum / 9;

    bool allDiffer = true;
    for (const std::uint32_t colour : colours)
        allDiffer &= colour != average;
    if (allDiffer) {
        // Nine draws in a row: each state comes straight from the block's first one, so the
        // multiplies need not wait for one another.
        for (int i = 0; i < kBlockSize * kBlockSize; ++i)
            *pixels[i] += average + Noise(kBlockDrawJumps[i](state));
        return kBlockDrawJumps.back()(state);
    }
    for (int i = 0; i < kBlockSize * kBlockSize; ++i) {
        if (colours[i] == average)
            continue;
        state = kOneDraw(state);
        *pixels[i] += average + Noise(state);  // one 32-bit addition: carries cross channels
    }
    return state;
}

std::uint32_t ScramblePortable(PixelBuffer& buffer, std::uint32_t state)
{
    AddBlockNoise(buffer, state);
    SwapWithinGroups(buffer, state);
    return state;
}

}  // namespace scramble
