/*
 * Checks that the scoped GDI holders give back, put back or delete what they hold when their scope
 * ends. Most tests follow one pattern: copy the raw handle, let the holder live in an inner block,
 * and then ask GDI about the copy after the block. What was seen inside the block is kept in
 * locals. The order inside a test matters where an object is deleted by hand, since it must be out
 * of any device context first.
 */
#include "platform/framework/ScopedGdi.h"

#include "tests/support/CaseName.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <ostream>

namespace {

// Wine's GetGuiResources counts nothing, so an object's life shows in its handle instead:
// GetObjectType gives 0 for one that was deleted, and a second ReleaseDC of a device
// context that was given back fails.

bool Exists(HGDIOBJ object)
{
    // Works on the bare handle value, so it can be asked about an object whose owner is already
    // gone.
    return ::GetObjectType(object) != 0;
}

HBITMAP MakeBitmap()
{
    // 4 pixels wide, 3 high, 32 bits each, with undefined content because no bits are passed. The
    // caller has to delete it or hand it to an owner.
    return ::CreateBitmap(4, 3, 1, 32, nullptr);
}

TEST(ScopedGetDC, OfNoWindowHoldsTheScreensDCAndGivesItBack)
{
    HDC taken = nullptr;
    {
        const ScopedGetDC screen(nullptr);
        // Copies the handle only; the holder still owns the context and releases it at the end of
        // the block.
        taken = screen;
        ASSERT_NE(taken, nullptr);
        // The width tells that this is the screen's context and not just some valid one.
        EXPECT_EQ(::GetDeviceCaps(taken, HORZRES), ::GetSystemMetrics(SM_CXSCREEN));
    }
    EXPECT_EQ(::ReleaseDC(nullptr, taken), 0) << "the screen's device context was not given back";
}

TEST(ScopedGetDC, OfAWindowThatIsGoneHoldsNothingAndEndsQuietly)
{
    const HWND window = ::CreateWindowExW(0, L"STATIC", L"", WS_POPUP, 0, 0, 10, 10, nullptr, nullptr, nullptr,
                                          nullptr);
    ASSERT_NE(window, nullptr);
    ::DestroyWindow(window);

    // Its destructor runs at the end of the test with nothing to release, and must cope with that.
    const ScopedGetDC dc(window);
    EXPECT_EQ(static_cast<HDC>(dc), nullptr);
}

struct SelectionCase {
    const char* name;
    // Tells GetCurrentObject which of the context's selected objects to report, so it must match
    // what make creates.
    int type;  // OBJ_BITMAP, OBJ_BRUSH, ...
    // A function and not a handle, so that the object is created when the test runs and the test
    // can delete it.
    std::function<HGDIOBJ()> make;

