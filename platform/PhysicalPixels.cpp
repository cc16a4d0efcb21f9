/*
 * Converts a rectangle corner by corner through a user32 function looked up once, or returns it
 * untouched where that function is absent. The overload taking a callable does the arithmetic
 * without needing a window.
 */
#include "platform/PhysicalPixels.h"

namespace {

using LogicalToPhysicalFunction = BOOL(WINAPI*)(HWND, POINT*);

LogicalToPhysicalFunction LogicalToPhysical()
{
    static const LogicalToPhysicalFunction convert = [] {
        const FARPROC found =
            ::GetProcAddress(::GetModuleHandleW(L"user32.dll"), "LogicalToPhysicalPointForPerMonitorDPI");
        return reinterpret_cast<LogicalToPhysicalFunction>(reinterpret_cast<void*>(found));
    }();
    return convert;
}

}  // namespace

RECT PhysicalScreenRect(const RECT& logical, const std::function<POINT(POINT)>& toPhysical)
{
    // Converting both corners scales the size along with the position: at a factor of 1.5, (100,
    // 100, 300, 200) becomes (150, 150, 450, 300), so a width of 200 becomes 300.
    const POINT topLeft = toPhysical(POINT{logical.left, logical.top});
    const POINT bottomRight = toPhysical(POINT{logical.right, logical.bottom});
    return RECT{topLeft.x, topLeft.y, bottomRight.x, bottomRight.y};
}

RECT PhysicalScreenRect(HWND window, const RECT& logical)
{
    const LogicalToPhysicalFunction convert = LogicalToPhysical();
    if (!convert)
        return logical;
    return PhysicalScreenRect(logical, [window, convert](POINT point) {
        POINT physical = point;
        // A point the conversion does not take (outside the window's monitor) stays as it is.
        return convert(window, &physical) ? physical : point;
    });
}
