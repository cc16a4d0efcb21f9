/*
 * Pins down how GDI copies bitmap bits to and from memory, and when a bitmap can be selected,
 * replaced and deleted. The fixture paints a known pattern into a 5 by 3 bitmap selected into a
 * memory device context; the tests then read or change it through one call and check the result
 * through another, or against the pattern computed in memory. Tests that delete the bitmap or the
 * device context themselves leave the members in a state that the fixture's teardown can handle.
 */
#include "platform/Wine.h"
#include "tests/support/CaseName.h"
#include "tests/support/ScreenTestSupport.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <vector>

namespace {

// Odd sizes, so that a mix-up of width and height or rows and columns shows.
constexpr int kWidth = 5;
constexpr int kHeight = 3;
// 5 * 3 * 4 = 60 bytes: the rows of 20 bytes follow each other without padding, which `SetUp`
// checks.
constexpr LONG kBytes = kWidth * kHeight * 4;
constexpr unsigned char kGuard = 0xCD;

// What the pattern must read back as: rows top first, each pixel a word 0x00RRGGBB.
std::vector<std::uint32_t> PatternWords()
{
    std::vector<std::uint32_t> words;
    for (int y = 0; y < kHeight; ++y)
        for (int x = 0; x < kWidth; ++x)
            words.push_back(RgbWord(PatternColour(x, y)));
    return words;
}

// The same words as they lie in memory: on a little-endian machine 0x00RRGGBB becomes the bytes
// BB, GG, RR, 00.
std::vector<unsigned char> PatternBytes()
{
    const std::vector<std::uint32_t> words = PatternWords();
    std::vector<unsigned char> bytes(kBytes);
    std::memcpy(bytes.data(), words.data(), bytes.size());
    return bytes;
}

// A bitmap in the display's format, selected into a memory device context and painted
// with the pattern, as the overlay keeps its frame surface.
class DisplayBitmap : public testing::Test {
protected:
    // A failed assertion here skips the test body but not `TearDown`, so teardown must cope with
    // members that are still null.
    void SetUp() override
    {
        HDC screen = GetDC(nullptr);
        m_dc = CreateCompatibleDC(screen);
        m_bitmap = CreateCompatibleBitmap(screen, kWidth, kHeight);
        ReleaseDC(nullptr, screen);
        ASSERT_TRUE(m_dc && m_bitmap);
        m_original = SelectObject(m_dc, m_bitmap);

        BITMAP info{};
        ASSERT_TRUE(GetObjectW(m_bitmap, sizeof(info), &info));
        ASSERT_EQ(info.bmBitsPixel, 32) << "the display must run at 32 bits per pixel";
        ASSERT_EQ(info.bmWidthBytes, kWidth * 4);

        PaintPattern(m_dc, kWidth, kHeight);
    }

    void TearDown() override
    {
        if (m_dc) {
            // Windows refuses to delete a bitmap that is still selected, so the original one goes
            // back in first.
            SelectObject(m_dc, m_original);
            DeleteDC(m_dc);
        }
        DeleteObject(m_bitmap);
    }

