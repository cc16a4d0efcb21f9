#pragma once

// Resource identifiers, shared by the resource script and the program.
#define IDD_OVERLAY 102
#define IDI_APP 128
#define IDC_LABEL 1000

// The system menu's own command, "Always on top": below 0xF000, where the system's commands
// start, and with the low four bits clear, which the system keeps for itself.
#define IDM_ALWAYS_ON_TOP 0x0010
