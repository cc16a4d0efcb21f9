#pragma once

#include "platform/Windows.h"

#include <functional>

// A rectangle of the screen in a window's logical coordinates, in the screen's physical
// pixels. A system-DPI-aware window on a monitor whose scale differs from the system's gets
// scaled coordinates, while a copy from the screen reads physical pixels: so it is on
// Windows 8.1 and the first releases of Windows 10, which keep the program system aware. A
// per-monitor-aware window's coordinates are physical already. Where Windows has
// no per-monitor conversion (before Windows 8.1, or under Wine), or the scales agree, the
// rectangle stays as it is.
RECT PhysicalScreenRect(HWND window, const RECT& logical);

// The same with the conversion of one point given: the rectangle between its converted
// top-left and bottom-right corners.
RECT PhysicalScreenRect(const RECT& logical, const std::function<POINT(POINT)>& toPhysical);