    HDC m_dc = nullptr;
    HBITMAP m_bitmap = nullptr;
    HGDIOBJ m_original = nullptr;
};

TEST_F(DisplayBitmap, GetBitmapBitsReadsRowsTopFirstAsRgbWords)
{
    std::vector<std::uint32_t> words(kWidth * kHeight);
    EXPECT_EQ(GetBitmapBits(m_bitmap, kBytes, words.data()), kBytes);
    EXPECT_EQ(words, PatternWords());

    const auto* bytes = reinterpret_cast<const unsigned char*>(words.data());
    const int last = (kWidth * kHeight - 1) * 4;
    const COLORREF colour = PatternColour(kWidth - 1, kHeight - 1);
    EXPECT_EQ((std::vector<unsigned char>(bytes + last, bytes + last + 4)),
              (std::vector<unsigned char>{GetBValue(colour), GetGValue(colour), GetRValue(colour), 0}))
        << "the last pixel in memory: blue, green, red, a byte without colour";
}

TEST_F(DisplayBitmap, SetBitmapBitsWritesRowsTopFirstFromRgbWords)
{
    std::vector<std::uint32_t> words(kWidth * kHeight);
    // Red, green and blue rise by different steps, so a swapped channel or pixel shows: the first
    // word is 0x102030, the fifteenth 0xF1E2D0.
    for (int i = 0; i < kWidth * kHeight; ++i)
        words[i] = (0x00102030u * static_cast<std::uint32_t>(i + 1)) & 0x00FFFFFFu;

    EXPECT_EQ(SetBitmapBits(m_bitmap, kBytes, words.data()), kBytes);
    for (int y = 0; y < kHeight; ++y)
        for (int x = 0; x < kWidth; ++x) {
            const std::uint32_t word = words[y * kWidth + x];
            // A COLORREF has red in its lowest byte, the word has it in the third, so the channels
            // are taken apart and put together again.
            EXPECT_EQ(GetPixel(m_dc, x, y), RGB(word >> 16, (word >> 8) & 0xFF, word & 0xFF))
                << "pixel " << x << "," << y;
        }
}

// A buffer whose last byte is the last one of a page with no access behind it: a call that
// touches one byte too many faults.
class BufferAtPageEnd {
public:
    explicit BufferAtPageEnd(std::size_t size)
    {
        SYSTEM_INFO system;
        GetSystemInfo(&system);
        const std::size_t page = system.dwPageSize;
        m_pages = static_cast<unsigned char*>(
            VirtualAlloc(nullptr, 2 * page, MEM_RESERVE | MEM_COMMIT, PAGE_READWRITE));
        DWORD previous;
        VirtualProtect(m_pages + page, page, PAGE_NOACCESS, &previous);
        // With a page of 4096 bytes and a size of 60 the data starts at offset 4036, and offset
        // 4096 is the first that faults. The size must not exceed one page.
        m_data = m_pages + page - size;
    }
    ~BufferAtPageEnd() { VirtualFree(m_pages, 0, MEM_RELEASE); }
    BufferAtPageEnd(const BufferAtPageEnd&) = delete;
    BufferAtPageEnd& operator=(const BufferAtPageEnd&) = delete;

