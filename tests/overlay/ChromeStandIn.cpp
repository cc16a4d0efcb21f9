// Stands in for Chrome in the tests: notes the arguments it was started with, one a line,
// in started.txt beside itself, and ends.
#include "platform/Windows.h"

#include <string>

int wmain(int argc, wchar_t** argv)
{
    wchar_t self[MAX_PATH];
    const DWORD length = ::GetModuleFileNameW(nullptr, self, MAX_PATH);
    std::wstring folder(self, length);
    folder.resize(folder.find_last_of(L'\\') + 1);

    std::wstring lines;
    for (int i = 1; i < argc; ++i)
        lines += std::wstring(argv[i]) + L"\n";
    std::string utf8(::WideCharToMultiByte(CP_UTF8, 0, lines.c_str(), -1, nullptr, 0, nullptr, nullptr), '\0');
    ::WideCharToMultiByte(CP_UTF8, 0, lines.c_str(), -1, utf8.data(), static_cast<int>(utf8.size()), nullptr,
                          nullptr);
    utf8.pop_back();  // the terminating null

    // Written aside and renamed, so that the file is whole whenever it is there.
    const std::wstring partial = folder + L"started.partial";
    const HANDLE file = ::CreateFileW(partial.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, 0, nullptr);
    if (file == INVALID_HANDLE_VALUE)
        return 1;
    DWORD written = 0;
    ::WriteFile(file, utf8.data(), static_cast<DWORD>(utf8.size()), &written, nullptr);
    ::CloseHandle(file);
    return ::MoveFileExW(partial.c_str(), (folder + L"started.txt").c_str(), MOVEFILE_REPLACE_EXISTING) ? 0 : 1;
}
