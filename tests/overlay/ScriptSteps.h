#pragma once

// ModalScript steps that the overlay tests share.

#include "tests/support/ModalScript.h"

// A step that lets the dialog run on for a while: its messages are handled meanwhile.
inline ModalScript::Step Pause(ULONGLONG milliseconds)
{
    return [milliseconds, start = ULONGLONG{0}]() mutable {
        if (!start)
            start = ::GetTickCount64();
        return ::GetTickCount64() - start >= milliseconds;
    };
}
