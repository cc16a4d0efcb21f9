#pragma once

#include "platform/framework/CDialog.h"
#include "tests/platform/framework/TestDialogs.h"

#include <algorithm>
#include <string>
#include <vector>

// A dialog on a test template whose handlers note, in order, what reached them. It ends
// through the standard OK and Cancel, as the program's dialog does, and its OnSize and
// OnDestroy call the default processing and the base first, as the program's do.
class CProbeDialog : public CDialogEx {
public:
    explicit CProbeDialog(UINT templateId = IDD_PROBE) : CDialogEx(templateId) {}

    BOOL OnInitDialog() override;

    bool Saw(const std::string& entry) const
    {
        return std::find(m_log.begin(), m_log.end(), entry) != m_log.end();
    }
    long Count(const std::string& entry) const { return std::count(m_log.begin(), m_log.end(), entry); }

    std::vector<std::string> m_log;
    SIZE m_firstSize{-1, -1};       // as the first OnSize saw it
    SIZE m_clientAtInit{-1, -1};    // the client size when OnInitDialog ran
    RECT m_windowAtInit{};          // where the dialog manager put the window
    // How far task bars reach in from each edge of the monitor; Windows leaves them out of the
    // monitor's work area.
    RECT m_taskBars{};

protected:
    MONITORINFO MonitorInfo(HMONITOR monitor) const override;
    void OnSize(UINT type, int cx, int cy);
    void OnOkCommand();
    void OnCancelCommand();
    void OnDestroy();

    DECLARE_MESSAGE_MAP()
};
