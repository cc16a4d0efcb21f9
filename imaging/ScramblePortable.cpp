// The scramble in plain C++: what every processor runs when no faster path fits it.
#include "imaging/ScramblePathInternals.h"

#include <array>
#include <cstdint>

namespace scramble {

namespace {

// DrawJumps<n>()[d] takes a state to the state d + 1 draws later.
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

// Draws come from lanes of independent states, lane i making draws i, i + 6, i + 12, ... of
// a run, so that the lanes' multiplies do not wait for one another. Six lanes divide a
// group's 30 draws, so the lanes run on from one group to the next.
constexpr int kLanes = 6;
static_assert(kSwapsPerGroup % kLanes == 0);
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

// The group's 30 swaps, each between its first pixel and pixel r mod 10. The first pixel is
// carried in a register; it is also stored before each swap, so that a slot of 0 takes
// back what it gives and the swap needs no branch.
void SwapGroup(std::uint32_t* group, std::uint32_t (&lanes)[kLanes])
{
    std::uint32_t hand = group[0];
    for (int round = 0; round < kSwapsPerGroup / kLanes; ++round) {
#pragma GCC unroll 6
        for (std::uint32_t& lane : lanes) {
            std::uint32_t& other = group[Drawn(lane) % kGroupLength];
            lane = kLaneStride(lane);
            group[0] = hand;
            const std::uint32_t taken = other;
            other = hand;
            hand = taken;
        }
    }
    group[0] = hand;
}

void SwapWithinGroups(PixelBuffer& buffer, std::uint32_t& state)
{
    const Index groupsPerRow = GroupsPerRow(buffer.width);
    std::uint32_t lanes[kLanes];
    for (int i = 0; i < kLanes; ++i)
        lanes[i] = kLaneJumps[i](state);
    for (Index y = 0; groupsPerRow != 0 && y < buffer.height; ++y) {
        std::uint32_t* const row = buffer.words + y * buffer.width;
        for (Index g = 0; g < groupsPerRow; ++g)
            SwapGroup(row + g * kGroupLength, lanes);
    }
    state = RandomSource::Jump(static_cast<std::uint64_t>(groupsPerRow) * buffer.height * kSwapsPerGroup)(state);
}

}  // namespace

std::uint32_t AddNoiseToBlock(std::uint32_t* topLeft, Index width, std::uint32_t state)
{
    constexpr int kPixels = kBlockSize * kBlockSize;
    const Index offsets[kPixels] = {0, 1, 2, width, width + 1, width + 2, 2 * width, 2 * width + 1, 2 * width + 2};
    std::uint32_t colours[kPixels];
    std::uint32_t sum = 0;
#pragma GCC unroll 9
    for (int i = 0; i < kPixels; ++i) {
        colours[i] = topLeft[offsets[i]] & kColorMask;
        sum += colours[i];
    }
    const std::uint32_t average = sum / 9;

    bool allDiffer = true;
#pragma GCC unroll 9
    for (const std::uint32_t colour : colours)
        allDiffer &= colour != average;
    if (allDiffer) {
        // Nine draws in a row: each state comes straight from the block's first one, so the
        // multiplies need not wait for one another.
#pragma GCC unroll 9
        for (int i = 0; i < kPixels; ++i)
            topLeft[offsets[i]] += average + Noise(kBlockDrawJumps[i](state));
        return kBlockDrawJumps.back()(state);
    }
#pragma GCC unroll 9
    for (int i = 0; i < kPixels; ++i) {
        if (colours[i] == average)
            continue;
        state = kOneDraw(state);
        topLeft[offsets[i]] += average + Noise(state);  // one 32-bit addition: carries cross channels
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
