#pragma once

// Dialog templates of the framework tests (TestDialogs.rc).
#define IDD_PROBE 100     // at (0, 0), no placement style: the framework centres it
#define IDD_PLACED 101    // at a position of its own
#define IDD_ABSOLUTE 102  // at (0, 0) of the screen, asked for with DS_ABSALIGN
#define IDD_BROKEN 103    // holds a control of a class that does not exist
#define IDD_MISSING 199   // no such template

#define IDC_PROBE_LABEL 1000
