#include "res/resource.h"
#include "tests/overlay/OverlayProbe.h"

#include <gtest/gtest.h>

#include <iterator>

namespace {

using Handler = LRESULT (*)(CCmdTarget&, UINT, WPARAM, LPARAM);

struct Entry {
    const char* what;
    UINT message;
    UINT id;
    UINT code;
    Handler handler;
};

using namespace MessageCrackers;

// The overlay's twelve entries in their order; then the capture change, which ends a drag
// whose mouse another window took, the background erase, which keeps the dialog's grey off the
// screen, the move, which ends mosaic mode when the window goes elsewhere, and the system
// command, for "Always on top"; then the double-click on the sizing border, which does what
// one on the line does, the opening of the system menu, whose check mark follows the window,
// the change of DPI, and the size asked for it.
const Entry kExpected[] = {
    {"WM_PAINT", WM_PAINT, 0, 0, &NoArguments<&COverlayProbe::OnPaint>},
    {"WM_QUERYDRAGICON", WM_QUERYDRAGICON, 0, 0, &NoArgumentsWithResult<&COverlayProbe::OnQueryDragIcon>},
    {"IDOK", WM_COMMAND, IDOK, 0, &NoArguments<&COverlayProbe::OnOkCommand>},
    {"IDCANCEL", WM_COMMAND, IDCANCEL, 0, &NoArguments<&COverlayProbe::OnCancelCommand>},
    {"WM_LBUTTONDOWN", WM_LBUTTONDOWN, 0, 0, &Mouse<&COverlayProbe::OnLButtonDown>},
    {"WM_LBUTTONUP", WM_LBUTTONUP, 0, 0, &Mouse<&COverlayProbe::OnLButtonUp>},
    {"WM_MOUSEMOVE", WM_MOUSEMOVE, 0, 0, &Mouse<&COverlayProbe::OnMouseMove>},
    {"WM_DESTROY", WM_DESTROY, 0, 0, &NoArguments<&COverlayProbe::OnDestroy>},
    {"WM_SIZE", WM_SIZE, 0, 0, &Size<&COverlayProbe::OnSize>},
    {"WM_LBUTTONDBLCLK", WM_LBUTTONDBLCLK, 0, 0, &Mouse<&COverlayProbe::OnLButtonDblClk>},
    {"STN_CLICKED from the label", WM_COMMAND, IDC_LABEL, STN_CLICKED, &NoArguments<&COverlayProbe::OnLabelClicked>},
    {"WM_CTLCOLOR", WM_CTLCOLOR, 0, 0, &CtlColor<&COverlayProbe::OnCtlColor>},
    {"WM_CAPTURECHANGED", WM_CAPTURECHANGED, 0, 0, &WindowFromLParam<&COverlayProbe::OnCaptureChanged>},
    {"WM_ERASEBKGND", WM_ERASEBKGND, 0, 0, &EraseBkgnd<&COverlayProbe::OnEraseBkgnd>},
    {"WM_MOVE", WM_MOVE, 0, 0, &Position<&COverlayProbe::OnMove>},
    {"WM_SYSCOMMAND", WM_SYSCOMMAND, 0, 0, &SystemCommand<&COverlayProbe::OnSysCommand>},
    {"WM_NCLBUTTONDBLCLK", WM_NCLBUTTONDBLCLK, 0, 0, &Mouse<&COverlayProbe::OnNcLButtonDblClk>},
    {"WM_INITMENUPOPUP", WM_INITMENUPOPUP, 0, 0, &InitMenuPopup<&COverlayProbe::OnInitMenuPopup>},
    {"WM_DPICHANGED", WM_DPICHANGED, 0, 0, &Parameters<&COverlayProbe::OnDpiChanged>},
    {"WM_GETDPISCALEDSIZE", WM_GETDPISCALEDSIZE, 0, 0, &DpiScaledSize<&COverlayProbe::OnGetDpiScaledSize>},
};

TEST(MessageMap, HoldsTheOverlaysEntriesInOrderOverTheExtendedDialogsMap)
{
    const MessageMap* map = COverlayProbe::OverlayMessageMap();

    EXPECT_EQ(map->base, COverlayProbe::DialogExMessageMapAccessor());
    ASSERT_EQ(map->count, std::size(kExpected));
    for (std::size_t i = 0; i < map->count; ++i) {
        const MessageMapEntry& entry = map->entries[i];
        const Entry& expected = kExpected[i];
        EXPECT_EQ(entry.message, expected.message) << "entry " << i + 1 << ": " << expected.what;
        EXPECT_EQ(entry.id, expected.id) << "entry " << i + 1 << ": " << expected.what;
        EXPECT_EQ(entry.code, expected.code) << "entry " << i + 1 << ": " << expected.what;
        EXPECT_EQ(entry.handler, expected.handler) << "entry " << i + 1 << ": " << expected.what;
    }
}

}  // namespace
