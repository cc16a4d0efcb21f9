#pragma once

#include "platform/Windows.h"

#include <cstddef>
#include <memory>
#include <new>

// The framework's exceptions. A handler that raises one is abandoned; the message
// dispatch catches it, as it catches every other exception, and the program goes on (see CWnd).
class CException {
public:
    virtual ~CException() = default;
};

// An allocation could not be had.
class CMemoryException : public CException {};

// A graphics or window resource could not be had (a device context, painting).
class CResourceException : public CException {};

// Called inside a catch block: tells the debugger's output which exception ended what, a
// handler that the program abandons so that nothing unwinds through the system's own code.
void TraceAbandoned(const wchar_t* what);

// The framework's allocator: the array, uninitialised, or CMemoryException; never null,
// never a smaller array than asked for. A count whose byte size overflows makes the
// new-expression itself throw (std::bad_array_new_length, a std::bad_alloc).
template <class T>
std::unique_ptr<T[]> AllocateArray(std::size_t count)
{
    try {
        return std::make_unique_for_overwrite<T[]>(count);
    } catch (const std::bad_alloc&) {
        throw CMemoryException();
    }
}
