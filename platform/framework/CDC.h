#pragma once

#include "platform/Windows.h"
#include "platform/framework/ScopedGdi.h"

class CWnd;

// A device context that the wrapper does not own: the one a control hands over with its
// colour query, for instance.
class CDC {
public:
    explicit CDC(HDC hdc = nullptr) : m_hDC(hdc) {}
    CDC(const CDC&) = delete;
    CDC& operator=(const CDC&) = delete;

    HDC GetSafeHdc() const { return m_hDC; }
    HGDIOBJ SelectStockObject(int index) { return ::SelectObject(m_hDC, ::GetStockObject(index)); }
    COLORREF SetTextColor(COLORREF color) { return ::SetTextColor(m_hDC, color); }
    int SetBkMode(int mode) { return ::SetBkMode(m_hDC, mode); }

    HDC m_hDC;
};

// Painting of a window: begins on construction, ends on destruction. Raises
// CResourceException when painting cannot begin.
class CPaintDC : public CDC {
public:
    explicit CPaintDC(CWnd* wnd);
    ~CPaintDC();

    PAINTSTRUCT m_ps;

private:
    HWND m_hWnd;
};

// The client-area device context of a window, given back with the same window handle.
// Raises CResourceException when the window has none to give.
class CClientDC : public CDC {
public:
    explicit CClientDC(CWnd* wnd);

private:
    ScopedGetDC m_windowDC;
};
