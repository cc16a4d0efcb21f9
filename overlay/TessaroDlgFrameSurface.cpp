// The frame surface of CTessaroDlg (a memory device context, the bitmap selected into it and
// the pixel buffer) through its life, and the capture that fills it with the scrambled screen.
#include "overlay/TessaroDlg.h"

#include "imaging/ColorKey.h"
#include "imaging/ScramblePixels.h"
#include "imaging/StaleCopy.h"
#include "platform/PhysicalPixels.h"
#include "platform/ScreenUpdate.h"
#include "platform/framework/CException.h"
#include "platform/framework/ScopedGdi.h"

#include <climits>
#include <cstring>
#include <utility>

namespace {

constexpr int kBytesPerPixel = 4;

// The byte count of a picture, as the bitmap-bits calls take it. A size whose count does
// not fit them gets no buffer, as if the memory had run out.
LONG FrameByteCount(int width, int height)
{
    const long long bytes = static_cast<long long>(width) * height * kBytesPerPixel;
    if (width < 0 || height < 0 || bytes > LONG_MAX)
        throw CMemoryException();
    return static_cast<LONG>(bytes);
}

std::unique_ptr<std::uint32_t[]> AllocatePixels(int width, int height)
{
    return AllocateArray<std::uint32_t>(static_cast<std::size_t>(FrameByteCount(width, height)) / kBytesPerPixel);
}

int BitsPerPixel(HBITMAP bitmap)
{
    BITMAP info{};
    ::GetObjectW(bitmap, sizeof info, &info);
    return info.bmBitsPixel;
}

// A colour as a picture holds it: 0x00RRGGBB.
constexpr std::uint32_t PixelWord(COLORREF color)
{
    return (GetRValue(color) << 16) | (GetGValue(color) << 8) | GetBValue(color);
}

// The picture as it is shown: scrambled, and never of the exact colour that would make a
// pixel see-through.
void Scramble(PixelBuffer& buffer)
{
    ScramblePixels(buffer);
    StepOffColorKey(buffer, PixelWord(kColorKey));
}

// A 32-bit top-down DIB section: the buffer's words in the same 0x00RRGGBB layout at any
// display depth, reachable at `bits`. Raises CResourceException when it cannot be made.
HBITMAP CreateWordDib(int width, int height, void*& bits)
{
    BITMAPINFO info{};
    info.bmiHeader.biSize = sizeof info.bmiHeader;
    info.bmiHeader.biWidth = width;
    info.bmiHeader.biHeight = -height;
    info.bmiHeader.biPlanes = 1;
    info.bmiHeader.biBitCount = 32;
    info.bmiHeader.biCompression = BI_RGB;
    const HBITMAP dib = ::CreateDIBSection(nullptr, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
    if (!dib)
        throw CResourceException();
    return dib;
}

}  // namespace

void CTessaroDlg::CreateFrameSurface()
{
    RECT client;
    GetClientRect(&client);
    m_clientWidth = m_bufferWidth = client.right - client.left;
    m_clientHeight = m_bufferHeight = client.bottom - client.top;

    m_frameDC = ::CreateCompatibleDC(ScopedGetDC(m_hWnd));
    m_frameBitmap = CreateFrameBitmap(m_bufferWidth, m_bufferHeight);
    m_pixels = AllocatePixels(m_bufferWidth, m_bufferHeight);
    ::SelectObject(m_frameDC, m_frameBitmap);
}

void CTessaroDlg::ResizeFrameSurface()
{
    if (m_clientWidth == m_bufferWidth && m_clientHeight == m_bufferHeight)
        return;

    // The new buffer and bitmap are made before the old ones are freed, so that a failure
    // leaves the surface, and the sizes recorded for it, as they were.
    std::unique_ptr<std::uint32_t[]> pixels = AllocatePixels(m_clientWidth, m_clientHeight);
    ScopedGdiObject<HBITMAP> bitmap(CreateFrameBitmap(m_clientWidth, m_clientHeight));
    if (!bitmap)
        throw CResourceException();

    const HBITMAP previous = std::exchange(m_frameBitmap, bitmap.Release());
    // A bitmap still selected into a device context cannot be deleted: select the new one first.
    ::SelectObject(m_frameDC, m_frameBitmap);
    ::DeleteObject(previous);
    m_pixels = std::move(pixels);
    m_mosaicMayStillShow = false;  // the picture is gone with the old buffer
    m_bufferWidth = m_clientWidth;
    m_bufferHeight = m_clientHeight;
}

HBITMAP CTessaroDlg::CreateFrameBitmap(int width, int height)
{
    // Compatible with the window, not with the memory device context, whose own bitmap is
    // one monochrome pixel.
    return ::CreateCompatibleBitmap(ScopedGetDC(m_hWnd), width, height);
}

bool CTessaroDlg::CaptureAndScramble()
{
    RECT client;
    GetClientRect(&client);
    ::MapWindowPoints(m_hWnd, nullptr, reinterpret_cast<POINT*>(&client), 2);
    const RECT source = PhysicalScreenRect(m_hWnd, client);
    // A pane sized down to its border has nothing beneath it to copy, while the buffer keeps
    // the last size with an inside, which a zero side never replaces: no stretch of an empty
    // rectangle across it is documented, and Wine's divides by the empty side.
    if (::IsRectEmpty(&source))
        return false;

    const LONG byteCount = FrameByteCount(m_bufferWidth, m_bufferHeight);
    PixelBuffer buffer{m_pixels.get(), m_bufferWidth, m_bufferHeight};
    // Taken while the buffer still holds the picture, which the copy then replaces.
    std::optional<std::uint64_t> mosaic;
    if (std::exchange(m_mosaicMayStillShow, false))
        mosaic = PictureFingerprint(buffer);
    if (BitsPerPixel(m_frameBitmap) == 32) {
        const bool copied = CopyUntilFresh(buffer, mosaic, [&] {
            return CopyScreen(m_frameDC, m_bufferWidth, m_bufferHeight, source) &&
                   ::GetBitmapBits(m_frameBitmap, byteCount, m_pixels.get()) == byteCount;
        });
        if (!copied)
            return false;
        Scramble(buffer);
        if (::SetBitmapBits(m_frameBitmap, static_cast<DWORD>(byteCount), m_pixels.get()) != byteCount)
            return false;
    } else {
        // At another depth the bitmap's own bits are not 32-bit words: go through a DIB.
        void* bits = nullptr;
        const ScopedBitmapDC dib(CreateWordDib(m_bufferWidth, m_bufferHeight, bits));
        const bool copied = CopyUntilFresh(buffer, mosaic, [&] {
            if (!CopyScreen(dib, m_bufferWidth, m_bufferHeight, source))
                return false;
            ::GdiFlush();
            std::memcpy(m_pixels.get(), bits, static_cast<std::size_t>(byteCount));
            return true;
        });
        if (!copied)
            return false;
        Scramble(buffer);
        std::memcpy(bits, m_pixels.get(), static_cast<std::size_t>(byteCount));
        if (!::BitBlt(m_frameDC, 0, 0, m_bufferWidth, m_bufferHeight, dib, 0, 0, SRCCOPY))
            return false;
    }
    m_mosaicOrigin = {client.left, client.top};
    return true;
}

// On Windows 8 and later the copy is taken from the composed desktop, and the composition
// under way when the frame was cleared may already have taken its picture: a copy that still
// shows the pane, its line all round or the picture of `mosaic`'s fingerprint, is made again
// after a wait for the next one, a few times at most, and then taken as it is. That wait
// lasts at least a refresh period, whatever the wait for the screen did: DwmFlush may return
// at once, or be missing. `copy` fills the buffer; false when it could not.
template <class Copy>
bool CTessaroDlg::CopyUntilFresh(const PixelBuffer& buffer, std::optional<std::uint64_t> mosaic, Copy copy)
{
    for (int retry = 0;; ++retry) {
        if (!copy())
            return false;
        const bool showsThePane = RingIsWhollyColor(buffer, PixelWord(kBorderColor)) ||
                                  (mosaic && PictureFingerprint(buffer) == *mosaic);
        if (retry == kStaleCopyRetries || !showsThePane)
            return true;
        const std::int64_t staleAt = m_refreshTiming.now();
        WaitUntilDrawnOnScreen();
        m_refreshTiming.WaitOutPeriod(staleAt);
    }
}

// Copies the screen's `source` rectangle (physical pixels) into `target` at (0, 0), fitted
// to width × height where the two sizes differ (a monitor whose scale is not the system's).
bool CTessaroDlg::CopyScreen(HDC target, int width, int height, const RECT& source)
{
    const ScopedGetDC screenDC(nullptr);  // the whole virtual desktop, every monitor
    const int sourceWidth = source.right - source.left;
    const int sourceHeight = source.bottom - source.top;
    if (sourceWidth == width && sourceHeight == height)
        return ::BitBlt(target, 0, 0, width, height, screenDC, source.left, source.top, SRCCOPY) != FALSE;
    ::SetStretchBltMode(target, COLORONCOLOR);
    return ::StretchBlt(target, 0, 0, width, height, screenDC, source.left, source.top, sourceWidth, sourceHeight,
                        SRCCOPY) != FALSE;
}

void CTessaroDlg::WaitUntilDrawnOnScreen()
{
    ::WaitUntilDrawnOnScreen();
}

void CTessaroDlg::ReleaseFrameSurface()
{
    ::DeleteDC(m_frameDC);
    ::DeleteObject(m_frameBitmap);
    m_pixels.reset();
}
