#include "tests/platform/framework/DebugOutput.h"

#include <mutex>

namespace {

// Windows raises the wide form from OutputDebugStringW and then, if no one handles it, the
// narrow form; Wine 8 raises the narrow form alone.
constexpr DWORD kDebugPrint = 0x40010006;      // DBG_PRINTEXCEPTION_C
constexpr DWORD kDebugPrintWide = 0x4001000A;  // DBG_PRINTEXCEPTION_WIDE_C

std::mutex linesLock;
std::vector<std::string> lines;
bool narrowEchoPending = false;

std::string Narrowed(const wchar_t* text, std::size_t length)
{
    std::string narrow;
    for (std::size_t i = 0; i < length && text[i]; ++i)
        narrow += text[i] < 0x80 ? static_cast<char>(text[i]) : '?';
    return narrow;
}

}  // namespace

DebugOutput::DebugOutput() : m_handler(::AddVectoredExceptionHandler(1, &DebugOutput::Handler))
{
    const std::lock_guard<std::mutex> lock(linesLock);
    lines.clear();
    narrowEchoPending = false;
}

DebugOutput::~DebugOutput()
{
    ::RemoveVectoredExceptionHandler(m_handler);
}

std::vector<std::string> DebugOutput::Lines() const
{
    const std::lock_guard<std::mutex> lock(linesLock);
    return lines;
}

LONG CALLBACK DebugOutput::Handler(EXCEPTION_POINTERS* exception)
{
    const EXCEPTION_RECORD& record = *exception->ExceptionRecord;
    if (record.NumberParameters < 2 || !record.ExceptionInformation[1])
        return EXCEPTION_CONTINUE_SEARCH;
    const std::lock_guard<std::mutex> lock(linesLock);
    if (record.ExceptionCode == kDebugPrintWide) {
        const auto* text = reinterpret_cast<const wchar_t*>(record.ExceptionInformation[1]);
        lines.push_back(Narrowed(text, static_cast<std::size_t>(record.ExceptionInformation[0])));
        narrowEchoPending = true;
    } else if (record.ExceptionCode == kDebugPrint) {
        const std::string text = reinterpret_cast<const char*>(record.ExceptionInformation[1]);
        // The narrow form that follows a wide one says the same again.
        if (!narrowEchoPending || lines.empty() || lines.back() != text)
            lines.push_back(text);
        narrowEchoPending = false;
    }
    return EXCEPTION_CONTINUE_SEARCH;
}
