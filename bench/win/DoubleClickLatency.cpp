// Times the work of a double-click in frame mode, as the overlay does it, at a few client
// sizes over a detailed picture, side by side in the same run with a bare copy of the same screen area and the
// scramble alone, and reports the wait that only Wine needs apart. Google Benchmark has no
// build for the Windows targets here, hence this small harness: QueryPerformanceCounter,
// repeats, best and median.
#include "imaging/ScramblePixels.h"
#include "overlay/TessaroDlg.h"
#include "platform/Wine.h"
#include "platform/framework/ScopedGdi.h"
#include "res/resource.h"
#include "tests/overlay/ScreenPixels.h"
#include "tests/support/ModalScript.h"

#include <algorithm>
#include <cstdio>
#include <functional>
#include <vector>

namespace {

constexpr int kRepeats = 11;

double Now()
{
    static const double ticksPerMs = [] {
        LARGE_INTEGER frequency;
        ::QueryPerformanceFrequency(&frequency);
        return static_cast<double>(frequency.QuadPart) / 1000.0;
    }();
    LARGE_INTEGER now;
    ::QueryPerformanceCounter(&now);
    return static_cast<double>(now.QuadPart) / ticksPerMs;
}

// Best and median of the repeats, in milliseconds.
struct Timing {
    std::vector<double> runs;

    void Add(double ms) { runs.push_back(ms); }
    double Best() const { return *std::min_element(runs.begin(), runs.end()); }
    double Median() const
    {
        std::vector<double> sorted = runs;
        std::sort(sorted.begin(), sorted.end());
        return sorted[sorted.size() / 2];
    }
};

double Timed(const std::function<void()>& work)
{
    const double start = Now();
    work();
    return Now() - start;
}

// The overlay, with the steps of its double-click in reach. The handler's own steps are run
// one by one so that each can be timed and the wait for the screen left out of them.
class CLatencyDialog : public CTessaroDlg {
public:
    struct Result {
        int width = 0;
        int height = 0;
        Timing path;      // frame cleared, copy, scramble, write-back, paint: the program's work
        Timing clear;     // ClearFrameForCapture: DrawFrame on the way into mosaic mode
        Timing capture;   // TakeMosaic: copy, read, scramble, write back, label hidden
        Timing paint;     // the picture painted onto the window
        Timing bareCopy;  // BitBlt of the same screen area into a compatible bitmap
        Timing scramble;  // ScramblePixels alone, on the same picture
        Timing wait;      // the wait for drawing to reach the screen (Wine: a fixed 50 ms)
        int extraWaits = 0;  // waits of the capture for a copy that still showed the pane
    };

    Result Measure(int width, int height)
    {
        PlaceClient(width, height);
        Result result;
        result.width = m_clientWidth;
        result.height = m_clientHeight;
        ResizeFrameSurface();
        const ScopedBitmapDC copy(::CreateCompatibleBitmap(ScopedGetDC(nullptr), m_bufferWidth, m_bufferHeight));
        for (int i = 0; i <= kRepeats; ++i) {
            Timing& kept = i == 0 ? m_warmUp : result.path;  // the first run warms up
            const double clear = Timed([this] { ClearFrameForCapture(); });
            const double wait = Timed([this] { WaitUntilDrawnOnScreen(); });
            m_waits = 0;
            const double capture = Timed([this] { TakeMosaic(); });
            const double paint = Timed([this] {
                InvalidateRect(nullptr, TRUE);
                ::UpdateWindow(m_hWnd);
            });
            kept.Add(clear + capture + paint);
            if (i > 0) {
                result.clear.Add(clear);
                result.capture.Add(capture);
                result.paint.Add(paint);
                result.wait.Add(wait);
                result.extraWaits += m_waits;
                result.bareCopy.Add(BareCopy(copy));
                result.scramble.Add(ScrambleAlone());
            }
            BackToFrameMode();
        }
        return result;
    }

protected:
    void WaitUntilDrawnOnScreen() override
    {
        ++m_waits;
        CTessaroDlg::WaitUntilDrawnOnScreen();
    }

private:
    void PlaceClient(int width, int height)
    {
        RECT outer;
        RECT client;
        GetWindowRect(&outer);
        GetClientRect(&client);
        POINT origin{0, 0};
        ClientToScreen(&origin);
        // The client area's corner at the screen's, the border beyond it.
        ::SetWindowPos(m_hWnd, nullptr, outer.left - origin.x, outer.top - origin.y,
                       width + (outer.right - outer.left) - client.right,
                       height + (outer.bottom - outer.top) - client.bottom, SWP_NOZORDER);
        ::UpdateWindow(m_hWnd);
    }

