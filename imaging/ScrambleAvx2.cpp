// The scramble with AVX2, for x86 processors that have it, 64- or 32-bit (checked at run time).
//
// Pass 1 takes eight blocks (three rows of 24 pixels) at a time: their sums, averages and
// comparisons in vectors. When all 72 pixels differ from their averages, their 72 draws come
// at once, each lane's state jumped straight from the state before the eight blocks; when
// each block either changes whole or not at all, the jumps follow each changing block's
// rank. A block with only some pixels at its average takes the eight one by one.
//
// Pass 2 draws in lanes whose states are jumped apart, so that each lane makes a piece of
// the one sequence. Three draws in a row give a triple of swap slots (a, b, c); the three
// swaps with the group's first pixel make one permutation of the ten pixels, looked up in a
// table of the thousand triples. A group's ten triples then compose with ten byte shuffles,
// and its pixels move once.
#include "imaging/ScramblePathInternals.h"

#if defined(__x86_64__) || defined(__i386__)

#include <immintrin.h>

#include <algorithm>
#include <array>
#include <cstdint>

#define TESSARO_AVX2 __attribute__((target("avx2")))

namespace scramble {

namespace {

constexpr int kLanes = 8;

// A jump for each lane of a vector of states.
struct LaneJumps {
    alignas(32) std::uint32_t multipliers[kLanes];
    alignas(32) std::uint32_t increments[kLanes];
};

// Lane i goes from the state before a run of draws to the state that draw number draws[i]
// of the run (counted from 0) leaves.
constexpr LaneJumps MakeLaneJumps(const std::array<int, kLanes>& draws)
{
    LaneJumps jumps{};
    for (int i = 0; i < kLanes; ++i) {
        const RandomJump jump = RandomSource::Jump(static_cast<std::uint64_t>(draws[i]) + 1);
        jumps.multipliers[i] = jump.multiplier;
        jumps.increments[i] = jump.increment;
    }
    return jumps;
}

// Every lane skips `draws` draws.
constexpr LaneJumps MakeStride(int draws)
{
    const RandomJump jump = RandomSource::Jump(static_cast<std::uint64_t>(draws));
    LaneJumps jumps{};
    for (int i = 0; i < kLanes; ++i) {
        jumps.multipliers[i] = jump.multiplier;
        jumps.increments[i] = jump.increment;
    }
    return jumps;
}

// GCC turns a multiply by a known constant into a longer chain of shifts and adds; a value
// it cannot see stays one multiply.
TESSARO_AVX2 inline __m256i Opaque(__m256i x)
{
    __asm__("" : "+x"(x));
    return x;
}

TESSARO_AVX2 inline __m256i Apply(const LaneJumps& jumps, __m256i states)
{
    const __m256i m = _mm256_load_si256(reinterpret_cast<const __m256i*>(jumps.multipliers));
    const __m256i c = _mm256_load_si256(reinterpret_cast<const __m256i*>(jumps.increments));
    return _mm256_add_epi32(_mm256_mullo_epi32(states, m), c);
}

constexpr int kChunkBlocks = kLanes;  // blocks side by side in one step: 24 columns, three vectors
constexpr int kBlockDraws = kBlockSize * kBlockSize;

// Lane indices for vpermd: result lane i takes lane lanes[i].
struct LaneIndex {
    alignas(32) std::int32_t lanes[kLanes];
};

TESSARO_AVX2 inline __m256i Permute(__m256i x, const LaneIndex& index)
{
    return _mm256_permutevar8x32_epi32(x, _mm256_load_si256(reinterpret_cast<const __m256i*>(index.lanes)));
}

// Vector v of a chunk row holds columns 8v..8v+7; column c is pixel c mod 3 of block c / 3.
// The columns with c mod 3 = k sit in lanes that differ between the three vectors, so one
// blend per class k gathers a whole class, each block's column at lane kClassLane[k][b].
constexpr int kLanes036 = 0b01001001;
constexpr int kLanes147 = 0b10010010;
constexpr int kLanes25 = 0b00100100;

constexpr LaneIndex kClassLane[3] = {
    {{0, 3, 6, 1, 4, 7, 2, 5}},
    {{1, 4, 7, 2, 5, 0, 3, 6}},
    {{2, 5, 0, 3, 6, 1, 4, 7}},
};

// For vector v of a row: the block of each column, to spread a value per block over its
// three columns.
constexpr std::array<LaneIndex, 3> MakeColumnBlocks()
{
    std::array<LaneIndex, 3> index{};
    for (int v = 0; v < 3; ++v)
        for (int i = 0; i < kLanes; ++i)
            index[v].lanes[i] = (v * kLanes + i) / kBlockSize;
    return index;
}

constexpr auto kColumnBlocks = MakeColumnBlocks();

// Lane b: the sum of block b's three columns of `columns` (one value per column of a row).
TESSARO_AVX2 inline __m256i SumPerBlock(const __m256i columns[3])
{
    const __m256i class0 =
        _mm256_blend_epi32(_mm256_blend_epi32(columns[0], columns[1], kLanes147), columns[2], kLanes25);
    const __m256i class1 =
        _mm256_blend_epi32(_mm256_blend_epi32(columns[0], columns[1], kLanes25), columns[2], kLanes036);
    const __m256i class2 =
        _mm256_blend_epi32(_mm256_blend_epi32(columns[0], columns[1], kLanes036), columns[2], kLanes147);
    return _mm256_add_epi32(Permute(class0, kClassLane[0]),
                            _mm256_add_epi32(Permute(class1, kClassLane[1]), Permute(class2, kClassLane[2])));
}

// floor(x / 9) in each lane: x × 0x38E38E39 / 2^33 is exact for every 32-bit x.
TESSARO_AVX2 inline __m256i DivideBy9(__m256i x)
{
    const __m256i m = _mm256_set1_epi32(0x38E38E39);
    const __m256i even = _mm256_mul_epu32(x, m);
    const __m256i odd = _mm256_mul_epu32(_mm256_srli_epi64(x, 32), m);
    return _mm256_blend_epi32(_mm256_srli_epi64(even, 33), _mm256_srli_epi64(odd, 1), 0b10101010);
}

// Of the eight blocks, those whose nine pixels all change draw nine numbers each, in block
// order; the others keep their words. kRanks[m] holds, for the set m of changing blocks,
// each block's count of changing blocks before it, and kRunJumps lane n the jump of 9n draws.
constexpr std::array<std::uint64_t, 256> MakeRanks()
{
    std::array<std::uint64_t, 256> ranks{};
    for (int m = 0; m < 256; ++m) {
        int before = 0;
        for (int b = 0; b < kChunkBlocks; ++b) {
            ranks[m] |= static_cast<std::uint64_t>(before) << (8 * b);
            before += (m >> b) & 1;
        }
    }
    return ranks;
}

constexpr auto kRanks = MakeRanks();

constexpr LaneJumps MakeRunJumps()
{
    LaneJumps jumps{};
    for (int n = 0; n < kLanes; ++n) {
        const RandomJump jump = RandomSource::Jump(static_cast<std::uint64_t>(kBlockDraws) * n);
        jumps.multipliers[n] = jump.multiplier;
        jumps.increments[n] = jump.increment;
    }
    return jumps;
}

constexpr LaneJumps kRunJumps = MakeRunJumps();
constexpr RandomJump kChunkDraws = RandomSource::Jump(kChunkBlocks * kBlockDraws);

// When every pixel of the eight blocks changes, the draw of pixel (column c, row r) is number
// 9 × (c / 3) + 3r + c mod 3.
constexpr std::array<std::array<LaneJumps, 3>, kBlockSize> MakeChunkJumps()
{
    std::array<std::array<LaneJumps, 3>, kBlockSize> jumps{};
    for (int r = 0; r < kBlockSize; ++r) {
        for (int v = 0; v < 3; ++v) {
            std::array<int, kLanes> draws{};
            for (int i = 0; i < kLanes; ++i) {
                const int column = v * kLanes + i;
                draws[i] = kBlockDraws * (column / kBlockSize) + kBlockSize * r + column % kBlockSize;
            }
            jumps[r][v] = MakeLaneJumps(draws);
        }
    }
    return jumps;
}

constexpr auto kChunkJumps = MakeChunkJumps();

// Within one changing block, the draw of pixel (column c, row r) is number 3r + c mod 3.
constexpr std::array<std::array<LaneJumps, 3>, kBlockSize> MakePixelJumps()
{
    std::array<std::array<LaneJumps, 3>, kBlockSize> jumps{};
    for (int r = 0; r < kBlockSize; ++r) {
        for (int v = 0; v < 3; ++v) {
            std::array<int, kLanes> draws{};
            for (int i = 0; i < kLanes; ++i)
                draws[i] = kBlockSize * r + (v * kLanes + i) % kBlockSize;
            jumps[r][v] = MakeLaneJumps(draws);
        }
    }
    return jumps;
}

constexpr auto kPixelJumps = MakePixelJumps();

// Block noise on eight blocks side by side; returns the state after their draws.
TESSARO_AVX2 std::uint32_t AddNoiseToChunk(std::uint32_t* topLeft, Index width, std::uint32_t state)
{
    std::uint32_t* const rows[kBlockSize] = {topLeft, topLeft + width, topLeft + 2 * width};
    const __m256i colorMask = _mm256_set1_epi32(static_cast<int>(kColorMask));

    __m256i words[kBlockSize][3];
    __m256i colours[kBlockSize][3];
    __m256i columnSums[3];
#pragma GCC unroll 3
    for (int v = 0; v < 3; ++v) {
#pragma GCC unroll 3
        for (int r = 0; r < kBlockSize; ++r) {
            words[r][v] = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(rows[r] + v * kLanes));
            colours[r][v] = _mm256_and_si256(words[r][v], colorMask);
        }
        columnSums[v] = _mm256_add_epi32(_mm256_add_epi32(colours[0][v], colours[1][v]), colours[2][v]);
    }
    const __m256i averages = DivideBy9(SumPerBlock(columnSums));

