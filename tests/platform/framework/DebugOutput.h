#pragma once

#include "platform/Windows.h"

#include <string>
#include <vector>

// Listens to what this process writes to the debugger's output (OutputDebugString) while it
// lives. Both calls raise a debug-print exception that a vectored handler sees first, with a
// debugger attached or not; the handler notes the text and lets the exception go on.
class DebugOutput {
public:
    DebugOutput();
    ~DebugOutput();
    DebugOutput(const DebugOutput&) = delete;
    DebugOutput& operator=(const DebugOutput&) = delete;

    // The texts written so far, in order, each as it was written.
    std::vector<std::string> Lines() const;

private:
    static LONG CALLBACK Handler(EXCEPTION_POINTERS* exception);

    void* m_handler;
};
