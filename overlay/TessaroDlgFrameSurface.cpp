#include "overlay/TessaroDlg.h"

#include "imaging/ScramblePixels.h"
#include "platform/framework/CException.h"

#include <climits>
#include <cstring>

namespace {

constexpr int kBytesPerPixel = 4;
constexpr DWORD kUncoveredRepaintMs = 50;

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

void CTessaroDlg::CaptureAndScramble()
{
    RECT client;
    GetClientRect(&client);
    POINT origin{client.left, client.top};
    ClientToScreen(&origin);

    // Under Wine what was just drawn reaches the screen only once the thread looks at its
    // queue (this look waits for nothing), and the windows it uncovers repaint only then, on
    // their own threads: give them a moment before the copy.
    ::MsgWaitForMultipleObjects(0, nullptr, FALSE, 0, QS_ALLINPUT);
    ::Sleep(kUncoveredRepaintMs);

    const LONG byteCount = FrameByteCount(m_bufferWidth, m_bufferHeight);
    PixelBuffer buffer{m_pixels.get(), m_bufferWidth, m_bufferHeight};
    const HDC screenDC = ::GetWindowDC(nullptr);
    if (BitsPerPixel(m_frameBitmap) == 32) {
        ::BitBlt(m_frameDC, 0, 0, m_bufferWidth, m_bufferHeight, screenDC, origin.x, origin.y, SRCCOPY);
        ::GetBitmapBits(m_frameBitmap, byteCount, m_pixels.get());
        ::ReleaseDC(nullptr, screenDC);
        ScramblePixels(buffer);
        ::SetBitmapBits(m_frameBitmap, byteCount, m_pixels.get());
    } else {
        // At another depth the bitmap's own bits are not 32-bit words: go through a DIB.
        const DibSection dib(m_bufferWidth, m_bufferHeight);
        ::BitBlt(dib.dc, 0, 0, m_bufferWidth, m_bufferHeight, screenDC, origin.x, origin.y, SRCCOPY);
        ::ReleaseDC(nullptr, screenDC);
        ::GdiFlush();
        std::memcpy(m_pixels.get(), dib.bits, static_cast<std::size_t>(byteCount));
        ScramblePixels(buffer);
        std::memcpy(dib.bits, m_pixels.get(), static_cast<std::size_t>(byteCount));
        ::BitBlt(m_frameDC, 0, 0, m_bufferWidth, m_bufferHeight, dib.dc, 0, 0, SRCCOPY);
    }
}

void CTessaroDlg::ReleaseFrameSurface()
{
    ::DeleteDC(m_frameDC);
    ::DeleteObject(m_frameBitmap);
    m_pixels.reset();
}
