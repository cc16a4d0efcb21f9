#pragma once

#include "platform/Windows.h"

#include <cstddef>
#include <limits>
#include <memory>
#include <new>

// The framework's exceptions. A handler that raises one is abandoned; the message
// dispatch catches it and the program goes on (see CWnd).
class CException {
public:
    virtual ~CException() = default;
};

// An allocation could not be had.
class CMemoryException : public CException {};

// A graphics or window resource could not be had (a device context, painting).
class CResourceException : public CException {};

// The framework's allocator: the array, uninitialised, or CMemoryException; never null,
// never a smaller array than asked for.
template <class T>
std::unique_ptr<T[]> AllocateArray(std::size_t count)
{
    if (count > std::numeric_limits<std::size_t>::max() / sizeof(T))
        throw CMemoryException();
    T* array = new (std::nothrow) T[count];
    if (!array)
        throw CMemoryException();
    return std::unique_ptr<T[]>(array);
}
