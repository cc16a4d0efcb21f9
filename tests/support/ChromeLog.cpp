#include "tests/support/ChromeLog.h"

#include "platform/Windows.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>

namespace {

constexpr wchar_t kLogVariable[] = L"TESSARO_CHROME_LOG";

std::wstring FolderOf(const std::wstring& path)
{
    return path.substr(0, path.find_last_of(L'\\'));
}

std::wstring Wide(const std::string& utf8)
{
    const int size = ::MultiByteToWideChar(CP_UTF8, 0, utf8.data(), static_cast<int>(utf8.size()), nullptr, 0);
    std::wstring wide(static_cast<std::size_t>(size), L'\0');
    ::MultiByteToWideChar(CP_UTF8, 0, utf8.data(), static_cast<int>(utf8.size()), wide.data(), size);
    return wide;
}

}  // namespace

std::wstring ChromeStandIn()
{
    wchar_t self[MAX_PATH];
    const std::wstring program(self, ::GetModuleFileNameW(nullptr, self, MAX_PATH));
    return FolderOf(FolderOf(program)) + L"\\support\\chrome-stand-in\\chrome.exe";
}

ChromeCopy::ChromeCopy(const wchar_t* name)
{
    wchar_t temp[MAX_PATH];
    ::GetTempPathW(MAX_PATH, temp);
    m_folder = std::wstring(temp) + L"tessaro-" + name + L"-" + std::to_wstring(::GetCurrentProcessId());
    ::CreateDirectoryW(m_folder.c_str(), nullptr);
    ::CopyFileW(ChromeStandIn().c_str(), Program().c_str(), FALSE);
}

ChromeCopy::~ChromeCopy()
{
    ::DeleteFileW(Program().c_str());
    ::RemoveDirectoryW(m_folder.c_str());
}

std::vector<std::wstring> ChromeStart::Arguments() const
{
    int count = 0;
    LPWSTR* words = ::CommandLineToArgvW(commandLine.c_str(), &count);
    std::vector<std::wstring> arguments(words + std::min(count, 1), words + count);
    ::LocalFree(words);
    return arguments;
}

ChromeLog::ChromeLog()
{
    wchar_t temp[MAX_PATH];
    ::GetTempPathW(MAX_PATH, temp);
    m_path = std::wstring(temp) + L"tessaro-chrome-" + std::to_wstring(::GetCurrentProcessId()) + L".log";
    ::DeleteFileW(m_path.c_str());
    ::SetEnvironmentVariableW(kLogVariable, m_path.c_str());
}

ChromeLog::~ChromeLog()
{
    ::SetEnvironmentVariableW(kLogVariable, nullptr);
    ::DeleteFileW(m_path.c_str());
}

std::vector<ChromeStart> ChromeLog::Starts() const
{
    std::ifstream file(std::filesystem::path(m_path), std::ios::binary);
    const std::string text(std::istreambuf_iterator<char>(file), {});
    std::vector<ChromeStart> starts;
    // The stand-in writes each line whole, tab-separated: its path, then its command line.
    for (std::size_t start = 0, end; (end = text.find('\n', start)) != std::string::npos; start = end + 1) {
        const std::wstring line = Wide(text.substr(start, end - start));
        const std::size_t tab = line.find(L'\t');
        starts.push_back({line.substr(0, tab), line.substr(tab + 1)});
    }
    return starts;
}

std::vector<std::vector<std::wstring>> ChromeLog::ArgumentsOfStarts(const ChromeCopy& copy) const
{
    std::vector<std::vector<std::wstring>> arguments;
    for (const ChromeStart& start : Starts()) {
        if (::CompareStringOrdinal(start.program.c_str(), -1, copy.Program().c_str(), -1, TRUE) == CSTR_EQUAL)
            arguments.push_back(start.Arguments());
    }
    return arguments;
}
