#pragma once

#include <string>
#include <vector>

// The browser stand-in as the Windows-target tests see it: where it was built, and the log of
// its starts that it keeps in the file named by TESSARO_CHROME_LOG.

// The stand-in chrome.exe, in a folder of its own beside the folder of the test program
// (tests/<folder>/), since a program's own folder is searched first for a bare name.
std::wstring ChromeStandIn();

// A copy of the stand-in as chrome.exe in a folder of its own under the temporary folder,
// removed with the object.
class ChromeCopy {
public:
    explicit ChromeCopy(const wchar_t* name);
    ~ChromeCopy();
    ChromeCopy(const ChromeCopy&) = delete;
    ChromeCopy& operator=(const ChromeCopy&) = delete;

    const std::wstring& Folder() const { return m_folder; }
    std::wstring Program() const { return m_folder + L"\\chrome.exe"; }

private:
    std::wstring m_folder;
};

// One start of a stand-in: the path of the copy that ran, and its command line.
struct ChromeStart {
    std::wstring program;
    std::wstring commandLine;

    // The arguments, as the started program reads them.
    std::vector<std::wstring> Arguments() const;
};

// A log file under the temporary folder, named in TESSARO_CHROME_LOG while the object lives,
// so that every stand-in started meanwhile (a child inherits the variable) notes itself in it.
class ChromeLog {
public:
    ChromeLog();
    ~ChromeLog();
    ChromeLog(const ChromeLog&) = delete;
    ChromeLog& operator=(const ChromeLog&) = delete;

    // Every start noted so far, in order.
    std::vector<ChromeStart> Starts() const;
    // The arguments of every start of that copy.
    std::vector<std::vector<std::wstring>> ArgumentsOfStarts(const ChromeCopy& copy) const;

private:
    std::wstring m_path;
};
