#include "tests/support/ModalScript.h"

namespace {

constexpr UINT kTickMs = 10;
// Generous: only a test that has already failed waits this long.
constexpr ULONGLONG kPatienceMs = 10000;

thread_local ModalScript* currentScript = nullptr;

}  // namespace

ModalScript::ModalScript(const CWnd& dialog, std::vector<Step> steps)
    : m_dialog(dialog), m_steps(std::move(steps)), m_waitingSince(::GetTickCount64())
{
    currentScript = this;
    m_timer = ::SetTimer(nullptr, 0, kTickMs, &ModalScript::OnTimer);
}

ModalScript::~ModalScript()
{
    ::KillTimer(nullptr, m_timer);
    currentScript = nullptr;
}

void CALLBACK ModalScript::OnTimer(HWND, UINT, UINT_PTR, DWORD)
{
    if (currentScript)
        currentScript->Tick();
}

void ModalScript::Tick()
{
    // A step that pumps messages itself must not be re-entered from its own loop.
    if (m_running)
        return;
    const HWND dialog = m_dialog.m_hWnd;
    const bool ready = dialog && ::IsWindowVisible(dialog) && ::GetForegroundWindow() == dialog;
    if (!ready || Finished()) {
        if (dialog && ::GetTickCount64() - m_waitingSince > kPatienceMs)
            Abandon();
        return;
    }
    m_running = true;
    const bool done = m_steps[m_next]();
    m_running = false;
    if (done) {
        ++m_next;
        m_waitingSince = ::GetTickCount64();
    } else if (::GetTickCount64() - m_waitingSince > kPatienceMs) {
        Abandon();
    }
}

void ModalScript::Abandon()
{
    m_abandoned = true;
    ::EndDialog(m_dialog.m_hWnd, kAbandoned);
}