    // Each column's block average, and whether pixels equal theirs.
    __m256i columnAverages[3];
    __m256i equal[kBlockSize][3];
    __m256i anyEqual = _mm256_setzero_si256();
#pragma GCC unroll 3
    for (int v = 0; v < 3; ++v) {
        columnAverages[v] = Permute(averages, kColumnBlocks[v]);
#pragma GCC unroll 3
        for (int r = 0; r < kBlockSize; ++r) {
            equal[r][v] = _mm256_cmpeq_epi32(colours[r][v], columnAverages[v]);
            anyEqual = _mm256_or_si256(anyEqual, equal[r][v]);
        }
    }
    const __m256i outputMask = _mm256_set1_epi32(RandomSource::kMax);

    if (_mm256_testz_si256(anyEqual, anyEqual)) {
        // All 72 pixels change, so their draws are the next 72 numbers in block order.
        const __m256i first = _mm256_set1_epi32(static_cast<int>(state));
#pragma GCC unroll 3
        for (int r = 0; r < kBlockSize; ++r) {
#pragma GCC unroll 3
            for (int v = 0; v < 3; ++v) {
                const __m256i drawn = Apply(kChunkJumps[r][v], first);
                const __m256i noise = _mm256_and_si256(_mm256_srli_epi32(drawn, 16), outputMask);
                _mm256_storeu_si256(reinterpret_cast<__m256i*>(rows[r] + v * kLanes),
                                    _mm256_add_epi32(words[r][v], _mm256_add_epi32(columnAverages[v], noise)));
            }
        }
        return kChunkDraws(state);
    }

