#include "platform/Browser.h"

#include "platform/Windows.h"

#include <objbase.h>

#include <string>

namespace {

constexpr const wchar_t* kChrome = L"chrome.exe";
constexpr const wchar_t* kAppPathsKey = L"SOFTWARE\\Microsoft\\Windows\\CurrentVersion\\App Paths\\chrome.exe";

// A relative path would be resolved against the current directory: so would one relative to a
// drive ("C:chrome.exe") or rooted on the current drive ("\chrome.exe").
bool IsAbsolute(const std::wstring& path)
{
    return (path.size() >= 3 && path[1] == L':' && path[2] == L'\\') || path.rfind(L"\\\\", 0) == 0;
}

bool IsFile(const std::wstring& path)
{
    const DWORD attributes = ::GetFileAttributesW(path.c_str());
    return attributes != INVALID_FILE_ATTRIBUTES && !(attributes & FILE_ATTRIBUTE_DIRECTORY);
}

std::wstring ExpandEnvironment(const std::wstring& text)
{
    std::wstring expanded(::ExpandEnvironmentStringsW(text.c_str(), nullptr, 0), L'\0');
    ::ExpandEnvironmentStringsW(text.c_str(), expanded.data(), static_cast<DWORD>(expanded.size()));
    expanded.resize(expanded.find(L'\0'));
    return expanded;
}

// `view` picks a registry view of a 64-bit Windows (none for the per-user key, which has one).
std::wstring RegisteredChrome(HKEY root, REGSAM view = 0)
{
    HKEY key;
    if (::RegOpenKeyExW(root, kAppPathsKey, 0, KEY_QUERY_VALUE | view, &key) != ERROR_SUCCESS)
        return {};
    wchar_t value[MAX_PATH * 2];
    DWORD size = sizeof value;
    const LSTATUS read = ::RegGetValueW(key, nullptr, nullptr, RRF_RT_REG_SZ | RRF_RT_REG_EXPAND_SZ | RRF_NOEXPAND,
                                        nullptr, value, &size);
    ::RegCloseKey(key);
    if (read != ERROR_SUCCESS)
        return {};
    std::wstring path = ExpandEnvironment(value);
    if (path.size() >= 2 && path.front() == L'"' && path.back() == L'"')
        path = path.substr(1, path.size() - 2);
    return IsAbsolute(path) && IsFile(path) ? path : std::wstring();
}

std::wstring Directory(UINT (WINAPI* get)(LPWSTR, UINT))
{
    wchar_t directory[MAX_PATH];
    const UINT length = get(directory, MAX_PATH);
    return length > 0 && length < MAX_PATH ? std::wstring(directory, length) : std::wstring();
}

// The system's directories and the absolute entries of PATH, in that order.
std::wstring SearchPathWithoutCurrentDirectory()
{
    std::wstring searchPath = Directory(&::GetSystemDirectoryW) + L';' + Directory(&::GetWindowsDirectoryW);
    const DWORD length = ::GetEnvironmentVariableW(L"PATH", nullptr, 0);
    std::wstring path(length, L'\0');
    path.resize(::GetEnvironmentVariableW(L"PATH", path.data(), length));
    for (std::size_t start = 0; start <= path.size();) {
        std::size_t end = path.find(L';', start);
        if (end == std::wstring::npos)
            end = path.size();
        const std::wstring entry = path.substr(start, end - start);
        if (IsAbsolute(entry))
            searchPath += L';' + entry;
        start = end + 1;
    }
    return searchPath;
}

std::wstring SearchedChrome()
{
    wchar_t found[MAX_PATH];
    const DWORD length = ::SearchPathW(SearchPathWithoutCurrentDirectory().c_str(), kChrome, nullptr,
                                       MAX_PATH, found, nullptr);
    return length > 0 && length < MAX_PATH ? std::wstring(found, length) : std::wstring();
}

std::wstring FindChrome()
{
    if (std::wstring path = RegisteredChrome(HKEY_CURRENT_USER); !path.empty())
        return path;
    // A per-machine registration lies in the registry view of Chrome's own architecture, which
    // need not be the program's: a 32-bit Chrome on a 64-bit Windows registers in the 32-bit view.
    for (const REGSAM view : {KEY_WOW64_64KEY, KEY_WOW64_32KEY}) {
        if (std::wstring path = RegisteredChrome(HKEY_LOCAL_MACHINE, view); !path.empty())
            return path;
    }
    return SearchedChrome();
}

}  // namespace

void OpenInChrome(const wchar_t* url)
{
    const std::wstring chrome = FindChrome();
    if (chrome.empty())
        return;
    // The shell may hand the start to extensions that need COM on this thread. A thread that
    // has it already keeps it: S_FALSE is balanced as S_OK is, and a thread of the other
    // apartment kind (RPC_E_CHANGED_MODE) is left as it was.
    const HRESULT com = ::CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED | COINIT_DISABLE_OLE1DDE);
    SHELLEXECUTEINFOW start{};
    start.cbSize = sizeof start;
    // No message box of the shell's own when the start fails, and the start handed over
    // before COM is undone.
    start.fMask = SEE_MASK_FLAG_NO_UI | SEE_MASK_NOASYNC;
    start.lpVerb = L"open";
    start.lpFile = chrome.c_str();
    start.lpParameters = url;
    start.nShow = SW_SHOW;
    ::ShellExecuteExW(&start);
    if (SUCCEEDED(com))
        ::CoUninitialize();
}
