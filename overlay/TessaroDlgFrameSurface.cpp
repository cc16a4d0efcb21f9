#include "overlay/TessaroDlg.h"

#include "imaging/ColorKey.h"
#include "imaging/ScramblePixels.h"
#include "platform/PhysicalPixels.h"
#include "platform/framework/CException.h"

#include <climits>
#include <cstring>

namespace {

constexpr int kBytesPerPixel = 4;

// The byte count of a picture, as the bitmap-bits calls take it. A size whose count does
// not fit is one whose buffer can't be had.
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

HBITMAP CreateWindowCompatibleBitmap(HWND window, int width, int height)
{
    const HDC windowDC = ::GetDC(window);
    const HBITMAP bitmap = ::CreateCompatibleBitmap(windowDC, width, height);
    ::ReleaseDC(window, windowDC);
    return bitmap;
}

int BitsPerPixel(HBITMAP bitmap)
{
    BITMAP info{};
    ::GetObjectW(bitmap, sizeof info, &info);
    return info.bmBitsPixel;
}

// Copies the screen's `source` rectangle (physical pixels) into `target` at (0, 0), fitted
// to width × height where the two sizes differ (a monitor whose scale is not the system's).
bool CopyScreen(HDC target, int width, int height, const RECT& source)
{
    const HDC screenDC = ::GetDC(nullptr);  // the whole virtual desktop, every monitor
    const int sourceWidth = source.right - source.left;
    const int sourceHeight = source.bottom - source.top;
    BOOL copied;
    if (sourceWidth == width && sourceHeight == height) {
        copied = ::BitBlt(target, 0, 0, width, height, screenDC, source.left, source.top, SRCCOPY);
    } else {
        ::SetStretchBltMode(target, COLORONCOLOR);
        copied = ::StretchBlt(target, 0, 0, width, height, screenDC, source.left, source.top, sourceWidth,
                              sourceHeight, SRCCOPY);
    }
    ::ReleaseDC(nullptr, screenDC);
    return copied != FALSE;
}

// The picture as it is shown: scrambled, and never of the exact colour that would make a
// pixel see-through.
void Scramble(PixelBuffer& buffer)
{
    ScramblePixels(buffer);
    StepOffColorKey(buffer, (GetRValue(kColorKey) << 16) | (GetGValue(kColorKey) << 8) | GetBValue(kColorKey));
}

// The buffer's words through a 32-bit top-down DIB: the same 0x00RRGGBB layout at any
// display depth.
struct DibSection {
    DibSection(int width, int height)
    {
        BITMAPINFO info{};
        info.bmiHeader.biSize = sizeof info.bmiHeader;
        info.bmiHeader.biWidth = width;
        info.bmiHeader.biHeight = -height;
        info.bmiHeader.biPlanes = 1;
        info.bmiHeader.biBitCount = 32;
        info.bmiHeader.biCompression = BI_RGB;
        bitmap = ::CreateDIBSection(nullptr, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
        if (!bitmap)
            throw CResourceException();
        dc = ::CreateCompatibleDC(nullptr);
        previous = ::SelectObject(dc, bitmap);
    }
    ~DibSection()
    {
        ::SelectObject(dc, previous);
        ::DeleteDC(dc);
        ::DeleteObject(bitmap);
    }
    DibSection(const DibSection&) = delete;
    DibSection& operator=(const DibSection&) = delete;

    HBITMAP bitmap;
    HDC dc;
    HGDIOBJ previous;
    void* bits = nullptr;
};

}  // namespace

void CTessaroDlg::CreateFrameSurface()
{
    RECT client;
    GetClientRect(&client);
    m_clientWidth = m_bufferWidth = client.right - client.left;
    m_clientHeight = m_bufferHeight = client.bottom - client.top;

    const HDC windowDC = ::GetDC(m_hWnd);
    m_frameDC = ::CreateCompatibleDC(windowDC);
    m_frameBitmap = ::CreateCompatibleBitmap(windowDC, m_bufferWidth, m_bufferHeight);
    ::ReleaseDC(m_hWnd, windowDC);
    m_pixels = AllocatePixels(m_bufferWidth, m_bufferHeight);
    ::SelectObject(m_frameDC, m_frameBitmap);
}

void CTessaroDlg::ResizeFrameSurface()
{
    if (m_clientWidth == m_bufferWidth && m_clientHeight == m_bufferHeight)
        return;

    // Both new pieces are had before anything is given up, so that a failure leaves the
    // surface, and the sizes recorded for it, as they were.
    std::unique_ptr<std::uint32_t[]> pixels = AllocatePixels(m_clientWidth, m_clientHeight);
    const HBITMAP bitmap = CreateWindowCompatibleBitmap(m_hWnd, m_clientWidth, m_clientHeight);
    if (!bitmap)
        throw CResourceException();

    const HBITMAP previous = m_frameBitmap;
    m_frameBitmap = bitmap;
    // A bitmap still selected into a device context can't be deleted: select first.
    ::SelectObject(m_frameDC, m_frameBitmap);
    ::DeleteObject(previous);
    m_pixels = std::move(pixels);
    m_bufferWidth = m_clientWidth;
    m_bufferHeight = m_clientHeight;
}

bool CTessaroDlg::CaptureAndScramble()
{
    RECT client;
    GetClientRect(&client);
    ::MapWindowPoints(m_hWnd, nullptr, reinterpret_cast<POINT*>(&client), 2);
    const RECT source = PhysicalScreenRect(m_hWnd, client);

    const LONG byteCount = FrameByteCount(m_bufferWidth, m_bufferHeight);
    PixelBuffer buffer{m_pixels.get(), m_bufferWidth, m_bufferHeight};
    if (BitsPerPixel(m_frameBitmap) == 32) {
        if (!CopyScreen(m_frameDC, m_bufferWidth, m_bufferHeight, source) ||
            ::GetBitmapBits(m_frameBitmap, byteCount, m_pixels.get()) != byteCount)
            return false;
        Scramble(buffer);
        return ::SetBitmapBits(m_frameBitmap, static_cast<DWORD>(byteCount), m_pixels.get()) == byteCount;
    }
    // At another depth the bitmap's own bits are not 32-bit words: go through a DIB.
    const DibSection dib(m_bufferWidth, m_bufferHeight);
    if (!CopyScreen(dib.dc, m_bufferWidth, m_bufferHeight, source))
        return false;
    ::GdiFlush();
    std::memcpy(m_pixels.get(), dib.bits, static_cast<std::size_t>(byteCount));
    Scramble(buffer);
    std::memcpy(dib.bits, m_pixels.get(), static_cast<std::size_t>(byteCount));
    return ::BitBlt(m_frameDC, 0, 0, m_bufferWidth, m_bufferHeight, dib.dc, 0, 0, SRCCOPY) != FALSE;
}

void CTessaroDlg::ReleaseFrameSurface()
{
    ::DeleteDC(m_frameDC);
    ::DeleteObject(m_frameBitmap);
    m_pixels.reset();
}
