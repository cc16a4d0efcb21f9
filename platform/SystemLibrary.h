#pragma once

#include "platform/Windows.h"

// The two calls that find a library, replaceable so that tests can play a Windows that
// refuses the search flag.
struct LibraryCalls {
    HMODULE(WINAPI* loadLibraryEx)(LPCWSTR name, HANDLE file, DWORD flags) = ::LoadLibraryExW;
    UINT(WINAPI* getSystemDirectory)(LPWSTR buffer, UINT size) = ::GetSystemDirectoryW;
};

// Loads one of Windows' own libraries from the system folder, never from the program's folder
// or the current one, where another file of the same name could stand. Windows 7 without
// update KB2533623 refuses the search flag that asks for this (ERROR_INVALID_PARAMETER): there
// the library is loaded by its full path in the system folder. Null where it cannot be loaded.
HMODULE LoadSystemLibrary(const wchar_t* name, const LibraryCalls& calls = {});
