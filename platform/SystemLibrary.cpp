#include "platform/SystemLibrary.h"

#include <string>

HMODULE LoadSystemLibrary(const wchar_t* name, const LibraryCalls& calls)
{
    if (const HMODULE library = calls.loadLibraryEx(name, nullptr, LOAD_LIBRARY_SEARCH_SYSTEM32))
        return library;
    if (::GetLastError() != ERROR_INVALID_PARAMETER)
        return nullptr;

    wchar_t folder[MAX_PATH];
    const UINT length = calls.getSystemDirectory(folder, MAX_PATH);
    if (length == 0 || length >= MAX_PATH)
        return nullptr;
    // By its full path, the libraries it needs in turn are looked for in its folder first.
    const std::wstring path = std::wstring(folder, length) + L'\\' + name;
    return calls.loadLibraryEx(path.c_str(), nullptr, LOAD_WITH_ALTERED_SEARCH_PATH);
}
