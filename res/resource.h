#pragma once

// Resource identifiers, shared by the resource script and the program.
#define IDD_OVERLAY 102
#define IDI_APP 128
#define IDC_LABEL 1000
