#pragma once

// The one door to the Win32 API: everything outside platform/ includes this header,
// never <windows.h> itself. The program speaks UTF-16 to Windows, so the generic names
// (MAKEINTRESOURCE, IDC_ARROW, ...) take their wide forms.
#ifndef UNICODE
#define UNICODE
#endif
#ifndef _UNICODE
#define _UNICODE
#endif
#ifndef NOMINMAX
#define NOMINMAX
#endif
#ifndef WIN32_LEAN_AND_MEAN
#define WIN32_LEAN_AND_MEAN
#endif
#include <windows.h>
#include <shellapi.h>
