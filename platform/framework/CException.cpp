#include "platform/framework/CException.h"

#include <exception>
#include <string>

namespace {

std::wstring Widened(const char* text)
{
    std::wstring wide;
    for (; *text; ++text)
        wide += static_cast<wchar_t>(static_cast<unsigned char>(*text));
    return wide;
}

// The exception being handled, named.
std::wstring CurrentException()
{
    try {
        throw;
    } catch (const CMemoryException&) {
        return L"CMemoryException";
    } catch (const CResourceException&) {
        return L"CResourceException";
    } catch (const CException&) {
        return L"CException";
    } catch (const std::exception& error) {
        return Widened(error.what());
    } catch (...) {
        return L"an exception of unknown type";
    }
}

}  // namespace

void TraceAbandoned(const wchar_t* what)
{
    const std::wstring trace = L"Tessaro: " + std::wstring(what) + L" was abandoned: " + CurrentException() + L"\n";
    ::OutputDebugStringW(trace.c_str());
}