    friend void PrintTo(const SelectionCase& c, std::ostream* out) { *out << c.name; }
};

class ScopedSelection : public testing::TestWithParam<SelectionCase> {};

TEST_P(ScopedSelection, SelectsTheObjectForItsScopeAndPutsTheOneItReplacedBack)
{
    const SelectionCase& c = GetParam();
    const HDC dc = ::CreateCompatibleDC(nullptr);
    ASSERT_NE(dc, nullptr);
    const HGDIOBJ object = c.make();
    ASSERT_NE(object, nullptr);
    // A new memory context already has a default bitmap, brush and pen selected; this is the one
    // that must return.
    const HGDIOBJ original = ::GetCurrentObject(dc, c.type);

    HGDIOBJ selectedInScope = nullptr;
    {
        const ScopedSelectObject selection(dc, object);
        selectedInScope = ::GetCurrentObject(dc, c.type);
    }
    // Read before the clean-up below, while both the context and the object still exist.
    const HGDIOBJ selectedAfter = ::GetCurrentObject(dc, c.type);
    // Only an object that no device context holds can be deleted.
    const BOOL deleted = ::DeleteObject(object);
    ::DeleteDC(dc);

    EXPECT_EQ(selectedInScope, object);
    EXPECT_EQ(selectedAfter, original);
    EXPECT_TRUE(deleted);
}

INSTANTIATE_TEST_SUITE_P(
    Objects, ScopedSelection,
    testing::Values(SelectionCase{"Bitmap", OBJ_BITMAP, [] { return static_cast<HGDIOBJ>(MakeBitmap()); }},
                    SelectionCase{"Brush", OBJ_BRUSH,
                                  [] { return static_cast<HGDIOBJ>(::CreateSolidBrush(RGB(1, 2, 3))); }},
                    SelectionCase{"Pen", OBJ_PEN,
                                  [] { return static_cast<HGDIOBJ>(::CreatePen(PS_SOLID, 1, RGB(1, 2, 3))); }}),
    CaseName{});

TEST(ScopedSelectObject, OfAnObjectThatCannotBeSelectedChangesNothing)
{
    const HDC dc = ::CreateCompatibleDC(nullptr);
    const HGDIOBJ original = ::GetCurrentObject(dc, OBJ_BITMAP);
    {
        // SelectObject fails for a null handle, so no object was replaced, and the end of the
        // scope must leave the context's own bitmap selected.
        const ScopedSelectObject selection(dc, nullptr);
    }
    EXPECT_EQ(::GetCurrentObject(dc, OBJ_BITMAP), original);
    ::DeleteDC(dc);
}

TEST(ScopedGdiObject, DeletesTheObjectAtTheEndOfItsScope)
{
    const HBITMAP bitmap = MakeBitmap();
    bool existedInScope = false;
    {
        const ScopedGdiObject<HBITMAP> owned(bitmap);
        // The holder converts to the handle it owns, so it can be passed wherever GDI takes an
        // object.
        existedInScope = Exists(owned);
        EXPECT_EQ(static_cast<HBITMAP>(owned), bitmap);
    }
    EXPECT_TRUE(existedInScope);
    EXPECT_FALSE(Exists(bitmap)) << "the bitmap was not deleted";
}

TEST(ScopedGdiObject, HandsTheObjectOnWithReleaseAndThenDeletesNothing)
{
    const HBITMAP bitmap = MakeBitmap();
    HBITMAP handedOn = nullptr;
    {
        ScopedGdiObject<HBITMAP> owned(bitmap);
        // Ownership passes to the caller here. The holder is left with null, and the bitmap must
        // outlive the block, which is why the test deletes it itself at the end.
        handedOn = owned.Release();
        EXPECT_EQ(static_cast<HBITMAP>(owned), nullptr);
    }
    EXPECT_EQ(handedOn, bitmap);
    EXPECT_TRUE(Exists(bitmap)) << "a bitmap handed on was deleted";
    ::DeleteObject(bitmap);
}

TEST(ScopedMemoryDC, DeletesTheDeviceContextAtTheEndOfItsScope)
{
    const HDC made = ::CreateCompatibleDC(nullptr);
    bool existedInScope = false;
    {
        const ScopedMemoryDC dc(made);
        // OBJ_MEMDC is the type of a memory device context, so this checks the kind of object as
        // well as its existence.
        existedInScope = ::GetObjectType(dc) == OBJ_MEMDC;
    }
    EXPECT_TRUE(existedInScope);
    EXPECT_FALSE(Exists(made)) << "the device context was not deleted";
}

TEST(ScopedBitmapDC, HoldsItsBitmapSelectedAndDeletesTheDeviceContextAndThenTheBitmap)
{
    const HBITMAP bitmap = MakeBitmap();
    HDC made = nullptr;
    HGDIOBJ selectedInScope = nullptr;
    {
        const ScopedBitmapDC dc(bitmap);
        // Taken as a plain handle so that the context's deletion can be checked after the block;
        // bitmap above serves the same purpose.
        made = dc;
        EXPECT_EQ(dc.Bitmap(), bitmap);
        selectedInScope = ::GetCurrentObject(dc, OBJ_BITMAP);
    }
    EXPECT_EQ(selectedInScope, bitmap);
    EXPECT_FALSE(Exists(made)) << "the device context was not deleted";
    // On Windows a bitmap deleted while still selected outlives its owner; Wine deletes it
    // later, once it is selected out, so there only the deletion itself shows.
    EXPECT_FALSE(Exists(bitmap)) << "the bitmap was not deleted";
}

TEST(ScopedBitmapDC, DrawsIntoItsBitmap)
{
    // Three rows of four 32-bit pixels, 48 bytes, match MakeBitmap's size without padding. They
    // are written to the bitmap first, because its content is undefined until then.
    std::uint32_t words[3][4] = {};
    const HBITMAP bitmap = MakeBitmap();
    ::SetBitmapBits(bitmap, sizeof words, words);
    {
        // The pixels are read back while the holder is alive, since the bitmap is deleted with it;
        // the flush makes sure the drawing has reached the bitmap by then.
        const ScopedBitmapDC dc(bitmap);
        ::SetPixel(dc, 2, 1, RGB(10, 20, 30));
        ::GdiFlush();
        ::GetBitmapBits(dc.Bitmap(), sizeof words, words);
    }
    // Pixel x = 2, y = 1 is row 1, column 2. RGB(10, 20, 30) is 0x001E140A as a COLORREF, with red
    // lowest; in the bitmap red is highest, giving 0A, 14, 1E.
    EXPECT_EQ(words[1][2], 0x000A141Eu);  // 0x00RRGGBB
    // A pixel that was not drawn keeps its zero, so the drawing touched only its own place.
    EXPECT_EQ(words[0][0], 0u);
}

TEST(ScopedBitmapDC, WithoutABitmapStillMakesAndDeletesItsDeviceContext)
{
    HDC made = nullptr;
    {
        // With no bitmap to select or delete, the device context must still be made, and deleted
        // at the end of the block.
        const ScopedBitmapDC dc(nullptr);
        made = dc;
        EXPECT_NE(made, nullptr);
    }
    EXPECT_FALSE(Exists(made));
}

}  // namespace
