#pragma once

// Opens the address in Chrome, the browser registered on the system (its App Paths entry:
// per user, then per machine in the 64-bit and then the 32-bit registry view) or else the
// chrome.exe found on the system search path.
// The current directory is never searched, so a stray chrome.exe there is never started.
// Does nothing when no Chrome is found, and shows nothing when it cannot be started.
void OpenInChrome(const wchar_t* url);
