#include "platform/framework/CException.h"

#include <gtest/gtest.h>

#include <cstddef>
#include <cstdint>
#include <limits>

namespace {

constexpr std::size_t kMax = std::numeric_limits<std::size_t>::max();

// An allocation whose result goes unused may be left out altogether; this one is kept.
const void* volatile keptArray;

template <class T>
void AllocateAndKeep(std::size_t count)
{
    const auto array = AllocateArray<T>(count);
    keptArray = array.get();
}

class AllocateArrayOfWords : public testing::TestWithParam<std::size_t> {};

TEST_P(AllocateArrayOfWords, RaisesMemoryExceptionForACountThatCannotBeHad)
{
    EXPECT_THROW(AllocateAndKeep<std::uint32_t>(GetParam()), CMemoryException);
}

INSTANTIATE_TEST_SUITE_P(ImpossibleCounts, AllocateArrayOfWords,
                         testing::Values(kMax,
                                         kMax / 4 + 1,  // count * 4 wraps round to 0
                                         kMax / 4 + 2,  // wraps round to a small size
                                         kMax / 4,      // fits in size_t, too big for an array
                                         kMax / 8));    // half the address space: not to be had

TEST(AllocateArray, RaisesMemoryExceptionForBytesBeyondMemory)
{
    EXPECT_THROW(AllocateAndKeep<char>(kMax), CMemoryException);
}

TEST(AllocateArray, GivesAnArrayOfTheCountAskedFor)
{
    for (const std::size_t count : {std::size_t{0}, std::size_t{1}, std::size_t{1920 * 1080}}) {
        SCOPED_TRACE(count);
        const auto words = AllocateArray<std::uint32_t>(count);
        ASSERT_NE(words, nullptr);
        for (std::size_t i = 0; i < count; ++i)
            words[i] = static_cast<std::uint32_t>(i);
        if (count > 0) {
            EXPECT_EQ(words[count - 1], count - 1);
        }
    }
}

}  // namespace