    // How many pixels of each block equal its average, as a negative count (a true
    // comparison is -1): 0 for a block whose pixels all change, -9 for a uniform one.
    __m256i columnEquals[3];
#pragma GCC unroll 3
    for (int v = 0; v < 3; ++v)
        columnEquals[v] = _mm256_add_epi32(_mm256_add_epi32(equal[0][v], equal[1][v]), equal[2][v]);
    const __m256i equals = SumPerBlock(columnEquals);
    const __m256i changing = _mm256_cmpeq_epi32(equals, _mm256_setzero_si256());
    const __m256i uniform = _mm256_cmpeq_epi32(equals, _mm256_set1_epi32(-kBlockDraws));
    const int changingSet = _mm256_movemask_ps(_mm256_castsi256_ps(changing));
    const int uniformSet = _mm256_movemask_ps(_mm256_castsi256_ps(uniform));

    if ((changingSet | uniformSet) != 0xFF) {
        // A block where some pixels equal the average and some not: one block at a time.
        for (int b = 0; b < kChunkBlocks; ++b)
            state = AddNoiseToBlock(topLeft + b * kBlockSize, width, state);
        return state;
    }
    if (changingSet == 0)
        return state;  // eight uniform blocks: nothing changes and nothing is drawn

    // The state before each changing block's first draw, then each pixel's own.
    const __m256i ranks = _mm256_cvtepu8_epi32(_mm_loadl_epi64(reinterpret_cast<const __m128i*>(&kRanks[changingSet])));
    const __m256i multipliers = _mm256_permutevar8x32_epi32(
        _mm256_load_si256(reinterpret_cast<const __m256i*>(kRunJumps.multipliers)), ranks);
    const __m256i increments = _mm256_permutevar8x32_epi32(
        _mm256_load_si256(reinterpret_cast<const __m256i*>(kRunJumps.increments)), ranks);
    const __m256i blockStates =
        _mm256_add_epi32(_mm256_mullo_epi32(_mm256_set1_epi32(static_cast<int>(state)), multipliers), increments);
#pragma GCC unroll 3
    for (int v = 0; v < 3; ++v) {
        const __m256i columnStates = Permute(blockStates, kColumnBlocks[v]);
        const __m256i columnChanges = Permute(changing, kColumnBlocks[v]);
#pragma GCC unroll 3
        for (int r = 0; r < kBlockSize; ++r) {
            const __m256i drawn = Apply(kPixelJumps[r][v], columnStates);
            const __m256i noise = _mm256_and_si256(_mm256_srli_epi32(drawn, 16), outputMask);
            const __m256i added = _mm256_and_si256(_mm256_add_epi32(columnAverages[v], noise), columnChanges);
            _mm256_storeu_si256(reinterpret_cast<__m256i*>(rows[r] + v * kLanes), _mm256_add_epi32(words[r][v], added));
        }
    }
    // After the draws of the changing blocks: those before the last block, and the last one.
    const int changingBlocks = static_cast<int>(kRanks[changingSet] >> (8 * (kChunkBlocks - 1))) + (changingSet >> 7);
    return RandomSource::Jump(static_cast<std::uint64_t>(changingBlocks) * kBlockDraws)(state);
}

TESSARO_AVX2 std::uint32_t AddBlockNoise(PixelBuffer& buffer, std::uint32_t state)
{
    const Index w = buffer.width;
    const Index blocksPerRow = w / kBlockSize;
    const Index chunkedBlocks = blocksPerRow / kChunkBlocks * kChunkBlocks;
    for (Index top = 0; w >= kBlockSize && top + kBlockSize <= buffer.height; top += kBlockSize) {
        std::uint32_t* const row = buffer.words + top * w;
        Index block = 0;
        for (; block < chunkedBlocks; block += kChunkBlocks)
            state = AddNoiseToChunk(row + block * kBlockSize, w, state);
        for (; block < blocksPerRow; ++block)
            state = AddNoiseToBlock(row + block * kBlockSize, w, state);
    }
    return state;
}

constexpr int kTriples = kGroupLength * kGroupLength * kGroupLength;
constexpr int kTriplesPerGroup = kSwapsPerGroup / 3;
static_assert(kTriplesPerGroup * 3 == kSwapsPerGroup);

// kTripleShuffles[100a + 10b + c][j] is the slot whose pixel the swaps (0 a), (0 b), (0 c),
// made in this order, bring to slot j. Bytes 10 to 15 stay where they are.
struct alignas(16) Shuffle {
    std::uint8_t from[16];
};

constexpr std::array<Shuffle, kTriples> MakeTripleShuffles()
{
    std::array<Shuffle, kTriples> shuffles{};
    for (int t = 0; t < kTriples; ++t) {
        const int slots[3] = {t / 100, t / 10 % 10, t % 10};
        std::uint8_t from[16];
        for (int j = 0; j < 16; ++j)
            from[j] = static_cast<std::uint8_t>(j);
        for (const int slot : slots) {
            const std::uint8_t first = from[0];
            from[0] = from[slot];
            from[slot] = first;
        }
        for (int j = 0; j < 16; ++j)
            shuffles[t].from[j] = from[j];
    }
    return shuffles;
}

alignas(64) constexpr std::array<Shuffle, kTriples> kTripleShuffles = MakeTripleShuffles();

// Triples are drawn sixteen at a time: 16-bit lane 2i holds triple 2i and lane 2i + 1 triple
// 2i + 1, from the states of "even" and "odd" vectors of eight lanes, one pair for each of
// the triple's three draws.
constexpr int kTriplesPerStep = 2 * kLanes;
constexpr int kDrawsPerStep = kTriplesPerStep * 3;

constexpr std::array<std::array<LaneJumps, 3>, 2> MakeTripleJumps()
{
    std::array<std::array<LaneJumps, 3>, 2> jumps{};
    for (int parity = 0; parity < 2; ++parity) {
        for (int d = 0; d < 3; ++d) {
            std::array<int, kLanes> draws{};
            for (int i = 0; i < kLanes; ++i)
                draws[i] = 3 * (2 * i + parity) + d;
            jumps[parity][d] = MakeLaneJumps(draws);
        }
    }
    return jumps;
}

constexpr auto kTripleJumps = MakeTripleJumps();
constexpr LaneJumps kTripleStride = MakeStride(kDrawsPerStep);

// Groups are drawn for this many at a time, and then moved: small enough for the drawing
// of one chunk and the moving of the last to overlap in the processor. A whole chunk is a
// whole number of steps, so the lanes run on from one chunk to the next.
constexpr int kChunkGroups = 16;
constexpr int kChunkTriples = kChunkGroups * kTriplesPerGroup;
static_assert(kChunkTriples % kTriplesPerStep == 0);

class TripleDrawer {
public:
    TESSARO_AVX2 explicit TripleDrawer(std::uint32_t state)
    {
        const __m256i first = _mm256_set1_epi32(static_cast<int>(state));
#pragma GCC unroll 2
        for (int parity = 0; parity < 2; ++parity)
#pragma GCC unroll 3
            for (int d = 0; d < 3; ++d)
                m_states[parity][d] = Apply(kTripleJumps[parity][d], first);
    }

