#pragma once

// True when the program runs under Wine rather than Windows: Wine's ntdll exports
// wine_get_version, which no Windows has. Behaviour that only Wine needs asks this.
bool RunningUnderWine();

// The major number of the Wine it runs under (8 for "8.0"), 0 on Windows: for behaviour in
// which one Wine differs from another.
int WineMajorVersion();
