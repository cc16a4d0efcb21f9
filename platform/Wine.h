#pragma once

// True when the program runs under Wine rather than Windows: Wine's ntdll exports
// wine_get_version, which no Windows has. Behaviour that only Wine needs asks this.
bool RunningUnderWine();

// The major number of the Wine it runs under (8 for "8.0"), 0 on Windows: for behaviour in
// which one Wine differs from another.
int WineMajorVersion();

// Under Wine 10 a colour-keyed layered window's X shape is remade, eight columns at a time,
// from what each push of its drawing to the screen covers; a push that lies within one such
// column can cut pixels out of the shape but never puts them back. Windows shows every pixel
// that is not in the key colour. Later Wines are taken to do as Wine 10 does: the mend costs a
// pixel's repaint where it is not needed.
bool WineKeepsHolesOfNarrowRepaints();
// The same, for the system whose ntdll answers wine_get_version with `wineVersion` ("10.0"),
// or for Windows, which has no such export, where it is null.
bool WineKeepsHolesOfNarrowRepaints(const char* wineVersion);