    unsigned char* Data() const { return m_data; }

private:
    unsigned char* m_pages = nullptr;
    unsigned char* m_data = nullptr;
};

TEST_F(DisplayBitmap, ReadAndWriteStayInsideABufferOfExactlyTheByteCount)
{
    BufferAtPageEnd buffer(kBytes);
    EXPECT_EQ(GetBitmapBits(m_bitmap, kBytes, buffer.Data()), kBytes);
    // The buffer holds the pattern from the read and must still equal it after the write, which
    // may only read from the buffer.
    EXPECT_EQ(SetBitmapBits(m_bitmap, kBytes, buffer.Data()), kBytes);
    EXPECT_EQ(std::vector<unsigned char>(buffer.Data(), buffer.Data() + kBytes), PatternBytes());
}

struct CountCase {
    const char* name;
    LONG count;
};

// Besides the whole picture, the counts end at a row's end (20 bytes), inside the seventh pixel
// (26), inside the first (3) and past the bitmap (76).
const auto kCounts = testing::Values(CountCase{"WholePicture", kBytes},
                                     CountCase{"OneRow", kWidth * 4},
                                     CountCase{"OneRowAndAHalfPixel", kWidth * 4 + 6},
                                     CountCase{"LessThanAPixel", 3},
                                     CountCase{"MoreThanTheBitmap", kBytes + 16});

class ByteCount : public DisplayBitmap, public testing::WithParamInterface<CountCase> {};

TEST_P(ByteCount, GetBitmapBitsCopiesNoMoreThanTheCountNorTheBitmap)
{
    const LONG count = GetParam().count;
    const LONG copied = std::min(count, kBytes);
    // 92 bytes, more than the largest count of 76, so that a copy past the bitmap's 60 bytes hits
    // guard bytes and not foreign memory.
    std::vector<unsigned char> buffer(kBytes + 32, kGuard);

    EXPECT_EQ(GetBitmapBits(m_bitmap, count, buffer.data()), copied);

    const std::vector<unsigned char> pattern = PatternBytes();
    EXPECT_EQ(std::vector<unsigned char>(buffer.begin(), buffer.begin() + copied),
              std::vector<unsigned char>(pattern.begin(), pattern.begin() + copied));
    EXPECT_EQ(std::count(buffer.begin() + copied, buffer.end(), kGuard),
              static_cast<long>(buffer.size()) - copied)
        << "guard bytes past the count changed";
}

TEST_P(ByteCount, SetBitmapBitsTakesNoMoreThanTheCount)
{
    const LONG count = GetParam().count;
    std::vector<unsigned char> source(kBytes + 32, 0x11);

    EXPECT_EQ(SetBitmapBits(m_bitmap, count, source.data()), std::min(count, kBytes));

    // A pixel that the count cuts in half isn't checked: Wine leaves it as it was.
    const int written = std::min(count, kBytes) / 4;
    // Rounded up where `written` is rounded down: 26 bytes give 6 whole pixels and 7 touched ones,
    // so pixel 6 is left out. For 76 bytes both are 15, and no pixel is expected to keep the
    // pattern.
    const int untouched = (std::min(count, kBytes) + 3) / 4;
    for (int i = 0; i < kWidth * kHeight; ++i) {
        const int x = i % kWidth;
        const int y = i / kWidth;
        if (i < written) {
            EXPECT_EQ(GetPixel(m_dc, x, y), RGB(0x11, 0x11, 0x11)) << "pixel " << i;
        } else if (i >= untouched) {
            EXPECT_EQ(GetPixel(m_dc, x, y), PatternColour(x, y)) << "pixel " << i;
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Counts, ByteCount, kCounts, CaseName{});

TEST(SelectObject, HandsBackTheObjectItReplaces)
{
    HDC dc = CreateCompatibleDC(nullptr);
    HBITMAP first = CreateBitmap(2, 2, 1, 32, nullptr);
    HBITMAP second = CreateBitmap(3, 3, 1, 32, nullptr);

    HGDIOBJ original = SelectObject(dc, first);
    BITMAP info{};
    ASSERT_TRUE(GetObjectW(original, sizeof(info), &info));
    EXPECT_EQ(info.bmWidth, 1) << "a new memory device context holds a one-pixel bitmap";
    EXPECT_EQ(info.bmBitsPixel, 1) << "... a monochrome one";
    EXPECT_EQ(SelectObject(dc, second), first);
    EXPECT_EQ(GetCurrentObject(dc, OBJ_BITMAP), second);
    EXPECT_EQ(SelectObject(dc, original), second);

    // The kind of object decides which selection is replaced: the pen call returns the default
    // pen, not the brush selected just before it.
    EXPECT_EQ(SelectObject(dc, GetStockObject(DC_BRUSH)), GetStockObject(WHITE_BRUSH));
    EXPECT_EQ(SelectObject(dc, GetStockObject(NULL_BRUSH)), GetStockObject(DC_BRUSH));
    EXPECT_EQ(SelectObject(dc, GetStockObject(DC_PEN)), GetStockObject(BLACK_PEN));

    DeleteDC(dc);
    DeleteObject(first);
    DeleteObject(second);
}

TEST_F(DisplayBitmap, DeleteObjectLeavesASelectedBitmapInPlace)
{
    const BOOL deleted = DeleteObject(m_bitmap);
    // Wine differs: it accepts the call and deletes the bitmap once it is deselected.
    if (RunningUnderWine()) {
        EXPECT_TRUE(deleted);
    } else {
        EXPECT_FALSE(deleted);
    }

    // Whatever the call returned, the handle and the pixels must stay usable while the bitmap is
    // selected.
    EXPECT_EQ(GetObjectType(m_bitmap), static_cast<DWORD>(OBJ_BITMAP));
    EXPECT_EQ(GetPixel(m_dc, kWidth - 1, kHeight - 1), PatternColour(kWidth - 1, kHeight - 1));
}

TEST_F(DisplayBitmap, ABitmapReplacedInItsDcCanBeDeleted)
{
    HDC screen = GetDC(nullptr);
    HBITMAP next = CreateCompatibleBitmap(screen, kWidth, kHeight);
    ReleaseDC(nullptr, screen);

    EXPECT_EQ(SelectObject(m_dc, next), m_bitmap);
    EXPECT_TRUE(DeleteObject(m_bitmap));
    EXPECT_EQ(GetObjectType(m_bitmap), 0u) << "the handle is gone";
    // `TearDown` deselects and deletes the replacement in place of the bitmap that is gone.
    m_bitmap = next;
}

TEST_F(DisplayBitmap, ABitmapWhoseDcIsDeletedCanBeDeleted)
{
    EXPECT_TRUE(DeleteDC(m_dc));
    // Null tells `TearDown` that there is no device context left to restore or delete.
    m_dc = nullptr;
    EXPECT_TRUE(DeleteObject(m_bitmap));
    EXPECT_EQ(GetObjectType(m_bitmap), 0u);
    m_bitmap = nullptr;
}

}  // namespace
