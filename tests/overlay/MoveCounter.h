#pragma once

#include "platform/Windows.h"

// Counts the mouse moves that the dialog's queue hands out to it.
class MoveCounter {
public:
    explicit MoveCounter(const HWND& window) : m_window(window)
    {
        s_counter = this;
        m_hook = ::SetWindowsHookExW(WH_GETMESSAGE, &MoveCounter::Hook, nullptr, ::GetCurrentThreadId());
    }
    ~MoveCounter()
    {
        ::UnhookWindowsHookEx(m_hook);
        s_counter = nullptr;
    }
    MoveCounter(const MoveCounter&) = delete;
    MoveCounter& operator=(const MoveCounter&) = delete;

    int Moves() const { return m_moves; }

private:
    static LRESULT CALLBACK Hook(int code, WPARAM wParam, LPARAM lParam)
    {
        const MSG& message = *reinterpret_cast<const MSG*>(lParam);
        if (code == HC_ACTION && wParam == PM_REMOVE && message.message == WM_MOUSEMOVE &&
            message.hwnd == s_counter->m_window)
            ++s_counter->m_moves;
        return ::CallNextHookEx(nullptr, code, wParam, lParam);
    }

    static inline MoveCounter* s_counter = nullptr;
    const HWND& m_window;
    HHOOK m_hook = nullptr;
    int m_moves = 0;
};
