#pragma once

// True when the program runs under Wine rather than Windows: Wine's ntdll exports
// wine_get_version, which no Windows has. Behaviour that only Wine needs asks this.
bool RunningUnderWine();
