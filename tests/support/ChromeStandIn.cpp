// Stands in for chrome.exe in every test that needs a browser: appends one line to the file
// that TESSARO_CHROME_LOG names, in UTF-8, with its own path, a tab and its command line as
// Windows handed it over, so a test sees which copy was started and with what. A GUI program
// like the browser, so that no console window opens and takes the focus from the tests' windows.
#include "platform/Windows.h"

#include <string>

namespace {

std::string Utf8(const std::wstring& text)
{
    const int size = ::WideCharToMultiByte(CP_UTF8, 0, text.c_str(), static_cast<int>(text.size()), nullptr, 0,
                                           nullptr, nullptr);
    std::string utf8(static_cast<std::size_t>(size), '\0');
    ::WideCharToMultiByte(CP_UTF8, 0, text.c_str(), static_cast<int>(text.size()), utf8.data(), size, nullptr,
                          nullptr);
    return utf8;
}

}  // namespace

int WINAPI wWinMain(HINSTANCE, HINSTANCE, PWSTR, int)
{
    wchar_t log[MAX_PATH];
    const DWORD length = ::GetEnvironmentVariableW(L"TESSARO_CHROME_LOG", log, MAX_PATH);
    if (length == 0 || length >= MAX_PATH)
        return 2;

    wchar_t self[MAX_PATH];
    const DWORD selfLength = ::GetModuleFileNameW(nullptr, self, MAX_PATH);
    const std::string line = Utf8(std::wstring(self, selfLength) + L'\t' + ::GetCommandLineW()) + '\n';

    // One write to a file opened for appending, so that a reader sees whole lines only.
    const HANDLE file = ::CreateFileW(log, FILE_APPEND_DATA, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
                                      OPEN_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file == INVALID_HANDLE_VALUE)
        return 1;
    DWORD written = 0;
    const BOOL ok = ::WriteFile(file, line.data(), static_cast<DWORD>(line.size()), &written, nullptr);
    ::CloseHandle(file);
    return ok && written == line.size() ? 0 : 1;
}
