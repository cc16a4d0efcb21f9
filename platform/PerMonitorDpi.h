#pragma once

#include "platform/Windows.h"

// What a per-monitor-DPI-aware window asks of Windows. Each call is looked up at run time:
// Windows 7 and 8 have neither, and the window then follows the system DPI.

// The DPI the window is drawn at: that of its monitor for a per-monitor-aware window, else
// the system's.
int DpiOfWindow(HWND window);

using SetControlDpiChangeBehavior = BOOL(WINAPI*)(HWND, DIALOG_CONTROL_DPI_CHANGE_BEHAVIORS,
                                                  DIALOG_CONTROL_DPI_CHANGE_BEHAVIORS);

// Keeps the dialog manager from giving a control a font of its own making when the dialog
// moves to a monitor of another DPI; the dialog then sets the control's font itself. False
// where Windows has no such setting (before Windows 10 1703), where nothing needs keeping.
bool KeepControlFontAcrossDpiChanges(HWND control);
bool KeepControlFontAcrossDpiChanges(HWND control, SetControlDpiChangeBehavior set);