    // Writes the table offsets (16 × index) of the next `count` triples, rounded up to a step.
    TESSARO_AVX2 void Draw(int count, std::uint16_t* offsets)
    {
        // slot = r - 10 × floor(r / 10), r the draw (the state's bits 16 to 30), and the
        // triple's table offset is 1600 a + 160 b + 16 c. floor(r / 10) is (r × 0xCCCD) >> 19,
        // exact below 2^16; its lowest three bits are cleared rather than shifted out, so
        // its weight is 10 / 8 of the slot's. The products run modulo 2^16, where the offset
        // (below 16000) is exact and 1600, 160 and 16 times bit 15 vanish: only the quotient
        // needs bit 15 cleared.
        const __m256i outputMask = _mm256_set1_epi16(RandomSource::kMax);
        const __m256i tenthTimes8 = _mm256_set1_epi16(static_cast<short>(0xCCCD));
        const __m256i notLow3 = _mm256_set1_epi16(static_cast<short>(0xFFF8));
        static constexpr short kWeights[3] = {1600, 160, 16};
        __m256i weights[3];
        __m256i tenthWeights[3];
#pragma GCC unroll 3
        for (int d = 0; d < 3; ++d) {
            weights[d] = Opaque(_mm256_set1_epi16(kWeights[d]));
            tenthWeights[d] = Opaque(_mm256_set1_epi16(static_cast<short>(kWeights[d] * 10 / 8)));
        }
        for (int n = 0; n < count; n += kTriplesPerStep) {
            __m256i slotTerms = _mm256_setzero_si256();
#pragma GCC unroll 3
            for (int d = 0; d < 3; ++d) {
                // Bits 16 to 31 of the even lanes' states into the even 16-bit lanes, of the
                // odd lanes' into the odd ones.
                const __m256i high = _mm256_blend_epi16(_mm256_srli_epi32(m_states[0][d], 16), m_states[1][d],
                                                        0b10101010);
                m_states[0][d] = Apply(kTripleStride, m_states[0][d]);
                m_states[1][d] = Apply(kTripleStride, m_states[1][d]);
                const __m256i tenths8 =
                    _mm256_and_si256(_mm256_mulhi_epu16(_mm256_and_si256(high, outputMask), tenthTimes8), notLow3);
                slotTerms = _mm256_add_epi16(slotTerms, _mm256_sub_epi16(_mm256_mullo_epi16(high, weights[d]),
                                                                         _mm256_mullo_epi16(tenths8, tenthWeights[d])));
            }
            _mm256_storeu_si256(reinterpret_cast<__m256i*>(offsets + n), slotTerms);
        }
    }

private:
    __m256i m_states[2][3];  // [even or odd triples][draw of the triple]
};

TESSARO_AVX2 inline __m128i TripleShuffle(std::uint16_t offset)
{
    const auto* table = reinterpret_cast<const std::uint8_t*>(kTripleShuffles.data());
    return _mm_load_si128(reinterpret_cast<const __m128i*>(table + offset));
}

// Words `index` (0..9) of a group from its words 0..7 (`low`) or, for 8 and 9, from its
// words 2..9 (`high`, lanes 6 and 7: vpermd takes an index's low three bits, and 8 + 6 and
// 9 + 6 end in 6 and 7).
TESSARO_AVX2 inline __m256i GatherWords(__m256i low, __m256i high, __m256i index)
{
    const __m256i fromLow = _mm256_permutevar8x32_epi32(low, index);
    const __m256i fromHigh = _mm256_permutevar8x32_epi32(high, _mm256_add_epi32(index, _mm256_set1_epi32(6)));
    return _mm256_blendv_epi8(fromLow, fromHigh, _mm256_cmpgt_epi32(index, _mm256_set1_epi32(7)));
}

// Moves the group's ten pixels by the permutation its ten triples compose to.
TESSARO_AVX2 inline void SwapGroup(std::uint32_t* group, const std::uint16_t* offsets)
{
    // Byte j of `from` is the slot whose pixel the swaps so far bring to slot j; after more
    // swaps, slot j holds what was at their own from[j], so composing is one lookup.
    __m128i from = TripleShuffle(offsets[0]);
#pragma GCC unroll 9
    for (int t = 1; t < kTriplesPerGroup; ++t)
        from = _mm_shuffle_epi8(from, TripleShuffle(offsets[t]));

    // Slots 0..7 in one vector, slots 8 and 9 in scalar moves (through bytes 8 and 9 of
    // `from`), which load before the vector store.
    const __m256i low = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(group));
    const __m256i high = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(group + 2));
    const __m256i first8 = GatherWords(low, high, _mm256_cvtepu8_epi32(from));
    const auto last2 = static_cast<unsigned>(_mm_extract_epi16(from, 4));
    const std::uint32_t word8 = group[last2 & 0xFF];
    const std::uint32_t word9 = group[last2 >> 8];
    _mm256_storeu_si256(reinterpret_cast<__m256i*>(group), first8);
    group[8] = word8;
    group[9] = word9;
}

