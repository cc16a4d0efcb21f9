#include "platform/Windows.h"

#include <string>

// Stands in for the browser in the ShellExecute tests: writes its own path and its command
// line to the file that TESSARO_STAND_IN_OUTPUT names, then ends. The file appears whole:
// it is written under another name and renamed. A GUI program like the browser, so that
// no console window opens and takes the focus from other tests' windows.
int WINAPI WinMain(HINSTANCE, HINSTANCE, LPSTR, int)
{
    wchar_t output[MAX_PATH];
    const DWORD length = GetEnvironmentVariableW(L"TESSARO_STAND_IN_OUTPUT", output, MAX_PATH);
    if (length == 0 || length >= MAX_PATH)
        return 2;

    wchar_t self[MAX_PATH];
    GetModuleFileNameW(nullptr, self, MAX_PATH);
    const std::wstring text = std::wstring(self) + L"\n" + GetCommandLineW();

    const std::wstring partial = std::wstring(output) + L".partial";
    HANDLE file = CreateFileW(partial.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS,
                              FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file == INVALID_HANDLE_VALUE)
        return 1;
    DWORD written = 0;
    const BOOL ok = WriteFile(file, text.data(), static_cast<DWORD>(text.size() * sizeof(wchar_t)),
                              &written, nullptr);
    CloseHandle(file);
    return ok && MoveFileExW(partial.c_str(), output, MOVEFILE_REPLACE_EXISTING) ? 0 : 1;
}
