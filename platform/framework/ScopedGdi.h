#pragma once

// GDI handles that give themselves back when they go out of scope, so that no path through
// the code that holds one, an early return or an exception included, can forget the release.

#include "platform/Windows.h"

#include <utility>

// A window's device context, or the screen's for a null window, given back with the same
// window handle that took it.
class ScopedGetDC {
public:
    explicit ScopedGetDC(HWND window) : m_window(window), m_dc(::GetDC(window)) {}
    ~ScopedGetDC()
    {
        if (m_dc)
            ::ReleaseDC(m_window, m_dc);
    }
    ScopedGetDC(const ScopedGetDC&) = delete;
    ScopedGetDC& operator=(const ScopedGetDC&) = delete;

    operator HDC() const { return m_dc; }

private:
    HWND m_window;
    HDC m_dc;
};

// An object selected into a device context for the scope; the object it replaced is
// selected back at the end, so the device context can be deleted and the object with it.
class ScopedSelectObject {
public:
    ScopedSelectObject(HDC dc, HGDIOBJ object) : m_dc(dc), m_previous(::SelectObject(dc, object)) {}
    ~ScopedSelectObject()
    {
        if (m_previous)
            ::SelectObject(m_dc, m_previous);
    }
    ScopedSelectObject(const ScopedSelectObject&) = delete;
    ScopedSelectObject& operator=(const ScopedSelectObject&) = delete;

private:
    HDC m_dc;
    HGDIOBJ m_previous;
};

// A GDI handle owned for the scope: `destroy` is called on it at the end unless Release
// hands it on to a new owner first.
template <class Handle, auto destroy>
class ScopedGdiHandle {
public:
    explicit ScopedGdiHandle(Handle handle = nullptr) : m_handle(handle) {}
    ~ScopedGdiHandle()
    {
        if (m_handle)
            destroy(m_handle);
    }
    ScopedGdiHandle(const ScopedGdiHandle&) = delete;
    ScopedGdiHandle& operator=(const ScopedGdiHandle&) = delete;

    operator Handle() const { return m_handle; }
    Handle Release() { return std::exchange(m_handle, nullptr); }

private:
    Handle m_handle;
};

// A GDI object: a bitmap, a font, a brush, ...
template <class Handle>
using ScopedGdiObject = ScopedGdiHandle<Handle, &::DeleteObject>;

// A memory device context, as CreateCompatibleDC makes one.
using ScopedMemoryDC = ScopedGdiHandle<HDC, &::DeleteDC>;

// A bitmap selected into a memory device context of its own, both owned: at the end of the
// scope the bitmap is selected out, the device context deleted, and then the bitmap, which
// can be deleted only once no device context holds it. Members are destroyed in the reverse
// order of their declaration, which gives exactly that order.
class ScopedBitmapDC {
public:
    // Takes `bitmap` over, even a null one; the device context is compatible with `reference`.
    explicit ScopedBitmapDC(HBITMAP bitmap, HDC reference = nullptr)
        : m_bitmap(bitmap), m_dc(::CreateCompatibleDC(reference)), m_selection(m_dc, bitmap)
    {
    }

    operator HDC() const { return m_dc; }
    HBITMAP Bitmap() const { return m_bitmap; }

private:
    ScopedGdiObject<HBITMAP> m_bitmap;
    ScopedMemoryDC m_dc;
    ScopedSelectObject m_selection;
};