    // Into a bitmap made once per size, as the overlay's frame bitmap is.
    double BareCopy(HDC memory)
    {
        const ScopedGetDC screen(nullptr);
        POINT origin{0, 0};
        ClientToScreen(&origin);
        return Timed([&] {
            ::BitBlt(memory, 0, 0, m_bufferWidth, m_bufferHeight, screen, origin.x, origin.y, SRCCOPY);
            ::GdiFlush();
        });
    }

    double ScrambleAlone()
    {
        std::vector<std::uint32_t> words(m_pixels.get(),
                                         m_pixels.get() + static_cast<std::size_t>(m_bufferWidth) * m_bufferHeight);
        PixelBuffer buffer{words.data(), m_bufferWidth, m_bufferHeight};
        return Timed([&] { ScramblePixels(buffer); });
    }

    void BackToFrameMode()
    {
        m_mosaicShown = false;
        GetDlgItem(IDC_LABEL)->ShowWindow(SW_SHOW);
        InvalidateRect(nullptr, TRUE);
        ::UpdateWindow(m_hWnd);
    }

    Timing m_warmUp;
    int m_waits = 0;
};

void Print(const CLatencyDialog::Result& r)
{
    const double reference = r.bareCopy.Median() + r.scramble.Median();
    std::printf("%5d x %-5d  path %7.2f / %7.2f   clear %6.2f  capture %7.2f  paint %6.2f   |  bare copy %7.2f"
                "  scramble %7.2f   |  path / (copy + scramble) %.2f   |  wait %6.2f, %d more\n",
                r.width, r.height, r.path.Best(), r.path.Median(), r.clear.Median(), r.capture.Median(),
                r.paint.Median(), r.bareCopy.Median(), r.scramble.Median(), r.path.Median() / reference,
                r.wait.Median(), r.extraWaits);
}

}  // namespace

int main()
{
    const int screenWidth = ::GetSystemMetrics(SM_CXSCREEN);
    const int screenHeight = ::GetSystemMetrics(SM_CYSCREEN);
    struct Size {
        int width;
        int height;
    };
    std::vector<Size> sizes{{560, 352}};
    if (screenWidth >= 1920 && screenHeight >= 1080)
        sizes.push_back({1920, 1080});
    else
        std::printf("1920 x 1080 left out: the screen is %d x %d (run with a bigger one)\n", screenWidth,
                    screenHeight);
    sizes.push_back({screenWidth, screenHeight});

    std::printf("Double-click in frame mode, ms, %d repeats: best / median of the path, medians of the rest.\n"
                "The wait for drawing to reach the screen is outside the path (%s); the capture\n"
                "waits again, inside the path, for a copy that still shows the pane: \"more\" counts those.\n",
                kRepeats, RunningUnderWine() ? "under Wine: pushes to X and sleeps 50 ms" : "Windows: GDI and DWM flush");
    // Detailed, as a desktop is, so that the copy and the scramble have work to do.
    const Backdrop backdrop(Gradient);
    CLatencyDialog dialog;
    std::vector<ModalScript::Step> steps;
    for (const Size& size : sizes)
        steps.emplace_back([&dialog, size] { Print(dialog.Measure(size.width, size.height)); });
    steps.emplace_back([&dialog] { ::PostMessageW(dialog.m_hWnd, WM_COMMAND, IDCANCEL, 0); });
    ModalScript script(dialog, std::move(steps));
    dialog.DoModal();
    return script.Finished() ? 0 : 1;
}
