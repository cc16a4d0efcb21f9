#pragma once

#include <cstdint>
#include <vector>

// Pictures of width × height words (0x00RRGGBB), the same for the same size on every run.

// A photograph: a soft gradient with noise, so every block differs from its average.
std::vector<std::uint32_t> MakePhoto(int width, int height);

// A desktop: large single-coloured areas (background, windows, title bars, taskbar) with
// lines of small text-like strokes inside the windows.
std::vector<std::uint32_t> MakeDesktop(int width, int height);
