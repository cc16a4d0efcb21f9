#include "tests/support/ModalScript.h"

#include "tests/support/BoundedWait.h"

#include <string>

namespace {

constexpr UINT kTickMs = 10;

thread_local ModalScript* currentScript = nullptr;

}  // namespace

ModalScript::ModalScript(const CWnd& dialog, std::vector<Step> steps)
    : m_dialog(dialog), m_steps(std::move(steps)), m_waitingSince(WaitClockNow())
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
    if (m_running || m_abandoned)
        return;
    const HWND dialog = m_dialog.m_hWnd;
    const bool ready = dialog && ::IsWindowVisible(dialog) && ::GetForegroundWindow() == dialog;
    if (!ready || Finished()) {
        if (dialog && WaitClockNow() - m_waitingSince > kPatienceMs)
            Abandon(Finished() ? "the dialog to end after the script's last step"
                               : "the dialog to be shown in the foreground before step " + std::to_string(m_next + 1));
        return;
    }
    m_running = true;
    const bool done = m_steps[m_next]();
    m_running = false;
    if (done) {
        ++m_next;
        m_waitingSince = WaitClockNow();
    } else if (WaitClockNow() - m_waitingSince > kPatienceMs) {
        Abandon("the condition of step " + std::to_string(m_next + 1) + " of " + std::to_string(m_steps.size()));
    }
}

void ModalScript::Abandon(const std::string& waitedFor)
{
    FailWaitingFor(waitedFor, kPatienceMs);
    m_abandoned = true;
    ::EndDialog(m_dialog.m_hWnd, kAbandoned);
}