TESSARO_AVX2 std::uint32_t SwapWithinGroups(PixelBuffer& buffer, std::uint32_t state)
{
    const Index groupsPerRow = GroupsPerRow(buffer.width);
    const Index groups = groupsPerRow * buffer.height;
    TripleDrawer drawer(state);
    std::uint16_t offsets[kChunkTriples];
    std::uint32_t* row = buffer.words;
    Index column = 0;  // group index within the row
    for (Index done = 0; done < groups; done += kChunkGroups) {
        const int count = static_cast<int>(std::min<Index>(kChunkGroups, groups - done));
        drawer.Draw(count * kTriplesPerGroup, offsets);
        for (int g = 0; g < count; ++g) {
            SwapGroup(row + column * kGroupLength, offsets + g * kTriplesPerGroup);
            if (++column == groupsPerRow) {
                column = 0;
                row += buffer.width;
            }
        }
    }
    return RandomSource::Jump(static_cast<std::uint64_t>(groups) * kSwapsPerGroup)(state);
}

}  // namespace

bool CanRunAvx2()
{
    // The feature bits are read once at start-up; a call from a static constructor could
    // come first, so read them now. The answer includes the system saving YMM registers.
    __builtin_cpu_init();
    return __builtin_cpu_supports("avx2");
}

std::uint32_t ScrambleAvx2(PixelBuffer& buffer, std::uint32_t state)
{
    state = AddBlockNoise(buffer, state);
    return SwapWithinGroups(buffer, state);
}

}  // namespace scramble

#else

namespace scramble {

bool CanRunAvx2()
{
    return false;
}

// Never called, since CanRunAvx2 says no; the portable path is the answer all the same.
std::uint32_t ScrambleAvx2(PixelBuffer& buffer, std::uint32_t state)
{
    return ScramblePortable(buffer, state);
}

}  // namespace scramble

#endif
