// The benchmark's pictures, drawn from a fixed seed: a photograph and a desktop.
#include "bench/BenchPictures.h"

#include <algorithm>
#include <cstddef>
#include <random>

namespace {

constexpr std::uint32_t kBackground = 0x3A6EA5;
constexpr std::uint32_t kWindowFace = 0xF0F0F0;
constexpr std::uint32_t kTitleBar = 0x0078D7;
constexpr std::uint32_t kPaper = 0xFFFFFF;
constexpr std::uint32_t kInk = 0x202020;
constexpr std::uint32_t kTaskbar = 0x1F1F1F;

class Canvas {
public:
    Canvas(int width, int height)
        : m_width(width), m_height(height), m_words(static_cast<std::size_t>(width) * height)
    {
    }

    // Fills the rectangle's part that lies inside the picture.
    void Fill(int left, int top, int right, int bottom, std::uint32_t colour)
    {
        left = std::clamp(left, 0, m_width);
        right = std::clamp(right, 0, m_width);
        top = std::clamp(top, 0, m_height);
        bottom = std::clamp(bottom, 0, m_height);
        for (int y = top; y < bottom; ++y)
            std::fill_n(m_words.begin() + static_cast<std::ptrdiff_t>(y) * m_width + left,
                        std::max(right - left, 0), colour);
    }

    std::vector<std::uint32_t> Take() { return std::move(m_words); }

private:
    int m_width;
    int m_height;
    std::vector<std::uint32_t> m_words;
};

// Lines of "words" made of 6 × 9 glyphs, each glyph a few random strokes of ink.
void WriteText(Canvas& canvas, std::mt19937& rng, int left, int top, int right, int bottom)
{
    constexpr int kGlyphWidth = 7;
    constexpr int kLineHeight = 16;
    for (int y = top + 4; y + kLineHeight <= bottom; y += kLineHeight) {
        const int lineEnd = left + static_cast<int>(rng() % static_cast<unsigned>(std::max(right - left, 1)));
        for (int x = left + 4; x + kGlyphWidth <= lineEnd; x += kGlyphWidth) {
            if (rng() % 6 == 0)
                continue;  // a space
            for (int stroke = 0; stroke < 3; ++stroke) {
                const int sx = x + static_cast<int>(rng() % 5);
                const int sy = y + static_cast<int>(rng() % 8);
                if (rng() % 2 == 0)
                    canvas.Fill(sx, sy, sx + 1, y + 9, kInk);  // a stem
                else
                    canvas.Fill(x, sy, x + 6, sy + 1, kInk);  // a bar
            }
        }
    }
}

}  // namespace

std::vector<std::uint32_t> MakePhoto(int width, int height)
{
    std::mt19937 rng(1);
    std::vector<std::uint32_t> words(static_cast<std::size_t>(width) * height);
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            const auto red = static_cast<std::uint32_t>(x * 200 / std::max(width, 1));
            const auto green = static_cast<std::uint32_t>(y * 200 / std::max(height, 1));
            const std::uint32_t noise = static_cast<std::uint32_t>(rng()) & 0x1F1F3F;
            words[static_cast<std::size_t>(y) * width + x] = ((red << 16) | (green << 8) | 0x40) + noise;
        }
    }
    return words;
}

std::vector<std::uint32_t> MakeDesktop(int width, int height)
{
    std::mt19937 rng(2);
    Canvas canvas(width, height);
    canvas.Fill(0, 0, width, height, kBackground);

    // Two overlapping windows, each a face, a title bar and a page of text.
    const int windows[][4] = {{width / 12, height / 10, width * 7 / 12, height * 8 / 10},
                              {width * 5 / 12, height / 5, width * 11 / 12, height * 9 / 10}};
    for (const auto& [left, top, right, bottom] : windows) {
        canvas.Fill(left, top, right, bottom, kWindowFace);
        canvas.Fill(left, top, right, top + 30, kTitleBar);
        canvas.Fill(left + 8, top + 38, right - 8, bottom - 8, kPaper);
        WriteText(canvas, rng, left + 8, top + 38, right - 8, bottom - 8);
    }

    const int taskbarTop = height - 40;
    canvas.Fill(0, taskbarTop, width, height, kTaskbar);
    for (int x = 60; x + 32 <= width / 3; x += 48)
        canvas.Fill(x, taskbarTop + 4, x + 32, taskbarTop + 36, 0x808080 + (static_cast<std::uint32_t>(rng()) & 0x3F3F3F));
    return canvas.Take();
}
